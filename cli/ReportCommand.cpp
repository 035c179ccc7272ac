#include "cli/ReportCommand.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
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
#include "report/LargestFilesReport.h"
#include "report/NcduExport.h"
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
// order, sorting the rows from path order, so that rows the list's sort finds
// equal (the same kilobytes) stay in path order; the rows themselves stay put.
std::vector<std::uint32_t> rowOrder(ReportSort sort, const ResultTable& table) {
    std::vector<std::uint32_t> order = reportPathOrder(table);
    if (sort == ReportSort::Path)
        return order;
    // The list's first click on サイズ sorts biggest first; its second on 名前, A to Z.
    return sort == ReportSort::Size ? sortedOrder(table, SizeColumn, -1, order)
                                    : sortedOrder(table, NameColumn, +1, order);
}

int fileWriteStatus(const CommandLine& command, const FileWriteResult& result);

// Hands what `produce` makes, piece by piece, to standard output; false with
// the reason in `failure` when a piece could not be written.
template <class Produce>
bool produceToStandardOutput(const Produce& produce, std::string& failure) {
    return produce([&](std::string_view piece) {
        failure = platform::writeAll(StandardStream::Output, piece, platform::interrupted);
        return failure.empty();
    });
}

template <class Produce>
int writeOutput(const CommandLine& command, const Produce& produce);

int writeReport(const CommandLine& command, const ResultTable& table, const ReportTrailer& trailer) {
    const std::vector<std::uint32_t> order = rowOrder(command.sort, table);
    // Both formats are made in pieces, so that a report of long paths is never held whole.
    const auto produce = [&](const platform::PieceWriter& write) {
        switch (command.format) {
            case ReportFormat::Text:
                return writeReportText(table, trailer, order, write);
            case ReportFormat::Tsv:
                return writeReportTsv(table, order, write);
            case ReportFormat::Ncdu:
            case ReportFormat::Files:
                break;  // made from the walk, not from the rows (exportNcdu, reportOfLargestFiles)
        }
        return false;
    };
    return writeOutput(command, produce);
}

// What `produce` makes, to standard output or to -o FILE, with the status
// the outcome gives.
template <class Produce>
int writeOutput(const CommandLine& command, const Produce& produce) {
    if (!command.toFile) {
        std::string failure;
        const bool whole = produceToStandardOutput(produce, failure);
        if (whole)
            return kExitSuccess;
        if (platform::interrupted())
            return platform::interruptedStatus();
        say("cannot write the report to standard output: " + failure);
        return kExitFailure;
    }
    const FileWriteResult result =
        platform::replaceFileWith(command.outputFile, produce, platform::TargetLinks::Follow, platform::interrupted);
    return fileWriteStatus(command, result);
}

