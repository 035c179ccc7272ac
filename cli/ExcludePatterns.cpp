/*
 * Checks exclude patterns and appends the accepted ones to the caller's vector, from one option
 * value or from a file's lines. Both ways in go through whyRefused, so the same rules hold for
 * each. A file is read whole first, then cut into lines as views of that buffer; only accepted
 * lines are copied out.
 */
#include "cli/ExcludePatterns.h"

#include <string_view>

#include "platform/WholeFileRead.h"

namespace {

QString readable(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Leading blanks stay as part of the pattern; a line of blanks alone comes back empty.
std::string_view withoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

QString whyRefused(std::string_view pattern) {
    if (pattern.empty())
        return QStringLiteral("--exclude needs a PATTERN");
    if (pattern.size() > kMaxPatternBytes)  // before it is quoted below
        return QStringLiteral("--exclude PATTERN is longer than %1 bytes").arg(kMaxPatternBytes);
    if (pattern.find('/') != std::string_view::npos)
        return QStringLiteral("--exclude matches one name, which holds no \"/\": \"%1\"").arg(readable(pattern));
    // fnmatch stops at a NUL; a pattern cut there would match other names.
    if (pattern.find('\0') != std::string_view::npos)
        return QStringLiteral("--exclude PATTERN holds a NUL byte");
    return QString();
}

}  // namespace

QString addExcludePattern(std::vector<std::string>& patterns, const std::string& pattern) {
    QString refused = whyRefused(pattern);
    if (refused.isEmpty())
        patterns.push_back(pattern);
    return refused;
}

QString addExcludeFile(std::vector<std::string>& patterns, const std::string& path) {
    std::string contents;
    std::string reason;
    switch (platform::readWholeFile(path, kMaxExcludeFileBytes, contents, reason)) {
        case platform::WholeFileRead::Read:
            break;
        case platform::WholeFileRead::Unreadable:
            return QStringLiteral("--exclude-from cannot read %1: %2").arg(readable(path), readable(reason));
        case platform::WholeFileRead::TooLarge:
            return QStringLiteral("--exclude-from %1 is larger than %2 bytes")
                .arg(readable(path))
                .arg(kMaxExcludeFileBytes);
    }
    std::string_view rest = contents;
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t end = rest.find('\n');
        // On a last line without a line feed `end` is npos, and substr takes all that is left.
        const std::string_view line = withoutTrailingBlanks(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Has to come before whyRefused, which refuses an empty pattern.
        if (line.empty())
            continue;
        // The patterns of earlier lines stay in `patterns` after a refusal.
        if (const QString refused = whyRefused(line); !refused.isEmpty())
            return QStringLiteral("%1, line %2: %3").arg(readable(path)).arg(lineNumber).arg(refused);
        patterns.emplace_back(line);
    }
    return QString();
}
