#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <iterator>

#include "cli/ExcludePatterns.h"

namespace {

// The names --format takes: a format added to ReportFormat needs its entry
// here, and its case in the report command's switch.
struct FormatName {
    const char* name;
    ReportFormat format;
};
constexpr FormatName kFormatNames[] = {
    {"text", ReportFormat::Text},
    {"tsv", ReportFormat::Tsv},
    {"ncdu", ReportFormat::Ncdu},
};

const QString kProgram = QStringLiteral("pelnaro");

// The options, as --help lists them.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the program's version and exit.")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Write the report of FOLDER without opening a window, then exit.")};
    QCommandLineOption level{
        {QStringLiteral("l"), QStringLiteral("level")},
        QStringLiteral("With --report: list only the folders down to level N (1 to 32) below FOLDER "
                       "(sizes still cover everything below)."),
        QStringLiteral("N")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("With --report: write the report to FILE instead of standard output."),
                              QStringLiteral("FILE")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("With --report: text (the default, the window's report), tsv (for "
                                             "scripts: per folder a line of bytes, allocation bytes, share in per "
                                             "cent, depth and path, separated by tabs; no summary) or ncdu (ncdu's "
                                             "JSON export of every folder and file, for ncdu -f and gdu -f)."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption sort{QStringLiteral("sort"),
                            QStringLiteral("With --report: the order of the rows: path (the default), size "
                                           "(biggest first, as the list's first click on its size column) or name "
                                           "(A to Z, as the list's second click on its name column)."),
                            QStringLiteral("ORDER")};
    QCommandLineOption oneFileSystem{{QStringLiteral("x"), QStringLiteral("one-file-system")},
                                     QStringLiteral("Do not enter folders on another file system than FOLDER's (in "
                                                    "the window too); a mount point counts as an empty folder.")};
    QCommandLineOption exclude{QStringLiteral("exclude"),
                               QStringLiteral("Leave out every file and folder (with all below it) whose name "
                                              "matches the shell PATTERN (*, ?, [...]); the name alone is "
                                              "matched, so PATTERN holds no /. Repeatable."),
                               QStringLiteral("PATTERN")};
    QCommandLineOption excludeFrom{QStringLiteral("exclude-from"),
                                   QStringLiteral("--exclude each PATTERN of FILE, one a line (blanks at a line's "
                                                  "end dropped, empty lines skipped). Repeatable."),
                                   QStringLiteral("FILE")};
    QCommandLineOption countLinks{QStringLiteral("count-links"),
                                  QStringLiteral("every (the default: a file with several hard links counts at each) "
                                                 "or once (at the first link met, as du counts)."),
                                  QStringLiteral("HOW")};
    QCommandLineOption diskUsage{QStringLiteral("disk-usage"),
                                 QStringLiteral("The space on disk: rounded (the default: each file's size rounded "
                                                "up to the allocation unit) or blocks (the blocks the file system "
                                                "gave it, as du without --apparent-size)."),
                                 QStringLiteral("FIGURE")};
    QCommandLineOption import{QStringLiteral("import"),
                              QStringLiteral("Show (or with --report, report) an ncdu export (ncdu -o, gdu -o) "
                                             "instead of scanning a FOLDER; - reads standard input."),
                              QStringLiteral("FILE")};
};

void describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        QStringLiteral("Shows where the space in a folder tree goes.\n\n"
                       "  pelnaro                    open the window\n"
                       "  pelnaro FOLDER             open the window and scan FOLDER\n"
                       "  pelnaro --report FOLDER    write the report of FOLDER, no window needed\n"
                       "  pelnaro --import FILE      show an ncdu export (--report --import FILE: its report)\n\n"
                       "Examples:\n"
                       "  pelnaro --report --sort size --level 2 ~ | head\n"
                       "  pelnaro --report --format tsv -x / | sort -n | tail\n\n"
                       "Exit status of --report: 0 done, 1 FOLDER is not a folder or the report could\n"
                       "not be written, 2 bad usage, 128 + signal when stopped, with nothing written\n"
                       "(130 Ctrl+C, 129 hang-up, 131 SIGQUIT, 143 SIGTERM)."));
    parser.addOptions({options.help, options.version, options.report, options.level, options.output, options.format,
                       options.sort, options.oneFileSystem});
    parser.addOptions({options.exclude, options.excludeFrom, options.countLinks, options.diskUsage});
    parser.addOption(options.import);
    parser.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("The folder to scan."),
                                 QStringLiteral("[FOLDER]"));
}

// Arguments are read as Latin-1, one character per byte, so that a folder
// name that is not valid UTF-8 comes back with its exact bytes.
QString asBytes(const char* argument) {
    return QString::fromLatin1(argument);
}

std::string rawBytes(const QString& argument) {
    return argument.toLatin1().toStdString();
}

QString readable(const QString& latin1) {
    return QString::fromUtf8(latin1.toLatin1());
}

