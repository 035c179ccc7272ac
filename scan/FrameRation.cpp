/*
 * Rations drawings by the clock; a refusal leaves drawnAt_ as it was.
 */
#include "scan/FrameRation.h"

bool FrameRation::drawIfDue() {
    const PacingClock::TimePoint now = clock_->now();
    if (drawnAt_ && now - *drawnAt_ < kFrame)
        return false;
    drawnAt_ = now;
    return true;
}
