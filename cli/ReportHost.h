#pragma once
// The command line's host for a run: no pacing and no events to run; the
// counts so far on one line of the terminal, and Ctrl+C as a stop request.

#include <chrono>
#include <cstdint>
#include <functional>

#include "scan/ScanHost.h"

class ScanRun;

class ReportHost : public ScanHost {
public:
    // `showProgress`: write the progress line to standard error (a terminal).
    // `stopRequested` is asked at every folder (the command line: Ctrl+C).
    ReportHost(ScanRun& run, bool showProgress, std::function<bool()> stopRequested);
    // The progress line goes also when the run ends by an exception (memory
    // ran out), so the message after it starts on a line of its own.
    ~ReportHost() override { clearProgress(); }
    ReportHost(const ReportHost&) = delete;
    ReportHost& operator=(const ReportHost&) = delete;

    // Takes the progress line away before anything else is written.
    void clearProgress();

    bool isRunning() override;
    void showCountLine(std::int32_t folders, std::int32_t files) override;
    void showProgress(std::int32_t) override {}
    void letEventsRun() override {}
    void sleepMs(int) override {}

private:
    ScanRun& run_;
    bool progressShown_;
    std::function<bool()> stopRequested_;
    bool progressWritten_ = false;
    std::chrono::steady_clock::time_point lastProgress_{};
};
