/*
 * Grants one request per interval; refused ones never postpone the next.
 */
#include "app/Ration.h"

bool Ration::takeIfDue() {
    const PacingClock::TimePoint now = clock_->now();
    if (takenAt_ && now - *takenAt_ < interval_)
        return false;
    takenAt_ = now;
    return true;
}