// Digits with an optional sign, however many.
bool isWholeNumber(const QString& text) {
    const qsizetype start = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (text.size() == start)
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

// --exclude, --exclude-from, --count-links and --disk-usage into `rules`;
// an empty text, else why they are refused.
QString readCountingOptions(const QCommandLineParser& parser, const Options& options, CountingRules& rules) {
    for (const QString& pattern : parser.values(options.exclude))
        if (QString refused = addExcludePattern(rules.excludedNames, rawBytes(pattern)); !refused.isEmpty())
            return refused;
    for (const QString& file : parser.values(options.excludeFrom)) {
        if (file.isEmpty())
            return QStringLiteral("--exclude-from needs a FILE name");
        if (QString refused = addExcludeFile(rules.excludedNames, rawBytes(file)); !refused.isEmpty())
            return refused;
    }
    if (parser.isSet(options.countLinks)) {
        const QString how = parser.value(options.countLinks);
        if (how == QLatin1String("once"))
            rules.links = LinkCounting::Once;
        else if (how != QLatin1String("every"))
            return QStringLiteral("--count-links is every or once, not \"%1\"").arg(readable(how));
    }
    if (parser.isSet(options.diskUsage)) {
        const QString figure = parser.value(options.diskUsage);
        if (figure == QLatin1String("blocks"))
            rules.allocationFigure = AllocationFigure::Blocks;
        else if (figure != QLatin1String("rounded"))
            return QStringLiteral("--disk-usage is rounded or blocks, not \"%1\"").arg(readable(figure));
    }
    return QString();
}

CommandLine usageError(const QString& error) {
    CommandLine command;
    command.mode = CommandMode::UsageError;
    command.error = error;
    return command;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    Options options;
    QCommandLineParser parser;
    describe(parser, options);
    QStringList arguments{kProgram};
    for (int i = 1; i < argc; ++i)
        arguments << asBytes(argv[i]);
    if (!parser.parse(arguments))
        return usageError(readable(parser.errorText()));

    CommandLine command;
    if (parser.isSet(options.help)) {
        command.mode = CommandMode::Help;
        return command;
    }
    if (parser.isSet(options.version)) {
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
    if (const QString refused = readCountingOptions(parser, options, command.counting); !refused.isEmpty())
        return usageError(refused);
    if (parser.isSet(options.import)) {
        command.hasImport = true;
        command.importFile = rawBytes(parser.value(options.import));
        if (command.importFile.empty())
            return usageError(QStringLiteral("--import needs a FILE name"));
        if (command.hasFolder)
            return usageError(QStringLiteral("--import takes no FOLDER: the export names its own"));
        // An export is shown as it was counted: what a scan leaves out or
        // counts otherwise cannot be applied to it.
        for (const QCommandLineOption* scanOnly :
             {&options.oneFileSystem, &options.exclude, &options.excludeFrom, &options.countLinks, &options.diskUsage})
            if (parser.isSet(*scanOnly))
                return usageError(
                    QStringLiteral("--%1 goes with a FOLDER, not with --import").arg(scanOnly->names().back()));
    }
    command.oneFileSystem = parser.isSet(options.oneFileSystem);
    const bool report = parser.isSet(options.report);
    for (const QCommandLineOption* reportOnly : {&options.level, &options.output, &options.format, &options.sort})
        if (!report && parser.isSet(*reportOnly))
            return usageError(QStringLiteral("--%1 goes with --report").arg(reportOnly->names().back()));
    if (!report)
        return command;

    command.mode = CommandMode::Report;
    if (!command.hasFolder && !command.hasImport)
        return usageError(QStringLiteral("--report needs a FOLDER"));
    if (parser.isSet(options.level)) {
        const QString text = parser.value(options.level);
        if (!isWholeNumber(text.trimmed()))
            return usageError(QStringLiteral("--level needs a whole number, not \"%1\"").arg(readable(text)));
        bool fits = false;  // a whole number too large for any integer is out of range too
        const qlonglong level = text.trimmed().toLongLong(&fits);
        if (!fits || level < kLowestLevel || level > kHighestLevel)
            return usageError(QStringLiteral("--level must be from %1 to %2, not %3")
                                  .arg(kLowestLevel)
                                  .arg(kHighestLevel)
                                  .arg(readable(text.trimmed())));
        command.depthLimit = true;
        command.level = static_cast<std::int32_t>(level);
    }
    if (parser.isSet(options.output)) {
        command.toFile = true;
        command.outputFile = rawBytes(parser.value(options.output));
        if (command.outputFile.empty())
            return usageError(QStringLiteral("--output needs a FILE name"));
    }
    if (parser.isSet(options.format)) {
        const QString format = parser.value(options.format);
        const auto known = std::find_if(std::begin(kFormatNames), std::end(kFormatNames),
                                        [&](const FormatName& entry) { return format == QLatin1String(entry.name); });
        if (known == std::end(kFormatNames))
            return usageError(QStringLiteral("--format is text, tsv or ncdu, not \"%1\"").arg(readable(format)));
        command.format = known->format;
    }
    // The export holds the whole tree in the walk's order: rows and their order have no part in it.
    for (const QCommandLineOption* rowsOnly : {&options.level, &options.sort})
        if (command.format == ReportFormat::Ncdu && parser.isSet(*rowsOnly))
            return usageError(QStringLiteral("--%1 does not go with --format ncdu").arg(rowsOnly->names().back()));
    if (parser.isSet(options.sort)) {
        const QString sort = parser.value(options.sort);
        if (sort == QLatin1String("size"))
            command.sort = ReportSort::Size;
        else if (sort == QLatin1String("name"))
            command.sort = ReportSort::Name;
        else if (sort != QLatin1String("path"))
            return usageError(QStringLiteral("--sort is path, size or name, not \"%1\"").arg(readable(sort)));
    }
    return command;
}

QString usageText() {
    Options options;
    QCommandLineParser parser;
    describe(parser, options);
    QString text = parser.helpText();
    // The usage line names the program, not the path it was started by.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const qsizetype options_ = text.indexOf(QStringLiteral(" [options]"));
    if (options_ > 0 && options_ < lineEnd)
        text.replace(0, options_, QStringLiteral("Usage: ") + kProgram);
    return text;
}

QString versionText() {
    return kProgram + QLatin1Char(' ') + QStringLiteral(PELNARO_VERSION);
}
