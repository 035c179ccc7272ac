#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace {

const QString kProgram = QStringLiteral("pelnaro");

// The options, as --help lists them.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the program's version and exit.")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Write the report of FOLDER without opening a window, then exit.")};
    QCommandLineOption level{{QStringLiteral("l"), QStringLiteral("level")},
                             QStringLiteral("With --report: list only the folders down to level N below FOLDER "
                                            "(sizes still cover everything below)."),
                             QStringLiteral("N")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("With --report: write the report to FILE instead of standard output."),
                              QStringLiteral("FILE")};
};

void describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        QStringLiteral("Shows where the space in a folder tree goes.\n\n"
                       "  pelnaro                    open the window\n"
                       "  pelnaro FOLDER             open the window and scan FOLDER\n"
                       "  pelnaro --report FOLDER    write the report of FOLDER, no window needed\n\n"
                       "Exit status of --report: 0 done, 1 FOLDER is not a folder or the report could\n"
                       "not be written, 2 bad usage, 128 + signal when stopped, with nothing written\n"
                       "(130 Ctrl+C, 129 hang-up, 131 SIGQUIT, 143 SIGTERM)."));
    parser.addOptions({options.help, options.version, options.report, options.level, options.output});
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
    const bool report = parser.isSet(options.report);
    if (!report && (parser.isSet(options.level) || parser.isSet(options.output)))
        return usageError(QStringLiteral("--level and --output go with --report"));
    if (!report)
        return command;

    command.mode = CommandMode::Report;
    if (!command.hasFolder)
        return usageError(QStringLiteral("--report needs a FOLDER"));
    if (parser.isSet(options.level)) {
        bool whole = false;
        const QString text = parser.value(options.level);
        const int level = text.trimmed().toInt(&whole);
        if (!whole)
            return usageError(QStringLiteral("--level needs a whole number, not \"%1\"").arg(readable(text)));
        command.depthLimit = true;
        command.level = level;
    }
    if (parser.isSet(options.output)) {
        command.toFile = true;
        command.outputFile = rawBytes(parser.value(options.output));
        if (command.outputFile.empty())
            return usageError(QStringLiteral("--output needs a FILE name"));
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