int fileWriteStatus(const CommandLine& command, const FileWriteResult& result) {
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

// `source`: the folder, or the export file, as the command line gave it.
int walkEndedEarly(const std::string& source) {
    say(source + ": the scan ended before the whole tree was read");
    return kExitFailure;
}

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// How a run begins: on a folder, or on an export read before.
using RunStart = std::function<void(ScanRun&)>;

// Walks the run `start` begins into ncdu's export, handed to `write` as it is made; true
// when the whole tree went out. `newFile`: the file the export goes to, which
// the walk may meet in the tree and leaves out. `walkEndedItself`: the walker
// gave up (no descriptors), not a stop request or a failed write.
bool walkIntoExport(const CommandLine& command, const RunStart& start, const platform::PieceWriter& write,
                    const platform::NewFileIdentity& newFile, bool& walkEndedItself) {
    NcduExport exporter(write, NcduHeader{"pelnaro", PELNARO_VERSION, secondsNow()});
    ScanRun run;
    // A write that failed stops the walk too: nothing more can be written.
    ReportHost host(run, platform::isTerminal(StandardStream::Error),
                    [&] { return platform::interrupted() || exporter.failed(); });
    start(run);
    WalkRequest request = walkRequest(command);
    if (newFile.named)
        request.ownOutput = FileKey{newFile.device, newFile.inode};
    // Rows are not wanted: the depth limit at 0 keeps the root's alone, so
    // memory does not grow with the tree.
    request.depthLimitOn = [] { return true; };
    run.walk(host, request, &exporter);
    host.clearProgress();
    const bool walkedWhole = run.running();
    run.end();
    walkEndedItself = !walkedWhole && !platform::interrupted() && !exporter.failed();
    return walkedWhole && exporter.complete();
}

// The ncdu export is written while the walk goes, each entry as it is met, so
// the tree is never held. To FILE it is written in full or not at all, as a
// report is; to standard output it streams a megabyte at a time, so a run
// stopped after its first megabyte leaves a text cut short there.
// `source`: the folder or the export file, for the messages.
int exportNcdu(const CommandLine& command, const RunStart& start, const std::string& source) {
    bool walkEndedItself = false;
    const auto produce = [&](const platform::PieceWriter& write, const platform::NewFileIdentity& newFile = {}) {
        return walkIntoExport(command, start, write, newFile, walkEndedItself);
    };
    if (command.toFile) {
        const FileWriteResult result = platform::replaceFileKnowingNewFile(
            command.outputFile, produce, platform::TargetLinks::Follow, platform::interrupted);
        if (result.outcome == FileWriteOutcome::WriteFailed && platform::interrupted())
            return platform::interruptedStatus();
        if (result.outcome == FileWriteOutcome::WriteFailed && walkEndedItself)
            return walkEndedEarly(source);
        return fileWriteStatus(command, result);
    }
    std::string failure;
    const bool whole = produceToStandardOutput(produce, failure);
    if (whole)
        return kExitSuccess;
    if (platform::interrupted())
        return platform::interruptedStatus();
    if (walkEndedItself)
        return walkEndedEarly(source);
    say("cannot write the report to standard output: " + failure);
    return kExitFailure;
}

// The start of the run the command asks for: on its folder, or on an export
// read before (walked in memory as a folder is on disk); `source` names it
// in messages. None, with its message said, when there is nothing to walk.
std::optional<RunStart> runStart(const CommandLine& command, std::string& source, int& status) {
    status = kExitFailure;
    if (command.hasImport) {
        source = command.importFile;
        // Named on the command line: a pipe is read as it comes, until a stop signal.
        const NcduImport read = readNcduExport(command.importFile, platform::InputOrigin::Named);
        if (read.stopped) {
            status = platform::interruptedStatus();
            return std::nullopt;
        }
        if (!read.tree) {
            say(importFailureMessage(command.importFile, read));
            return std::nullopt;
        }
        return [tree = read.tree, file = command.importFile](ScanRun& run) {
            run.startImport(tree, ImportTree::kRoot, file);
        };
    }
    source = command.folder;
    const std::string folder = platform::cleanFolderPath(command.folder);
    if (!platform::folderExists(folder)) {
        say(command.folder + ": not a folder");
        return std::nullopt;
    }
    return [folder](ScanRun& run) { run.start(folder); };
}

int reportOfRows(const CommandLine& command, const RunStart& start, const std::string& source);
int reportOfLargestFiles(const CommandLine& command, const RunStart& start, const std::string& source);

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
    std::string source;
    int refused = kExitFailure;
    const std::optional<RunStart> start = runStart(command, source, refused);
    if (!start)
        return refused;
    switch (command.format) {
        case ReportFormat::Ncdu:
            return exportNcdu(command, *start, source);
        case ReportFormat::Text:
        case ReportFormat::Tsv:
            return reportOfRows(command, *start, source);
        case ReportFormat::Files:
            return reportOfLargestFiles(command, *start, source);
    }
    return kExitFailure;
}

// The report made from the finished rows of the run `start` begins.
int reportOfRows(const CommandLine& command, const RunStart& start, const std::string& source) {
    ScanRun run;
    ReportHost host(run, platform::isTerminal(StandardStream::Error), platform::interrupted);
    start(run);
    run.walk(host, walkRequest(command));
    host.clearProgress();
    const bool complete = run.finish();
    run.end();
    // An aborted run is never written; a write tells its own outcome.
    if (platform::interrupted())
        return platform::interruptedStatus();
    if (!complete)  // the walker ended the run itself
        return walkEndedEarly(source);
    return writeReport(command, run.rows(), run.trailer());
}

// The largest files of the run `start` begins, kept during its walk. Rows
// are not wanted: the depth limit at 0 keeps the root's alone, so memory is
// the kept files' whatever the tree.
int reportOfLargestFiles(const CommandLine& command, const RunStart& start, const std::string& source) {
    ScanRun run;
    ReportHost host(run, platform::isTerminal(StandardStream::Error), platform::interrupted);
    start(run);
    run.keepLargestFiles(static_cast<std::size_t>(command.topFiles));
    WalkRequest request = walkRequest(command);
    request.level = 0;
    request.depthLimitOn = [] { return true; };
    run.walk(host, request);
    host.clearProgress();
    const bool complete = run.finish();
    run.end();
    if (platform::interrupted())
        return platform::interruptedStatus();
    if (!complete)
        return walkEndedEarly(source);
    const std::vector<LargeFile> files = run.largestFiles();
    return writeOutput(command, [&](const platform::PieceWriter& write) { return writeLargestFiles(files, write); });
}

}  // namespace

WalkRequest walkRequest(const CommandLine& command) {
    return WalkRequest{.options = command.walkOptions,
                       .level = command.level,
                       .depthLimitOn = [on = command.depthLimit] { return on; }};
}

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

int outOfMemory() {
    platform::writeAll(StandardStream::Error, "pelnaro: out of memory\n");
    return kExitFailure;
}

int noDisplayForWindow(const std::string& reason) {
    say("no display to open the window on (" + reason + "); use --report FOLDER to write the report without a window");
    return kExitFailure;
}

int tooFewDescriptorsForWindow(long limit, int needed) {
    say("too few open files allowed to open the window (ulimit -n " + std::to_string(limit) + ", it needs at least " +
        std::to_string(needed) + "); raise the limit, or use --report FOLDER to write the report without a window");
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
