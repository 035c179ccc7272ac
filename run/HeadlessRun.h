#pragma once
// A run over a folder without a window: the window's walk, finishing of rows
// and report text, with no pacing (nothing to keep responsive).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct HeadlessRunOptions {
    bool depthLimit = false;  // list only the folders down to `level`
    std::int32_t level = 0;
    // Asked at every folder; true stops the run, which then writes nothing.
    std::function<bool()> stopRequested;
    // Called at the walker's refresh points with the counts so far.
    std::function<void(std::int32_t folders, std::int32_t files)> progress;
};

class ResultTable;
struct ReportTrailer;

// Gets the finished table of a complete run and its trailer, to write them.
using FinishedRun = std::function<void(const ResultTable& table, const ReportTrailer& trailer)>;

// Runs over `folder` (raw bytes) as the window does, without pacing. When the
// run is complete, hands its finished table and trailer to `finished` and
// returns true; false when it was stopped or the walker ended it as aborted.
bool headlessRun(const std::string& folder, const HeadlessRunOptions& options, const FinishedRun& finished);

// The report of a complete run over `folder`, byte for byte what the window
// writes for the same tree; nothing when the run did not complete.
std::optional<std::string> headlessReport(const std::string& folder, const HeadlessRunOptions& options);
