#pragma once
// At most one of something per interval. The window uses two:
//
// - The count line and the progress stars are drawn at most once a screen
//   frame (kDrawInterval). The walker hands them over at every refresh point,
//   which on a fast disk comes well over a thousand times a second, and
//   drawing a line of text costs more than reading ten folders. Where refresh
//   points are a frame or more apart (a slow disk, a network share), every
//   one of them is drawn.
// - Rows reach the list at most every kRowsInterval: each batch makes the
//   list lay out its rows anew.
// - The window's events run at most once per kPumpInterval at the refresh
//   points: a pump costs little on an idle machine, but on a shared one each
//   costs as much as reading several folders. The walker asks besides, at
//   every folder and every few files, whether kLongestWithoutEvents has
//   passed since the last pump (overdue); then they run wherever the walk
//   is, down a chain or in a long listing, where no refresh point comes.
//
// It keeps time on the pacing's clock, so it is tested over a fake one.

#include <optional>

#include "app/PacingRule.h"

inline constexpr std::chrono::milliseconds kDrawInterval{16};
inline constexpr std::chrono::milliseconds kRowsInterval{250};
inline constexpr std::chrono::milliseconds kPumpInterval{5};
inline constexpr std::chrono::milliseconds kLongestWithoutEvents{50};

class Ration {
public:
    explicit Ration(std::chrono::milliseconds interval, PacingClock& clock = PacingClock::real())
        : interval_(interval), clock_(&clock) {}

    void setClock(PacingClock& clock) { clock_ = &clock; }

    // A run begins: its first one is due at once.
    void start() {
        takenAt_.reset();
        startedAt_ = clock_->now();
    }
    // Whether one is due now: true once the interval has passed since the
    // last one, which it then counts as taken now.
    bool takeIfDue();
    // One taken now whatever the ration says (a run's end).
    void noteTaken() { takenAt_ = clock_->now(); }
    // Whether `longest` has passed since the last one taken, or since the
    // run began when none was.
    bool overdue(std::chrono::milliseconds longest) const {
        return clock_->now() - takenAt_.value_or(startedAt_) >= longest;
    }

private:
    std::chrono::milliseconds interval_;
    PacingClock* clock_;
    std::optional<PacingClock::TimePoint> takenAt_;
    PacingClock::TimePoint startedAt_{};
};
