#include "app/ShownSummary.h"

#include <QCoreApplication>

#include "run/SummaryText.h"
#include "scan/NumberText.h"

namespace {

// "N フォルダ   N ファイル   ", the counts as `number` writes them. A
// count picks its plural form, the number stays in the locale's format.
template <class Number>
QString countsText(std::int32_t folders, std::int32_t files, Number number) {
    return QCoreApplication::translate("ShownSummary", "%1 フォルダ", nullptr, folders).arg(number(folders)) +
           QStringLiteral("   ") +
           QCoreApplication::translate("ShownSummary", "%1 ファイル", nullptr, files).arg(number(files)) +
           QStringLiteral("   ");
}

// "N バイト ( N KB / N.NN MB / N.N GB ) " for a byte total.
QString byteBreakdown(double bytes) {
    return QCoreApplication::translate("ShownSummary", "%1 バイト ( %2 KB / %3 MB / %4 GB ) ")
        .arg(formatNumber(bytes, 0), formatNumber(bytes / 1024, 0), formatNumber(bytes / 1024 / 1024, 2),
             formatNumber(bytes / 1024 / 1024 / 1024, 1));
}

QString grouped(std::int32_t count) {
    return formatNumber(count, 0);
}

QString plain(std::int32_t count) {
    return plainDecimal(count);
}

}  // namespace

QString shownInformationLine(std::int32_t folders, std::int32_t files, double totalBytes) {
    //: The line's first character: a blank as wide as a character.
    return QCoreApplication::translate("ShownSummary", "　%1").arg(countsText(folders, files, grouped)) +
           byteBreakdown(totalBytes);
}

QString shownDiskSizeLine(double totalAlloc) {
    return QCoreApplication::translate("ShownSummary", "　ディスク上のサイズ　%1").arg(byteBreakdown(totalAlloc));
}

QString shownCountLine(std::int32_t folders, std::int32_t files) {
    return countsText(folders, files, plain);
}

QString shownAbortedLine(std::int32_t folders, std::int32_t files) {
    return shownCountLine(folders, files) + QCoreApplication::translate("ShownSummary", "    処理中断！！");
}

QString shownProgressText(std::int32_t stars) {
    return QCoreApplication::translate("ShownSummary", "処理中...　　") +
           QString(stars > 0 ? stars : 0, QLatin1Char('*'));
}

QString shownAllocationLine(std::int32_t cluster) {
    return QCoreApplication::translate("ShownSummary", "アロケーションサイズ　%1 バイト").arg(plainDecimal(cluster));
}

QString shownImportSourceLine(std::string_view file) {
    return QCoreApplication::translate("ShownSummary", "取込元　%1").arg(importSourceName(file));
}

QString shownAbortedStatusText() {
    return QCoreApplication::translate("ShownSummary", "処理が中断されました");
}

QString shownDescriptorsShortStatusText() {
    return QCoreApplication::translate("ShownSummary", "開けるファイル数の上限に達したため、処理が中断されました");
}
