/*
 * Formats the counts and the star bar as plain text, without touching any widget.
 */
#include "scan/CountLine.h"

#include "scan/NumberText.h"

QString countLineText(std::int32_t folders, std::int32_t files) {
    return plainDecimal(folders) + QStringLiteral(" フォルダ   ") + plainDecimal(files) +
           QStringLiteral(" ファイル   ");
}

QString progressText(std::int32_t stars) {
    // A negative count is treated as zero and leaves the fixed text alone.
    return QStringLiteral("処理中...　　") + QString(stars > 0 ? stars : 0, QLatin1Char('*'));
}
