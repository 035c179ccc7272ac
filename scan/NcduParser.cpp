#include "scan/NcduParser.h"

#include <vector>

#include "platform/PathClean.h"
#include "scan/ImportTree.h"

namespace {

// The most that is asked of read_ at once, and the buffer's fixed size whatever the export's
// length.
constexpr std::size_t kPieceSize = 1 << 20;
constexpr std::uint64_t kFormatMajor = 1;

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// The -1 that peek gives at the end is no blank, so skipBlanks stops there.
bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the input gives -1 like any byte that is no hex digit, so parseHex4 needs one test
// for both.
int hexValue(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code must be no surrogate and at most 0x10FFFF, which parseEscape sees to. Bytes after the
// first carry six bits each: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// What was met where something else was expected, for a message.
std::string shown(int c) {
    if (c < 0)
        return "the end of the file";
    // A single byte from 0x7F up may be part of a UTF-8 character, so it is shown in hex as
    // control bytes are: 10 gives \x0A.
    if (c < 0x20 || c >= 0x7F) {
        static const char digits[] = "0123456789ABCDEF";
        return std::string("byte \\x") + digits[(c >> 4) & 0xF] + digits[c & 0xF];
    }
    return std::string("\"") + static_cast<char>(c) + "\"";
}

}  // namespace

NcduParser::NcduParser(Read read, ImportTree& tree) : read_(std::move(read)), tree_(tree) {}

bool NcduParser::parse() {
    // Keeps this size throughout; filled_ tells how much of it holds input.
    buffer_.resize(kPieceSize);
    if (!parseHeader() || !parseTree())
        return false;
    if (!expectNext(']', "\"]\" closing the export"))
        return false;
    skipBlanks();
    markHere();
    if (peek() >= 0)
        return fail("more after the export's end: " + shown(peek()));
    // Reached only by a whole and valid export: after a failure the tree stays partly built and
    // unfinished.
    tree_.finishBuilding();
    return true;
}

// The next byte as 0 to 255, or -1 at the end, so that byte 0xFF is not mistaken for the end. A
// refill overwrites the buffer and sets at_ to 0, so an index into it must not be kept across a
// call.
int NcduParser::peek() {
    if (at_ == filled_) {
        // Once read_ has returned 0 it is not called again.
        if (ended_)
            return -1;
        filled_ = read_(buffer_.data(), buffer_.size());
        at_ = 0;
        if (filled_ == 0) {
            ended_ = true;
            return -1;
        }
    }
    return static_cast<unsigned char>(buffer_[at_]);
}

// Moves at_ and offset_ together, as parseString does for its plain runs. Lines are counted here
// alone, which holds because those runs stop at control bytes, the newline among them.
int NcduParser::take() {
    const int c = peek();
    if (c < 0)
        return c;
    ++at_;
    ++offset_;
    if (c == '\n') {
        ++line_;
        // offset_ counts the newline already, so the next byte is in column 1.
        lineStart_ = offset_;
    }
    return c;
}

void NcduParser::skipBlanks() {
    while (isBlank(peek()))
        take();
}

// Sets the place the next error names: the offset counts from 0, line and column from 1. Columns
// are bytes, so a two-byte character moves them by two.
void NcduParser::markHere() {
    markOffset_ = offset_;
    markLine_ = line_;
    markColumn_ = offset_ - lineStart_ + 1;
}

// The result is always false, so a caller can return it directly. A later call replaces the
// message.
bool NcduParser::fail(const std::string& what) {
    error_ = "line " + std::to_string(markLine_) + ", column " + std::to_string(markColumn_) + " (byte " +
             std::to_string(markOffset_) + "): " + what;
    return false;
}

// A byte that does not match is left untaken, so that the message can show it. The mark is the
// caller's to set.
bool NcduParser::expect(char wanted, const char* what) {
    if (peek() == static_cast<unsigned char>(wanted)) {
        take();
        return true;
    }
    if (peek() < 0)
        return fail(std::string("the export ends early (cut off?): expected ") + what);
    return fail(std::string("expected ") + what + ", not " + shown(peek()));
}

// `wanted` after any blanks, the place of the error where it is missing.
bool NcduParser::expectNext(char wanted, const char* what) {
    skipBlanks();
    markHere();
    return expect(wanted, what);
}

bool NcduParser::parseHeader() {
    skipBlanks();
    markHere();
    // Files that are exports in another form get told how to read them.
    if (peek() == 0xBF)
        return fail("ncdu's binary export (ncdu -O) is not read: write the JSON one with ncdu -o");
    if (peek() == 0x1F || peek() == 0x28)
        return fail("a compressed file (gzip or zstd?): uncompress it first, e.g. zcat FILE | pelnaro --import -");
    if (peek() != '[')
        return fail("not an ncdu export: it does not begin with \"[\"");
    take();
    skipBlanks();
    markHere();
    std::uint64_t major = 0;
    if (!parseWholeNumber(major, "the format's major version"))
        return false;
    if (major != kFormatMajor)
        return fail("the format's major version is " + std::to_string(major) + ", not 1");
    // Has to be a whole number, but its value is not looked at: [1,0 and [1,2 are read alike.
    std::uint64_t minor = 0;
    if (!expectNext(',', "\",\""))
        return false;
    skipBlanks();
    markHere();
    if (!parseWholeNumber(minor, "the format's minor version"))
        return false;
    if (!expectNext(',', "\",\""))
        return false;
    skipBlanks();
    markHere();
    // The byte is known to be wrong here; expect is called for its message, which tells a cut-off
    // export from a wrong byte.
    if (peek() != '{')
        return expect('{', "the metadata, an object");
    if (!skipValue())
        return false;
    return expectNext(',', "\",\"");
}

// The folders as a stack of their own: only a count of open folders is kept
// here, the tree keeps which they are.
bool NcduParser::parseTree() {
    if (!expectNext('[', "the root folder, an array"))
        return false;
    skipBlanks();
    markHere();
    if (peek() != '{')
        return expect('{', "the root folder's entry, an object");
    if (!parseEntry(true, true))
        return false;
    while (tree_.openFolders() > 0) {
        skipBlanks();
        markHere();
        if (peek() == ']') {
            take();
            if (leftOutFolders_ > 0)
                --leftOutFolders_;
            else
                tree_.endFolder();
            continue;
        }
        if (!expect(',', "\",\" or \"]\""))
            return false;
        skipBlanks();
        markHere();
        const int c = peek();
        if (c == '[') {
            take();
            skipBlanks();
            markHere();
            if (peek() != '{')
                return expect('{', "the folder's entry, an object");
            if (!parseEntry(true, false))
                return false;
        } else if (c == '{') {
            if (!parseEntry(false, false))
                return false;
        } else if (c < 0) {
            return expect('[', "a folder or a file");
        } else {
            return fail("expected a folder (an array) or a file (an object), not " + shown(c));
        }
    }
    return true;
}

// One entry, from its "{" on: a folder begins in the tree, or a file is added.
bool NcduParser::parseEntry(bool isFolder, bool isRoot) {
    const std::uint64_t entryOffset = offset_;
    const std::uint64_t entryLine = line_;
    const std::uint64_t entryColumn = offset_ - lineStart_ + 1;
    take();  // the "{"
    bool named = false;
    std::uint64_t bytes = 0;
    std::uint64_t alloc = 0;  // none given: 0, as the tools leave it out when it is 0
    FolderReading reading = FolderReading::Read;
    bool leftOut = false;
    skipBlanks();
    if (peek() == '}') {
        take();
    } else {
        for (;;) {
            if (!parseKey(key_))
                return false;
            skipBlanks();
            markHere();
            if (key_ == "name") {
                if (peek() != '"')
                    return fail("\"name\" is not a string");
                if (!parseString(name_) || !checkName(name_, isRoot))
                    return false;
                named = true;
            } else if (key_ == "asize") {
                if (!parseWholeNumber(bytes, "\"asize\""))
                    return false;
            } else if (key_ == "dsize") {
                if (!parseWholeNumber(alloc, "\"dsize\""))
                    return false;
            } else if (key_ == "excluded") {
                if (!parseExcluded(reading, leftOut))
                    return false;
            } else if (key_ == "read_error") {
                if (!parseReadError(reading))
                    return false;
            } else if (!skipValue()) {
                return false;
            }
            skipBlanks();
            markHere();
            if (peek() == '}') {
                take();
                break;
            }
            if (!expect(',', "\",\" or \"}\""))
                return false;
        }
    }
    if (!named) {
        markOffset_ = entryOffset;
        markLine_ = entryLine;
        markColumn_ = entryColumn;
        return fail("an entry without a \"name\"");
    }
    // What the tool left out by a pattern is not counted at all, as a scan
    // with that pattern counts it, and nothing below it either.
    if (leftOutFolders_ > 0 || (leftOut && !isRoot)) {
        leftOutFolders_ += isFolder ? 1 : 0;
        return true;
    }
    // A folder the tool did not read may come as an entry alone (ncdu 2):
    // it is a folder with nothing in it all the same.
    const bool unreadFolder = reading == FolderReading::OtherFileSystem || reading == FolderReading::KernelFileSystem;
    if (!isFolder && !unreadFolder) {
        tree_.addFile(name_, bytes, alloc);
        return true;
    }
    if (tree_.folderCount() >= ImportTree::kNoFolder - 1)
        return fail("more folders than can be shown");
    tree_.beginFolder(name_, reading, alloc);
    if (!isFolder)
        tree_.endFolder();
    return true;
}

// "excluded": why the tool did not read an entry. A folder on another or a
// kernel file system was met and not read; any other reason ("pattern", a
// firm link, one not known) means the entry was left out, as ncdu reads it.
// A value that is not a string is passed over.
bool NcduParser::parseExcluded(FolderReading& reading, bool& leftOut) {
    if (peek() != '"')
        return skipValue();
    std::string why;
    if (!parseString(why))
        return false;
    if (why == "othfs" || why == "otherfs")
        reading = FolderReading::OtherFileSystem;
    else if (why == "kernfs")
        reading = FolderReading::KernelFileSystem;
    else
        leftOut = true;
    return true;
}

// "read_error": true, the folder could not be read (wholly or in part).
bool NcduParser::parseReadError(FolderReading& reading) {
    // Looked at before skipValue takes the value. One letter is enough, since skipValue accepts no
    // other word that begins with "t".
    const bool isTrue = peek() == 't';
    if (!skipValue())
        return false;
    if (isTrue && reading == FolderReading::Read)
        reading = FolderReading::Unreadable;
    return true;
}

// A name is one component of a path: never empty, ".", ".." or with a "/"
// or NUL in it. The root's name is the whole path the tool read, as it
// writes it: absolute and clean.
bool NcduParser::checkName(std::string_view name, bool isRoot) {
    if (name.find('\0') != std::string_view::npos)
        return fail("a name with a NUL byte in it");
    if (isRoot && name.empty())
        return fail("the root folder's name is empty");
    // An export comes from anywhere: a relative root would name a folder
    // below wherever the program runs, and ".." one above what was scanned.
    if (isRoot)
        return platform::isCleanAbsolute(name)
                   ? true
                   : fail(
                         "the root folder's name is not a clean absolute path (no \".\", \"..\" or doubled "
                         "\"/\"): \"" +
                         std::string(name) + "\"");
    if (name.empty())
        return fail("an empty name");
    if (name == "." || name == "..")
        return fail("the name \"" + std::string(name) + "\" (only the root's name may be a path)");
    if (name.find('/') != std::string_view::npos)
        return fail("a name with \"/\" in it: \"" + std::string(name) + "\" (only the root's name may be a path)");
    return true;
}

// A string from its opening quote; its bytes as they are (a name need not be
// UTF-8), escapes decoded.
// An object's key in quotes and the colon after it, blanks around them.
bool NcduParser::parseKey(std::string& key) {
    skipBlanks();
    markHere();
    if (peek() != '"')
        return expect('"', "a key in quotes");
    if (!parseString(key))
        return false;
    return expectNext(':', "\":\"");
}

// The caller must have seen the opening quote: it is taken here without a check.
bool NcduParser::parseString(std::string& out) {
    out.clear();
    take();  // the opening quote
    for (;;) {
        // The plain run up to the next quote, backslash or control byte at once.
        std::size_t end = at_;
        // A run may also stop at the end of the buffer. peek then refills it, and if the new byte
        // is a plain one, no test below applies and the next turn goes on from it.
        while (end < filled_) {
            const auto c = static_cast<unsigned char>(buffer_[end]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++end;
        }
        out.append(buffer_, at_, end - at_);
        // The run holds no newline, so line_ and lineStart_ stay right without a look at each
        // byte.
        offset_ += end - at_;
        at_ = end;
        const int c = peek();
        if (c < 0 || c < 0x20)
            markHere();  // the error is here; else the mark stays where the value began
        if (c < 0)
            return fail("the export ends early (cut off?) inside a string");
        if (c == '"') {
            take();
            return true;
        }
        if (c == '\\') {
            take();
            if (!parseEscape(out))
                return false;
            continue;
        }
        if (c < 0x20)
            return fail("a control character in a string: " + shown(c));
    }
}

// The backslash is taken already, so the mark falls on the byte after it.
bool NcduParser::parseEscape(std::string& out) {
    markHere();
    const int c = take();
    switch (c) {
        case '"':
        case '\\':
        case '/':
            out += static_cast<char>(c);
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return fail(c < 0 ? "the export ends early (cut off?) inside a string"
                              : "a bad escape \"\\" + std::string(1, static_cast<char>(c)) + "\"");
    }
    std::uint32_t unit = 0;
    if (!parseHex4(unit))
        return false;
    // A low surrogate is valid only as the second half of a pair, which the next branch takes as a
    // whole.
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return fail("a lone low surrogate in a \\u escape");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        std::uint32_t low = 0;
        // The tests stop at the first mismatch, and parseHex4 fills `low` before it is compared.
        // The message here replaces the one parseHex4 may have left.
        if (take() != '\\' || take() != 'u' || !parseHex4(low) || low < 0xDC00 || low > 0xDFFF)
            return fail("a high surrogate in a \\u escape without its low one");
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, unit);
    return true;
}

// Highest digit first, in either case: 00e9 gives 0, 0, 14 and then 14 * 16 + 9 = 233.
bool NcduParser::parseHex4(std::uint32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(take());
        if (digit < 0)
            return fail("a \\u escape without four hex digits");
        unit = unit * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// A size: a whole number from 0 to 2^64 - 1, as JSON writes it.
bool NcduParser::parseWholeNumber(std::uint64_t& value, const char* key) {
    const int first = peek();
    if (first == '-')
        return fail(std::string(key) + " is negative");
    if (first < 0)
        return fail(std::string("the export ends early (cut off?): expected ") + key);
    if (!isDigit(first))
        return fail(std::string(key) + " is not a number");
    value = 0;
    take();
    value = static_cast<std::uint64_t>(first - '0');
    if (first == '0' && isDigit(peek()))
        return fail(std::string(key) + " is not a valid number (a leading zero)");
    while (isDigit(peek())) {
        const auto digit = static_cast<std::uint64_t>(take() - '0');
        // Tested before multiplying, so that the value cannot wrap. At 1844674407370955161 a digit
        // 5 passes, as the limit is that same number; a digit 6 lowers the limit by one and fails.
        if (value > (UINT64_MAX - digit) / 10)
            return fail(std::string(key) + " is beyond 64 bits");
        value = value * 10 + digit;
    }
    // 12.0 and 1e3 are refused too, although whole in value. Any other byte is left for the caller
    // to judge.
    const int after = peek();
    if (after == '.' || after == 'e' || after == 'E')
        return fail(std::string(key) + " is not a whole number");
    return true;
}

bool NcduParser::skipNumber() {
    if (peek() == '-')
        take();
    if (!isDigit(peek()))
        return fail("a bad number");
    // After a leading 0 no more digits are taken: 012 leaves "12" behind, which then fails where a
    // comma or a closing bracket is due.
    if (take() != '0')
        while (isDigit(peek()))
            take();
    if (peek() == '.') {
        take();
        if (!isDigit(peek()))
            return fail("a bad number");
        while (isDigit(peek()))
            take();
    }
    if (peek() == 'e' || peek() == 'E') {
        take();
        if (peek() == '+' || peek() == '-')
            take();
        if (!isDigit(peek()))
            return fail("a bad number");
        while (isDigit(peek()))
            take();
    }
    return true;
}

bool NcduParser::skipLiteral() {
    // The three words begin with different letters, so the first byte settles which one must
    // follow, and no byte has to be given back.
    for (const std::string_view word : {"true", "false", "null"}) {
        if (peek() != static_cast<unsigned char>(word[0]))
            continue;
        for (const char wanted : word)
            if (take() != static_cast<unsigned char>(wanted))
                return fail("an unknown word (not true, false or null)");
        return true;
    }
    return fail("expected a value, not " + shown(peek()));
}

// Any JSON value, passed over; nested arrays and objects on a stack of their own.
bool NcduParser::skipValue() {
    // The closing bracket due for each open array or object, the innermost last. Once it is empty
    // after a value, the value asked for has ended.
    std::vector<char> closers;
    std::string scratch;
    for (;;) {
        // A value begins here.
        skipBlanks();
        markHere();
        const int c = peek();
        // False when a bracket was opened with something inside it: the outer loop then goes round
        // to read the first element.
        bool complete = true;
        if (c == '{' || c == '[') {
            take();
            closers.push_back(c == '{' ? '}' : ']');
            skipBlanks();
            markHere();
            // An empty array or object ends at once; without this test its bracket would be read
            // as a value or a key.
            if (peek() == closers.back()) {
                take();
                closers.pop_back();
            } else if (c == '[') {
                complete = false;
            } else {
                if (peek() != '"')
                    return expect('"', "a key in quotes");
                // The first key and its colon are taken here, so that the next turn begins at a
                // value, as it does in an array.
                if (!parseString(scratch))
                    return false;
                if (!expectNext(':', "\":\""))
                    return false;
                complete = false;
            }
        } else if (c == '"') {
            if (!parseString(scratch))
                return false;
        } else if (c == '-' || isDigit(c)) {
            if (!skipNumber())
                return false;
        } else if (c < 0) {
            return fail("the export ends early (cut off?): expected a value");
        } else if (!skipLiteral()) {
            return false;
        }
        if (!complete)
            continue;
        // After a value: close what ends here, or go on to the next element.
        for (;;) {
            // In [1,[2]] the comma after 1 leads back to the outer loop; after 2 both brackets are
            // closed in turn and the walk ends here.
            if (closers.empty())
                return true;
            skipBlanks();
            markHere();
            if (peek() == closers.back()) {
                take();
                closers.pop_back();
                continue;
            }
            if (!expect(',', closers.back() == '}' ? "\",\" or \"}\"" : "\",\" or \"]\""))
                return false;
            // Later keys are taken here for the same reason as the first. In an array a trailing
            // comma, as in [1,], fails on the next turn because "]" begins no value.
            if (closers.back() == '}') {
                if (!parseKey(scratch))
                    return false;
            }
            break;
        }
    }
}
