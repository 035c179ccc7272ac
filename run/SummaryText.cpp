/*
 * Turns a run's figures into the report's Japanese summary lines; the two size lines share one
 * byte breakdown, and the import line wraps the shortened, escaped file name.
 */
#include "run/SummaryText.h"

#include "scan/NumberText.h"
#include "scan/PathEscape.h"

namespace {

// " バイト ( N KB / N.NN MB / N.N GB ) " for a byte total.
QString byteBreakdown(double bytes) {
    // Dividing as double keeps the fraction for the larger units: 12288 bytes give 12 KB, then
    // 0.0117 MB, shown as 0.01.
    return formatNumber(bytes, 0) + QStringLiteral(" バイト ( ") + formatNumber(bytes / 1024, 0) +
           QStringLiteral(" KB / ") + formatNumber(bytes / 1024 / 1024, 2) + QStringLiteral(" MB / ") +
           formatNumber(bytes / 1024 / 1024 / 1024, 1) + QStringLiteral(" GB ) ");
}

}  // namespace

QString informationLine(std::int32_t folders, std::int32_t files, double totalBytes) {
    return QStringLiteral("　") + formatNumber(folders, 0) + QStringLiteral(" フォルダ   ") + formatNumber(files, 0) +
           QStringLiteral(" ファイル   ") + byteBreakdown(totalBytes);
}

QString diskSizeLine(double totalAlloc) {
    return QStringLiteral("　ディスク上のサイズ　") + byteBreakdown(totalAlloc);
}

QString allocationLine(std::int32_t cluster) {
    return QStringLiteral("アロケーションサイズ　") + plainDecimal(cluster) + QStringLiteral(" バイト");
}

QString importSourceLine(std::string_view file) {
    return QStringLiteral("取込元　") + importSourceName(file);
}

QString importSourceName(std::string_view file) {
    const std::size_t slash = file.find_last_of('/');
    // A path with no slash, or ending in one, is kept whole, so "exports/" does not become an
    // empty name.
    const std::string_view name =
        slash == std::string_view::npos || slash + 1 == file.size() ? file : file.substr(slash + 1);
    // Escaping comes before decoding, since fromUtf8 replaces bytes that are not valid UTF-8.
    const std::string shown = escapedPath(name);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}
