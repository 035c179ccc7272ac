#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "cli/ExcludePatterns.h"

namespace {

// Stands in for argv[0] when parsing and names the program in the usage and version texts, so
// neither depends on how it was started.
const QString kProgram = QStringLiteral("pelnaro");

// The threads --threads accepts: beyond a few per processor of the largest
// machines a walk only spends descriptors and memory.
constexpr std::int32_t kFewestThreads = 1;
constexpr std::int32_t kMostThreads = 1024;

// Arguments are read as Latin-1, one character per byte, so that a folder
// name that is not valid UTF-8 comes back with its exact bytes.
QString asBytes(const char* argument) {
    // For example, an "é" typed as the UTF-8 bytes C3 A9 becomes the two characters U+00C3 and
    // U+00A9, and a lone FF byte becomes U+00FF.
    return QString::fromLatin1(argument);
}

std::string rawBytes(const QString& argument) {
    // Undoes asBytes exactly, but only for text that came from it: a character above U+00FF has no
    // Latin-1 byte and would be lost.
    return argument.toLatin1().toStdString();
}

// For messages only. Bytes that are not valid UTF-8 turn into replacement characters, so the
// result must not be used as a path.
QString readable(const QString& latin1) {
    return QString::fromUtf8(latin1.toLatin1());
}

// Digits with an optional sign, however many.
bool isWholeNumber(const QString& text) {
    // The sign, if there is one, is skipped: "+12" is checked from its second character.
    const qsizetype start = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    // Catches the empty text and a sign with no digits after it.
    if (text.size() == start)
        return false;
    // Size is deliberately no matter here: a number of thirty digits passes, and the caller then
    // refuses it as out of range instead of as not a number.
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

// The whole number `text` from `lowest` to `highest` into `number`; an empty
// text, else why `--name` refuses it (`why`, when given, follows the range).
QString readWholeNumber(const char* name, const QString& text, std::int32_t lowest, std::int32_t highest,
                        std::int32_t& number, const QString& why = {}) {
    const QString trimmed = text.trimmed();
    if (!isWholeNumber(trimmed))
        return QStringLiteral("--%1 needs a whole number, not \"%2\"").arg(QLatin1String(name), readable(text));
    bool fits = false;  // a whole number too large for any integer is out of range too
    const qlonglong value = trimmed.toLongLong(&fits);
    if (!fits || value < lowest || value > highest)
        return QStringLiteral("--%1 must be from %2 to %3, not %4%5")
            .arg(QLatin1String(name))
            .arg(lowest)
            .arg(highest)
            .arg(readable(trimmed), why);
    number = static_cast<std::int32_t>(value);
    return QString();
}

// `text` as one of the `names` an option takes into `chosen`; an empty text,
// else why `--option` refuses it ("--rows is bytes or disk, not ...").
template <class Choice, std::size_t Count>
QString readChoice(const char* option, const QString& text, const std::pair<const char*, Choice> (&names)[Count],
                   Choice& chosen) {
    QString listed;
    for (std::size_t i = 0; i < Count; ++i) {
        if (text == QLatin1String(names[i].first)) {
            chosen = names[i].second;
            return QString();
        }
        listed += QLatin1String(names[i].first);
        listed += i + 2 < Count ? QStringLiteral(", ") : i + 2 == Count ? QStringLiteral(" or ") : QString();
    }
    return QStringLiteral("--%1 is %2, not \"%3\"").arg(QLatin1String(option), listed, readable(text));
}

// The names --format takes: a format added to ReportFormat needs its entry
// here, and its case in the report command's switch.
constexpr std::pair<const char*, ReportFormat> kFormatNames[] = {
    {"text", ReportFormat::Text},
    {"tsv", ReportFormat::Tsv},
    {"ncdu", ReportFormat::Ncdu},
    {"files", ReportFormat::Files},
};
constexpr std::pair<const char*, ReportSort> kSortNames[] = {
    {"path", ReportSort::Path},
    {"size", ReportSort::Size},
    {"name", ReportSort::Name},
};
constexpr std::pair<const char*, LinkCounting> kLinkCountingNames[] = {
    {"every", LinkCounting::EveryLink},
    {"once", LinkCounting::Once},
};
constexpr std::pair<const char*, AllocationFigure> kAllocationNames[] = {
    {"rounded", AllocationFigure::RoundedSize},
    {"blocks", AllocationFigure::Blocks},
};
constexpr std::pair<const char*, RowFigure> kRowFigureNames[] = {
    {"bytes", RowFigure::Bytes},
    {"disk", RowFigure::Disk},
};

// Where an option may be given: the options that go together, said once.
enum OptionScope : unsigned {
    Anywhere = 0,
    WithReport = 1,   // only with --report
    WithFolder = 2,   // only with a FOLDER scanned: an export is shown as it was counted
    WithRows = 4,     // only with a format ranked by the rows' figure: the ncdu export holds the whole tree
    WithFolders = 8,  // only with a format of folder rows: the largest files are ranked by size alone
    WithFiles = 16,   // only with the largest files
};

// The scopes a format leaves out: the options that do not go with it.
unsigned scopesLeftOutBy(ReportFormat format) {
    switch (format) {
        case ReportFormat::Text:
        case ReportFormat::Tsv:
            return WithFiles;
        case ReportFormat::Ncdu:
            return WithRows | WithFolders | WithFiles;
        case ReportFormat::Files:
            return WithFolders;
    }
    return 0;
}

const char* formatName(ReportFormat format) {
    for (const auto& [name, named] : kFormatNames)
        if (named == format)
            return name;
    return "";
}

// Reads one value of an option (flags get an empty one) into the command; an
// empty text, else why it is refused.
using ValueReader = QString (*)(const QString& value, CommandLine& command);

struct OptionRule {
    QCommandLineOption option;
    unsigned scope = Anywhere;
    ValueReader read = nullptr;  // none: the option is read on its own (help, version, report)
    bool repeatable = false;     // each value read; else the last one given
};

// Every option, as --help lists them, with where it goes and how its value is read.
std::vector<OptionRule> optionRules() {
    std::vector<OptionRule> rules;
    const auto add = [&](QCommandLineOption option, unsigned scope, ValueReader read, bool repeatable = false) {
        rules.push_back(OptionRule{std::move(option), scope, read, repeatable});
    };
    add({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")}, Anywhere, nullptr);
    add({{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the program's version and exit.")},
        Anywhere, nullptr);
    add({QStringLiteral("report"), QStringLiteral("Write the report of FOLDER without opening a window, then exit.")},
        Anywhere, nullptr);
    add({{QStringLiteral("l"), QStringLiteral("level")},
         QStringLiteral("With --report: list only the folders down to level N (1 to 32) below FOLDER "
                        "(sizes still cover everything below)."),
         QStringLiteral("N")},
        WithReport | WithFolders, [](const QString& value, CommandLine& command) {
            command.depthLimit = true;
            return readWholeNumber("level", value, kLowestLevel, kHighestLevel, command.level);
        });
    add({{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("With --report: write the report to FILE instead of standard output."),
         QStringLiteral("FILE")},
        WithReport, [](const QString& value, CommandLine& command) {
            command.toFile = true;
            command.outputFile = rawBytes(value);
            return command.outputFile.empty() ? QStringLiteral("--output needs a FILE name") : QString();
        });
    add({QStringLiteral("format"),
         QStringLiteral("With --report: text (the default, the window's report), tsv (for "
                        "scripts: per folder a line of bytes, allocation bytes, share in per "
                        "cent, depth and path, separated by tabs; no summary), ncdu (ncdu's "
                        "JSON export of every folder and file, for ncdu -f and gdu -f) or files "
                        "(the largest files, biggest first: per file a line of bytes, "
                        "allocation bytes and path, separated by tabs; see --top)."),
         QStringLiteral("FORMAT")},
        WithReport, [](const QString& value, CommandLine& command) {
            return readChoice("format", value, kFormatNames, command.format);
        });
    add({QStringLiteral("sort"),
         QStringLiteral("With --report: the order of the rows: path (the default), size "
                        "(biggest first, as the list's first click on its size column) or name "
                        "(A to Z, as the list's second click on its name column)."),
         QStringLiteral("ORDER")},
        WithReport | WithFolders,
        [](const QString& value, CommandLine& command) { return readChoice("sort", value, kSortNames, command.sort); });
    add({QStringLiteral("top"),
         QStringLiteral("With --format files: the N largest files (1 to 100000, 100 by default), "
                        "by the rows' figure (see --rows); ties in path order."),
         QStringLiteral("N")},
        WithReport | WithFiles, [](const QString& value, CommandLine& command) {
            return readWholeNumber("top", value, kFewestTopFiles, kMostTopFiles, command.topFiles);
        });
    add({{QStringLiteral("x"), QStringLiteral("one-file-system")},
         QStringLiteral("Do not enter folders on another file system than FOLDER's (in "
                        "the window too); a mount point counts as an empty folder.")},
        WithFolder, [](const QString&, CommandLine& command) {
            command.walkOptions.oneFileSystem = true;
            return QString();
        });
    add(
        {QStringLiteral("exclude"),
         QStringLiteral("Leave out every file and folder (with all below it) whose name "
                        "matches the shell PATTERN (*, ?, [...]); the name alone is "
                        "matched, so PATTERN holds no /. Repeatable."),
         QStringLiteral("PATTERN")},
        WithFolder,
        [](const QString& value, CommandLine& command) {
            return addExcludePattern(command.walkOptions.excludedNames, rawBytes(value));
        },
        true);
    add(
        {QStringLiteral("exclude-from"),
         QStringLiteral("--exclude each PATTERN of FILE, one a line (blanks at a line's "
                        "end dropped, empty lines skipped). Repeatable."),
         QStringLiteral("FILE")},
        WithFolder,
        [](const QString& value, CommandLine& command) {
            if (value.isEmpty())
                return QStringLiteral("--exclude-from needs a FILE name");
            return addExcludeFile(command.walkOptions.excludedNames, rawBytes(value));
        },
        true);
    add({QStringLiteral("count-links"),
         QStringLiteral("every (the default: a file with several hard links counts at each) "
                        "or once (at the first link met, as du counts)."),
         QStringLiteral("HOW")},
        WithFolder, [](const QString& value, CommandLine& command) {
            return readChoice("count-links", value, kLinkCountingNames, command.walkOptions.links);
        });
    add({QStringLiteral("disk-usage"),
         QStringLiteral("The space on disk: rounded (the default: each file's size rounded "
                        "up to the allocation unit) or blocks (the blocks the file system "
                        "gave it, as du without --apparent-size)."),
         QStringLiteral("FIGURE")},
        WithFolder, [](const QString& value, CommandLine& command) {
            return readChoice("disk-usage", value, kAllocationNames, command.walkOptions.allocationFigure);
        });
    add({QStringLiteral("rows"),
         QStringLiteral("What the rows show and sort by, in the window and the report: bytes "
                        "(the default: the bytes the files hold) or disk (the space they take "
                        "on disk, so a sparse file ranks by what it takes). The two summary "
                        "lines keep both."),
         QStringLiteral("FIGURE")},
        WithRows, [](const QString& value, CommandLine& command) {
            return readChoice("rows", value, kRowFigureNames, command.walkOptions.rows);
        });
    add({QStringLiteral("threads"),
         QStringLiteral("The threads a scan may use, 1 to 1024 (1: one folder at a time); "
                        "without it, one per processor (the window: half of them, 2 to 8; "
                        "a rotating disk: 1)."),
         QStringLiteral("N")},
        Anywhere, [](const QString& value, CommandLine& command) {
            // 0 is refused rather than taken as "automatic": that is what
            // leaving the option out says, and "no threads" would be no walk.
            return readWholeNumber("threads", value, kFewestThreads, kMostThreads, command.walkOptions.threads,
                                   value.trimmed() == QLatin1String("0")
                                       ? QStringLiteral(" (leave --threads out for one per processor)")
                                       : QString());
        });
    add({QStringLiteral("import"),
         QStringLiteral("Show (or with --report, report) an ncdu export (ncdu -o, gdu -o) "
                        "instead of scanning a FOLDER; - reads standard input."),
         QStringLiteral("FILE")},
        Anywhere, [](const QString& value, CommandLine& command) {
            command.hasImport = true;
            command.importFile = rawBytes(value);
            return command.importFile.empty() ? QStringLiteral("--import needs a FILE name") : QString();
        });
    return rules;
}

// The option's long name, for messages: "level" for -l, --level.
QString longName(const OptionRule& rule) {
    return rule.option.names().back();
}

void describe(QCommandLineParser& parser, const std::vector<OptionRule>& rules) {
    parser.setApplicationDescription(
        QStringLiteral("Shows where the space in a folder tree goes.\n\n"
                       "  pelnaro                    open the window\n"
                       "  pelnaro FOLDER             open the window and scan FOLDER\n"
                       "  pelnaro --report FOLDER    write the report of FOLDER, no window needed\n"
                       "  pelnaro --import FILE      show an ncdu export (--report --import FILE: its report)\n\n"
                       "Examples:\n"
                       "  pelnaro --report --sort size --level 2 ~ | head\n"
                       "  pelnaro --report --format tsv -x / | sort -n | tail\n"
                       "  pelnaro --report --format files --top 20 ~\n\n"
                       "Exit status of --report: 0 done, 1 FOLDER is not a folder or the report could\n"
                       "not be written, 2 bad usage, 128 + signal when stopped, with nothing written\n"
                       "(130 Ctrl+C, 129 hang-up, 131 SIGQUIT, 143 SIGTERM)."));
    for (const OptionRule& rule : rules)
        parser.addOption(rule.option);
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder to scan."),
                                 QStringLiteral("[FOLDER]"));
}

const OptionRule& ruleNamed(const std::vector<OptionRule>& rules, const char* name) {
    return *std::find_if(rules.begin(), rules.end(),
                         [&](const OptionRule& rule) { return longName(rule) == QLatin1String(name); });
}

// Starts from a fresh CommandLine, so folders, files or rules read before the error do not reach
// the caller.
CommandLine usageError(const QString& error) {
    CommandLine command;
    command.mode = CommandMode::UsageError;
    command.error = error;
    return command;
}

// An option given where it does not go: why; else an empty text. `scope`
// holds the scopes the command line is not in.
QString misplaced(const QCommandLineParser& parser, const std::vector<OptionRule>& rules, unsigned scope,
                  ReportFormat format = ReportFormat::Text) {
    for (const OptionRule& rule : rules) {
        if (!(rule.scope & scope) || !parser.isSet(rule.option))
            continue;
        if (rule.scope & scope & WithFolder)
            return QStringLiteral("--%1 goes with a FOLDER, not with --import").arg(longName(rule));
        if (rule.scope & scope & WithReport)
            return QStringLiteral("--%1 goes with --report").arg(longName(rule));
        if (rule.scope & scope & WithFiles)
            return QStringLiteral("--%1 goes with --format files").arg(longName(rule));
        return QStringLiteral("--%1 does not go with --format %2")
            .arg(longName(rule), QLatin1String(formatName(format)));
    }
    return QString();
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    const std::vector<OptionRule> rules = optionRules();
    QCommandLineParser parser;
    describe(parser, rules);
    QStringList arguments{kProgram};
    for (int i = 1; i < argc; ++i)
        arguments << asBytes(argv[i]);
    if (!parser.parse(arguments))
        return usageError(readable(parser.errorText()));

    CommandLine command;
    if (parser.isSet(ruleNamed(rules, "help").option)) {
        command.mode = CommandMode::Help;
        return command;
    }
    if (parser.isSet(ruleNamed(rules, "version").option)) {
        command.mode = CommandMode::Version;
        return command;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return usageError(QStringLiteral("only one FOLDER can be given"));
    if (folders.size() == 1) {
        command.hasFolder = true;
        command.folder = rawBytes(folders.front());
        if (command.folder.empty())
            return usageError(QStringLiteral("FOLDER is empty"));
    }
    const bool report = parser.isSet(ruleNamed(rules, "report").option);
    const bool import = parser.isSet(ruleNamed(rules, "import").option);
    if (import && command.hasFolder)
        return usageError(QStringLiteral("--import takes no FOLDER: the export names its own"));
    if (const QString refused = misplaced(parser, rules, (report ? 0u : WithReport) | (import ? WithFolder : 0u));
        !refused.isEmpty())
        return usageError(refused);
    if (report)
        command.mode = CommandMode::Report;
    if (report && !command.hasFolder && !import)
        return usageError(QStringLiteral("--report needs a FOLDER"));
    for (const OptionRule& rule : rules) {
        if (!rule.read || !parser.isSet(rule.option))
            continue;
        // A flag has no value; an option given twice takes its last value, --exclude each.
        const QStringList values = rule.option.valueName().isEmpty() ? QStringList{QString()}
                                   : rule.repeatable                 ? parser.values(rule.option)
                                                                     : QStringList{parser.value(rule.option)};
        for (const QString& value : values)
            if (const QString refused = rule.read(value, command); !refused.isEmpty())
                return usageError(refused);
    }
    if (report)
        if (const QString refused = misplaced(parser, rules, scopesLeftOutBy(command.format), command.format);
            !refused.isEmpty())
            return usageError(refused);
    return command;
}

QString usageText() {
    QCommandLineParser parser;
    describe(parser, optionRules());
    QString text = parser.helpText();
    // The usage line names the program, not the path it was started by.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype options_ = text.indexOf(QStringLiteral(" [options]"));
    if (options_ > 0 && options_ < lineEnd)
        text.replace(0, options_, QStringLiteral("Usage: ") + kProgram);
    return text;
}

// PELNARO_VERSION has to expand to a string literal, because QStringLiteral accepts nothing else.
QString versionText() {
    return kProgram + QLatin1Char(' ') + QStringLiteral(PELNARO_VERSION);
}
