#pragma once
// What the walker asks of the window it works for. The window implements it;
// tests and the benchmark implement it their own way.

#include <cstdint>

class ScanHost {
public:
    virtual ~ScanHost() = default;

    // Is the run still on? Cleared by abort and exit.
    virtual bool isRunning() = 0;
    // Show the count line for these counts.
    virtual void showCountLine(std::int32_t folders, std::int32_t files) = 0;
    // Show the progress text with this many stars.
    virtual void showProgress(std::int32_t stars) = 0;
    // Let the events already queued run, then return.
    virtual void letEventsRun() = 0;
    // Called before each descriptor the walk opens. A host whose events need
    // descriptors of their own (the toolkit's threads, files, dialogs) takes
    // them here, so the walk never takes their places, and gives them back
    // just before its events run.
    virtual void holdDescriptorsForEvents() {}
    // Asked at every folder met and every few files: true when events have
    // waited as long as they may, refresh point or not (the walker then lets
    // them run). A host that runs no events need not answer.
    virtual bool eventsOverdue() { return false; }
    // Sleep, so that a long scan does not monopolise the machine.
    virtual void sleepMs(int milliseconds) = 0;
};
