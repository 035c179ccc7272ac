/*
 * Chooses a row's text by its phase first, then by item; the appending variant formats a finished
 * row's numbers straight into the string and leaves all else to the QString one.
 */
#include "scan/RowText.h"

#include <algorithm>
#include <cstdint>

#include "scan/NumberText.h"
#include "scan/ResultTable.h"

QString barText(double share) {
    // The integer division drops an odd per cent: a share of 37 gives 18 strokes, a share of 1
    // none; a negative length is raised to 0.
    const std::int64_t length = Round(share) / 2;
    return QString(static_cast<qsizetype>(std::max<std::int64_t>(length, 0)), QLatin1Char('|'));
}

QString subItemText(const ResultRow& row, int item) {
    switch (row.phase) {
        case RowPhase::Entered:
            if (item == 0)
                return QStringLiteral("---- KB");
            if (item == 1)
                return QStringLiteral("quorl... ");
            return plainDecimal(row.depth);
        case RowPhase::Done:
            if (item == 0)
                return plainWholeNumber(row.kilobytes);
            if (item == 1)
                return QStringLiteral("quorl... OK");
            return plainDecimal(row.depth);
        case RowPhase::Finished:
            if (item == 0)
                return formatNumber(row.kilobytes, 0) + QStringLiteral(" KB");
            if (item == 1)
                return barText(row.share);
            // The root row is the one whose depth text was "0".
            return row.depth == 0 ? QStringLiteral("100.00%") : formatFixed(row.share) + QLatin1Char('%');
    }
    return {};
}

void appendSubItemText(std::string& out, const ResultRow& row, int item) {
    // Past this test the row is Finished and not asked for its bar, so the branches below must
    // keep giving the same text as the Finished case of subItemText.
    if (row.phase != RowPhase::Finished || item == 1) {
        out += subItemText(row, item).toStdString();
        return;
    }
    if (item == 0) {
        appendFormattedNumber(out, row.kilobytes, 0);
        out += " KB";
        return;
    }
    if (row.depth == 0) {
        out += "100.00%";
        return;
    }
    appendFormattedFixed(out, row.share);
    out += '%';
}
