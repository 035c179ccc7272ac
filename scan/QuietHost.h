#pragma once
// A host for a walk nobody watches (the benchmark's, a test's): it shows
// nothing, runs no events and sleeps not. It stops the walk only when the
// run's figures, if given, say the run is off.

#include <cstdint>

#include "scan/RunFigures.h"
#include "scan/ScanHost.h"

class QuietHost : public ScanHost {
public:
    explicit QuietHost(const RunFigures* figures = nullptr) : figures_(figures) {}
    bool isRunning() override { return !figures_ || figures_->Running; }
    void showCountLine(std::int32_t, std::int32_t) override {}
    void showProgress(std::int32_t) override {}
    void letEventsRun() override {}
    void sleepMs(int) override {}

private:
    const RunFigures* figures_;
};
