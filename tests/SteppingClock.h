#pragma once
// A clock on which every look costs one pump interval and a sleep passes at
// once: the window's events then run at every refresh point, as they do where
// folders are slow to read, and a test can act in each of those pumps.

#include "app/PacingRule.h"
#include "app/Ration.h"

class SteppingClock : public PacingClock {
public:
    TimePoint now() override { return now_ += kPumpInterval; }
    void sleepMs(int milliseconds) override { now_ += std::chrono::milliseconds(milliseconds); }

private:
    TimePoint now_{};
};
