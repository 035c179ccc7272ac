#pragma once
// How often the window draws the texts a walk keeps changing: the count line
// and the progress stars. The walker hands them over at every refresh point,
// which on a fast disk comes well over a thousand times a second, while a
// screen shows a new frame only every 16 ms or so, and drawing a line of text
// costs more than reading ten folders. So what changed is drawn once a frame
// has passed since the last drawing; where refresh points are a frame or
// more apart (a slow disk, a network share), every one of them is drawn.
//
// It keeps time on the pacing's clock, so it is tested over a fake one.

#include <optional>

#include "scan/PacingRule.h"

class FrameRation {
public:
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit FrameRation(PacingClock& clock = PacingClock::real()) : clock_(&clock) {}

    void setClock(PacingClock& clock) { clock_ = &clock; }

    // A run begins: its first change is drawn at once.
    void start() { drawnAt_.reset(); }
    // Whether a change may be drawn now: true once a frame has passed since
    // the last drawing, which it then counts as made now.
    bool drawIfDue();
    // A drawing made now whatever the ration says (the walk's end).
    void noteDrawn() { drawnAt_ = clock_->now(); }

private:
    PacingClock* clock_;
    std::optional<PacingClock::TimePoint> drawnAt_;
};
