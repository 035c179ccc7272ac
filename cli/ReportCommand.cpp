#include "cli/ReportCommand.h"

#include <string>
#include <system_error>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ReportHost.h"
#include "platform/FolderBrowse.h"
#include "platform/FolderListing.h"
#include "platform/Interrupt.h"
#include "platform/LocaleSeparators.h"
#include "platform/OpenFileLimit.h"
#include "platform/PathClean.h"
#include "platform/SafeFileWrite.h"
#include "platform/StandardStreams.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "report/TsvReport.h"
#include "run/ColumnOrder.h"
#include "run/NcduImport.h"
#include "run/ScanRun.h"
#include "scan/NumberText.h"
#include "scan/PathEscape.h"

namespace {

using platform::StandardStream;

// The message escaped as the report escapes paths: a name or an option's
// value with a control character can neither add a line nor send a terminal
// sequence.
void say(const std::string& line) {
    std::string message = "pelnaro: ";
    appendEscaped(message, line);
    message += '\n';
    platform::writeAll(StandardStream::Error, message);
}

void say(const QString& line) {
    say(line.toStdString());
}

int usageError(const CommandLine& command) {
    say(command.error);
    const QString usage = usageText();
    platform::writeAll(StandardStream::Error, usage.left(usage.indexOf(QLatin1Char('\n')) + 1).toStdString() +
                                                  "Run 'pelnaro --help' for the options.\n");
    return kExitUsage;
}

// The order of the rows for --sort. Size and name reuse the list's column
// order; the table is put in path order first, so that rows the list's sort
// finds equal (the same kilobytes) stay in path order.
std::vector<std::uint32_t> rowOrder(ReportSort sort, ResultTable& table) {
    std::vector<std::uint32_t> order = reportPathOrder(table);
    if (sort == ReportSort::Path)
        return order;
    table.reorder(order);
    // The list's first click on サイズ sorts biggest first; its second on 名前, A to Z.
    return sort == ReportSort::Size ? sortedOrder(table, SizeColumn, -1) : sortedOrder(table, NameColumn, +1);
}

int writeReport(const CommandLine& command, ResultTable& table, const ReportTrailer& trailer) {
    const std::vector<std::uint32_t> order = rowOrder(command.sort, table);
    // Both formats are made in pieces, so that a report of long paths is never held whole.
    const auto produce = [&](const platform::PieceWriter& write) {
        return command.format == ReportFormat::Tsv ? writeReportTsv(table, order, write)
                                                   : writeReportText(table, trailer, order, write);
    };
    if (!command.toFile) {
        std::string failure;
        const bool whole = produce([&](std::string_view piece) {
            failure = platform::writeAll(StandardStream::Output, piece, platform::interrupted);
            return failure.empty();
        });
        if (whole)
            return kExitSuccess;
        if (platform::interrupted())
            return platform::interruptedStatus();
        say("cannot write the report to standard output: " + failure);
        return kExitFailure;
    }
    const FileWriteResult result =
        platform::replaceFileWith(command.outputFile, produce, platform::TargetLinks::Follow, platform::interrupted);
    switch (result.outcome) {
        case FileWriteOutcome::Written:
            return kExitSuccess;  // a stop that came once the report was in place changes nothing
        case FileWriteOutcome::Stopped:
            return platform::interruptedStatus();
        case FileWriteOutcome::CannotCreate:
            say("cannot create " + command.outputFile + ": " + result.reason());
            return kExitFailure;
        case FileWriteOutcome::WriteFailed:
            say("cannot write " + command.outputFile + ": " + result.reason());
            return kExitFailure;
    }
    return kExitFailure;
}

// Help and version: a closed standard output is a failure told, as a report's.
int printToOutput(const std::string& text) {
    platform::ignoreBrokenPipe();
    const std::string failure = platform::writeAll(StandardStream::Output, text);
    if (failure.empty())
        return kExitSuccess;
    say("cannot write to standard output: " + failure);
    return kExitFailure;
}

// The walk's options from the command line.
WalkRequest walkRequest(const CommandLine& command) {
    return WalkRequest{.level = command.level,
                       .depthLimitOn = [on = command.depthLimit] { return on; },
                       .oneFileSystem = command.oneFileSystem};
}

// The report of an export read before, walked in memory as a folder is on disk.
int importReport(const CommandLine& command) {
    const NcduImport read = readNcduExport(command.importFile);
    if (!read.tree) {
        say(importFailureMessage(command.importFile, read));
        return kExitFailure;
    }
    ScanRun run;
    ReportHost host(run, platform::isTerminal(StandardStream::Error), platform::interrupted);
    run.startImport(read.tree, ImportTree::kRoot, command.importFile);
    run.walk(host, walkRequest(command));
    host.clearProgress();
    const bool complete = run.finish();
    run.end();
    if (platform::interrupted())
        return platform::interruptedStatus();
    if (!complete) {
        say(command.importFile + ": the export's walk ended early");
        return kExitFailure;
    }
    return writeReport(command, run.rows(), run.trailer());
}

int reportCommand(const CommandLine& command) {
    // Refused before the walk: the report could go nowhere.
    if (!command.toFile && platform::standardOutputClosed()) {
        say("cannot write the report to standard output: " +
            std::make_error_code(std::errc::bad_file_descriptor).message());
        return kExitFailure;
    }
    platform::ignoreBrokenPipe();
    platform::ignoreFileSizeSignal();  // beyond the file size limit a write fails with its reason
    platform::catchInterrupt();
    setNumberSeparators(platform::userNumberSeparators());
    platform::raiseOpenFileLimit();
    if (command.hasImport)
        return importReport(command);
    const std::string folder = platform::cleanFolderPath(command.folder);
    if (!platform::folderExists(folder)) {
        say(command.folder + ": not a folder");
        return kExitFailure;
    }
    ScanRun run;
    ReportHost host(run, platform::isTerminal(StandardStream::Error), platform::interrupted);
    run.start(folder);
    run.walk(host, walkRequest(command));
    host.clearProgress();
    const bool complete = run.finish();
    run.end();
    // An aborted run is never written; a write tells its own outcome.
    if (platform::interrupted())
        return platform::interruptedStatus();
    if (!complete) {  // the walker ended the run itself
        say(command.folder + ": the scan ended before the whole tree was read");
        return kExitFailure;
    }
    return writeReport(command, run.rows(), run.trailer());
}

}  // namespace

int runWithoutWindow(const CommandLine& command) {
    switch (command.mode) {
        case CommandMode::Help:
            return printToOutput(usageText().toStdString());
        case CommandMode::Version:
            return printToOutput(versionText().toStdString() + "\n");
        case CommandMode::UsageError:
            return usageError(command);
        case CommandMode::Report:
            return reportCommand(command);
        case CommandMode::Window:
            break;
    }
    return kExitFailure;
}

int noDisplayForWindow(const std::string& reason) {
    say("no display to open the window on (" + reason + "); use --report FOLDER to write the report without a window");
    return kExitFailure;
}

std::string importFailureMessage(const std::string& file, const NcduImport& read) {
    return read.unreadable ? "cannot read " + file + ": " + read.reason
                           : file + ": not a valid ncdu export: " + read.reason;
}

int refuseImport(const std::string& file, const NcduImport& read) {
    say(importFailureMessage(file, read));
    return kExitFailure;
}

int refuseNotAFolder(const std::string& folder) {
    say(folder + ": not a folder");
    return kExitFailure;
}
