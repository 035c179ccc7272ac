#include "app/SettingsText.h"

#include <QString>
#include <algorithm>
#include <cctype>

namespace {

const QString kByteArrayStart = QStringLiteral("@ByteArray(");

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int digitValue(char digit, int base) {
    const int lower = std::tolower(static_cast<unsigned char>(digit));
    const int value = lower >= '0' && lower <= '9' ? lower - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
    return value < base ? value : -1;
}

// The number the digits of `base` at the front of `text` make, as many as
// follow (QSettings' escapes \x1f and \017 have no fixed length); the digits
// are taken off. Beyond 0xFFFF it stays 0xFFFF, which is no byte either.
char16_t readNumber(std::string_view& text, int base) {
    unsigned value = 0;
    while (!text.empty() && digitValue(text.front(), base) >= 0) {
        value = std::min(0xFFFFu,
                         value * static_cast<unsigned>(base) + static_cast<unsigned>(digitValue(text.front(), base)));
        text.remove_prefix(1);
    }
    return static_cast<char16_t>(value);
}

// The character an escape (after its "\") stands for, taken off `text`.
char16_t readEscape(std::string_view& text) {
    if (digitValue(text.front(), 8) >= 0)
        return readNumber(text, 8);  // \0, \017
    const char kind = text.front();
    text.remove_prefix(1);
    switch (kind) {
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case 'x':
            return readNumber(text, 16);
        default:
            return static_cast<unsigned char>(kind);  // \" \' \? \\ and any other: the character itself
    }
}

// A value's text unescaped: quoted parts kept as they are, a ";" outside
// quotes beginning a comment; nothing when it is a list (a "," outside quotes).
std::optional<QString> unescapedValue(std::string_view text) {
    QString value;
    bool quoted = false;
    while (!text.empty()) {
        const char next = text.front();
        if (next == '"') {
            quoted = !quoted;
            text.remove_prefix(1);
        } else if (next == '\\' && text.size() > 1) {
            text.remove_prefix(1);
            value += QChar(readEscape(text));
        } else if (!quoted && next == ';') {
            break;
        } else if (!quoted && next == ',') {
            return std::nullopt;
        } else {
            std::size_t plain = 1;
            while (plain < text.size() && text[plain] != '"' && text[plain] != '\\' && text[plain] != ';' &&
                   text[plain] != ',')
                ++plain;
            value += QString::fromUtf8(text.data(), static_cast<qsizetype>(plain));
            text.remove_prefix(plain);
        }
    }
    return value;
}

// The bytes of an "@ByteArray(...)" value; nothing for any other value.
std::optional<QByteArray> byteArrayOf(const QString& value) {
    if (!value.startsWith(kByteArrayStart) || !value.endsWith(u')'))
        return std::nullopt;
    const QStringView inside = QStringView(value).sliced(kByteArrayStart.size()).chopped(1);
    QByteArray bytes;
    bytes.reserve(inside.size());
    for (const QChar character : inside) {
        if (character.unicode() > 0xFF)
            return std::nullopt;
        bytes += static_cast<char>(character.unicode());
    }
    return bytes;
}

bool isHexDigit(char character) {
    return digitValue(character, 16) >= 0;
}

}  // namespace

namespace {

// One line of a settings text: its group's name when it opens a group, else
// the key and the value's text when it holds one.
struct SettingsLine {
    std::string_view whole;  // as written, without its line end
    bool opensGroup = false;
    std::string_view group;
    bool holdsValue = false;
    std::string_view key;
    std::string_view value;
};

SettingsLine readLine(std::string_view whole) {
    SettingsLine read;
    read.whole = whole;
    const std::string_view line = trimmed(whole);
    if (line.starts_with('[')) {
        // One without its "]" opens a group of no name that can be asked for.
        read.opensGroup = true;
        read.group = line.ends_with(']') ? line.substr(1, line.size() - 2) : line;
        return read;
    }
    const std::size_t equals = line.find('=');
    if (line.starts_with(';') || equals == std::string_view::npos)
        return read;
    read.holdsValue = true;
    read.key = trimmed(line.substr(0, equals));
    read.value = trimmed(line.substr(equals + 1));
    return read;
}

// Calls `each` with every line of `text`, in order; a line ends at a line
// feed, a carriage return, or both.
template <class Each>
void forEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        each(readLine(text.substr(0, end)));
        const bool bothEnds = end != std::string_view::npos && text.substr(end).starts_with("\r\n");
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + (bothEnds ? 2 : 1));
    }
}

}  // namespace

std::optional<QString> settingsString(std::string_view text, std::string_view group, std::string_view key) {
    bool inGroup = false;
    std::optional<QString> found;
    bool seen = false;
    forEachLine(text, [&](const SettingsLine& line) {
        if (line.opensGroup)
            inGroup = line.group == group;
        else if (inGroup && line.holdsValue && line.key == key && !seen) {
            seen = true;  // the first one counts, as before
            found = unescapedValue(line.value);
        }
    });
    return found;
}

std::optional<QByteArray> settingsByteArray(std::string_view text, std::string_view group, std::string_view key) {
    const std::optional<QString> value = settingsString(text, group, key);
    return value ? byteArrayOf(*value) : std::nullopt;
}

std::string byteArrayValueText(const QByteArray& value) {
    std::string text = "@ByteArray(";
    // A byte stands for itself where QSettings reads it back as it is: a
    // printable one that is no quote, escape, comment or list mark, and no
    // hexadecimal digit right after a \x escape (which would take it in).
    bool afterHex = false;
    for (const char byte : value) {
        const bool plain = byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != ';' && byte != ',' &&
                           byte != '=' && !(afterHex && isHexDigit(byte));
        if (plain) {
            text += byte;
        } else {
            constexpr char kDigits[] = "0123456789abcdef";
            const auto code = static_cast<unsigned char>(byte);
            text += "\\x";
            if (code >= 16)
                text += kDigits[code >> 4];
            text += kDigits[code & 15];
        }
        afterHex = !plain;
    }
    return text + ")";
}

std::string settingsTextWith(std::string_view group, std::string_view key, const QByteArray& value) {
    return settingsTextSetting({}, group, key, byteArrayValueText(value));
}

std::string settingsTextSetting(std::string_view text, std::string_view group, std::string_view key,
                                std::string_view valueText) {
    const std::string setting = std::string(key) + "=" + std::string(valueText) + "\n";
    std::string written;
    bool inGroup = false;
    bool groupSeen = false;
    bool set = false;
    std::size_t groupEnd = 0;  // where a new line of the group goes: after its last value
    forEachLine(text, [&](const SettingsLine& line) {
        if (line.opensGroup) {
            inGroup = line.group == group;
            groupSeen = groupSeen || inGroup;
        }
        if (inGroup && line.holdsValue && line.key == key) {
            if (!set)
                written += setting;  // a second line of the key would be read never: left out
            set = true;
        } else {
            written += std::string(line.whole) + "\n";
        }
        if (inGroup && (line.opensGroup || line.holdsValue))
            groupEnd = written.size();
    });
    if (set)
        return written;
    if (groupSeen)
        return written.insert(groupEnd, setting);
    return written + "[" + std::string(group) + "]\n" + setting;
}
