#pragma once
// A host that runs no events and never stops the walk: the benchmark's
// walks measure the walk alone.

#include <cstdint>

#include "scan/ScanHost.h"

class QuietHost : public ScanHost {
public:
    bool isRunning() override { return true; }
    void showCountLine(std::int32_t, std::int32_t) override {}
    void showProgress(std::int32_t) override {}
    void letEventsRun() override {}
    void sleepMs(int) override {}
};
