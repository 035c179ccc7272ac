#include "app/PathDisplay.h"

#include "scan/PathEscape.h"

namespace {

const QChar kEllipsis(0x2026);

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

QString decode(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Escapes stand for whole characters or single stray bytes, so a piece cut at
// a character boundary is escaped as it would be within the whole path.
QString decodeEscaped(std::string_view bytes) {
    return hasControlBytes(bytes) ? decode(escapedPath(bytes)) : decode(bytes);
}

// A cut at `at` that splits no surrogate pair.
qsizetype charBoundary(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text.at(at).isLowSurrogate() ? at + 1 : at;
}

}  // namespace

QString shownPath(std::string_view raw) {
    if (raw.size() <= 2 * kShownEndBytes)
        return decodeEscaped(raw);
    // A UTF-8 sequence is at most four bytes: back off at most three.
    std::size_t headEnd = kShownEndBytes;
    for (int i = 0; i < 3 && isContinuationByte(raw[headEnd]); ++i)
        --headEnd;
    std::size_t tailBegin = raw.size() - kShownEndBytes;
    for (int i = 0; i < 3 && isContinuationByte(raw[tailBegin]); ++i)
        ++tailBegin;
    return decodeEscaped(raw.substr(0, headEnd)) + kEllipsis + decodeEscaped(raw.substr(tailBegin));
}

QString escapedText(std::string_view raw) {
    return decodeEscaped(raw);
}

QString tipText(const QString& text) {
    QString bounded = text;
    if (text.size() > 2 * kTipEndChars) {
        const qsizetype headEnd = charBoundary(text, kTipEndChars);
        const qsizetype tailBegin = charBoundary(text, text.size() - kTipEndChars);
        bounded = text.left(headEnd) + kEllipsis + text.mid(tailBegin);
    }
    QString lines;
    qsizetype lineStart = 0;
    while (bounded.size() - lineStart > kTipLineChars) {
        const qsizetype slash = bounded.lastIndexOf(QLatin1Char('/'), lineStart + kTipLineChars - 1);
        qsizetype lineEnd = slash > lineStart ? slash + 1 : charBoundary(bounded, lineStart + kTipLineChars);
        if (lineEnd <= lineStart)
            lineEnd = lineStart + kTipLineChars;
        lines += QStringView(bounded).mid(lineStart, lineEnd - lineStart);
        lines += QLatin1Char('\n');
        lineStart = lineEnd;
    }
    lines += QStringView(bounded).mid(lineStart);
    return lines;
}
