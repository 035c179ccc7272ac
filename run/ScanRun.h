#pragma once
// One run over a folder tree, with no window: its rows, its figures, the stop
// request and the progress stars.
//
// How a run flows:
//   - a front end starts the run on a folder (the folder is opened once,
//     there) or on a folder of an export read before: either way the run
//     holds one source (scan/WalkSource.h) and walks it with a host of the
//     front end's own (ScanHost): the window's host paces the walk and runs
//     its events, the command line's shows a progress line and turns Ctrl+C
//     into a stop request;
//   - the front end's options (scan/WalkOptions.h), with what one walk adds
//     (level, depth limit), travel in one WalkRequest to the source;
//   - the source asks the host (still running?) and tells it (count line,
//     progress, let events run, sleep), and tells its listeners of every
//     folder and file: the run's rows and counts (scan/RowSink.h), and the
//     front end's own listener if it has one (an export being written);
//   - finish() completes the rows when the walk was not stopped, and end()
//     ends the run (the window writes its report in between, into the folder
//     that was walked: writeReportIntoFolder);
//   - the front ends read the figures and rows: the window shows them, and both
//     write the same report from them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SafeFileWrite.h"
#include "platform/ScanRoot.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "scan/ImportTree.h"
#include "scan/LargestFiles.h"
#include "scan/ResultTable.h"
#include "scan/RunFigures.h"
#include "scan/WalkRequest.h"
#include "scan/WalkSource.h"

class ExportSource;
class ScanHost;
class WalkListener;

class ScanRun {
public:
    // The allocation unit of the volume holding `path`; 2048 when it cannot tell.
    static std::int32_t clusterSize(std::string_view path);

    // Resets the run for `folder` (raw bytes): counts and byte total to zero,
    // rows cleared, Running set; the folder opened for the walk, and its
    // identity and allocation unit taken from that descriptor.
    void start(std::string_view folder);
    // Resets the run as start() does, for `folder` of an export read from
    // `file` (run/NcduImport.h) instead of a folder on disk: the walk then
    // goes through the tree in memory, in the export's order, and no disk is
    // read. The figures are the export's: bytes from its "asize", space on
    // disk from its "dsize".
    void startImport(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder, std::string_view file);
    // The run shows an export, not a folder on disk.
    bool showsImport() const { return import_ != nullptr; }
    const std::shared_ptr<const ImportTree>& importTree() const;
    const std::string& importFile() const { return importFile_; }
    ImportTree::Folder importFolder() const;
    // The folder of the export that row `row` names; kNoFolder when none.
    ImportTree::Folder importFolderOfRow(std::size_t row) const;

    // Walks the folder of the run from depth 0 as `request` asks; its sums
    // become the totals. `also`, when not null, is told of the walk too.
    void walk(ScanHost& host, const WalkRequest& request, WalkListener* also = nullptr);
    // One visit of `path` and everything below it, as the walk makes them.
    // False when the run was already stopped (nothing done). The run's own
    // folder at depth 0 is walked from its source: from the descriptor
    // start() opened, so it is the folder start() found whatever the path
    // leads to by now, or the export's folder. Any other path is a folder on
    // disk, opened by its path.
    bool scanFolder(ScanHost& host, std::string_view path, std::int32_t depth, const WalkRequest& request,
                    std::int32_t cluster, double& bytes, double& alloc);
    // Every later walk of the run's folder also keeps its `most` largest
    // files (scan/LargestFiles.h); 0, as at first, keeps none, and the walk
    // costs nothing more.
    void keepLargestFiles(std::size_t most) { largestWanted_ = most; }
    // The largest files of the last walk of the run's folder, biggest first:
    // of what it counted, when it was stopped. None before a walk, after a
    // new start, or when none are kept.
    std::vector<LargeFile> largestFiles() const;
    // The visit of the run's folder summed these: the tree's totals.
    void setTotals(double bytes, double alloc);
    // After the walk: when the run was not stopped, gives every row its share
    // of the total of the figure the rows show (as the walk of the run's own
    // folder asked) and its display texts, and returns true; the run is then
    // complete.
    bool finish();

    // The folder of row `row` is gone from the disk (moved to the trash):
    // the row and every row below it leave the table, telling `view`, and
    // its files the largest files; the rows above it and the run's figures
    // shrink by what it counted, and a complete run's shares are made anew
    // against the new total. No disk is read.
    void removeFolderRow(std::size_t row, RowsLeaving& view);
    // The row of the deepest listed folder that holds the file at `path`
    // (whose figures count it); rows().size() when none does.
    std::size_t rowHoldingFile(std::string_view path) const;
    // The file `path` of the folder of row `row` (or of a folder below it
    // that has no row) is gone: it leaves the largest files, and that row,
    // the rows above it and the run's figures shrink by its figures, and by
    // one file.
    void removeFileOfRow(std::size_t row, std::string_view path, std::uint64_t bytes, std::uint64_t alloc);

    // Asks the walk to stop at its next folder.
    void requestStop() { figures_.Running = false; }
    // Ends the run, complete or not; the figures and rows stay.
    void end() { figures_.Running = false; }
    bool running() const { return figures_.Running; }
    // finish() gave the rows their shares: the run was not stopped.
    bool complete() const { return complete_; }
    // The walk itself had to stop: no descriptor could be had at all.
    bool ranOutOfDescriptors() const { return ranOutOfDescriptors_; }

    const std::string& folder() const { return folder_; }
    std::int32_t cluster() const { return cluster_; }
    const RunFigures& figures() const { return figures_; }
    // The figure the rows show and sort by, as the walk of the run's folder asked.
    RowFigure rowsFigure() const { return rowsFigure_; }
    ResultTable& rows() { return rows_; }
    const ResultTable& rows() const { return rows_; }
    // The report's closing texts, made from the figures: its fixed texts,
    // the same in every language (for an export, its file in place of the
    // allocation unit). The window shows its own, in its language.
    ReportTrailer trailer() const;
    // The report written as `name` into the folder that was walked, a link
    // at the name refused: only while the run's path still leads to that
    // folder. A folder gone, moved away or replaced in the meantime, or one
    // that could not be opened for the walk, gets CannotCreate, and nothing is
    // written anywhere. An export was walked from memory, not from any
    // folder here: always CannotCreate.
    FileWriteResult writeReportIntoFolder(const std::string& name) const;

private:
    void begin(std::unique_ptr<WalkSource> source);
    void shrinkFigures(const RemovedFigures& removed);
    bool visit(ScanHost& host, std::string_view path, std::int32_t depth, const WalkRequest& request,
               std::int32_t cluster, WalkListener* also, double& bytes, double& alloc);
    bool walkSource(WalkSource& source, ScanHost& host, std::int32_t depth, const WalkRequest& request,
                    WalkListener* also, double& bytes, double& alloc);

    std::string folder_;
    platform::ScanRoot root_;  // the folder walked: open until the walk takes it
    std::int32_t cluster_ = 0;
    RunFigures figures_;
    ResultTable rows_;
    RowFigure rowsFigure_ = RowFigure::Bytes;  // what the rows show, from the walk of the run's folder
    bool ranOutOfDescriptors_ = false;
    std::size_t largestWanted_ = 0;
    std::optional<LargestFiles> largest_;   // of the last walk of the run's folder
    bool complete_ = false;                 // finish() gave the rows their shares
    std::unique_ptr<WalkSource> source_;    // what the run walks
    const ExportSource* import_ = nullptr;  // the source, when it is an export
    std::string importFile_;
    std::vector<ImportTree::Folder> importNodes_;  // the folder of each path in rows_
};
