#pragma once
// The window's host for a walk (ScanHost): it paces the walk for the window
// and keeps the meter of what that costs.
//
// - The walk sleeps at its refresh points only when the pacing rule says it
//   has walked long enough (app/PacingRule.h), and once more as the walk ends.
// - The count line and stars the walker hands over are drawn at most once a
//   frame, and rows reach the list at most every 250 ms (app/Ration.h); both
//   at once when the walk ends.
// - At the refresh points the window's pending events run, at most once per
//   kPumpInterval, so its controls answer during a scan; and wherever the
//   walk is once kLongestWithoutEvents has passed without them (Ration.h).
// - The meter (app/PacingMeter.h) times all of it; the benchmark reads it.
// - Before each of the walk's opens it holds back the descriptors the events
//   may need (app/EventDescriptors.h), and gives them back at each pump.
//
// It reaches the window only through Window: drawing the two live texts,
// handing rows to the list, running the pending events.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/PacingMeter.h"
#include "app/PacingRule.h"
#include "app/Ration.h"
#include "platform/OpenFileLimit.h"
#include "scan/ScanHost.h"
#include "scan/WalkRequest.h"

class ScanRun;

class WindowScanHost : public ScanHost {
public:
    // What the host asks of the window.
    class Window {
    public:
        virtual void drawCountLine(std::int32_t folders, std::int32_t files) = 0;
        virtual void drawProgress(std::int32_t stars) = 0;
        // Hands the rows added or completed since the last time to the list.
        virtual void publishRows() = 0;
        // Runs the events already queued, then returns.
        virtual void runPendingEvents() = 0;

    protected:
        ~Window() = default;
    };

    WindowScanHost(ScanRun& run, Window& window);

    // Replaces the clock and the sleep of the pacing and both rations (tests);
    // the object given stays in use.
    void setClock(PacingClock& clock);
    // What pacing cost in the last run (measured from its start).
    const PacingMeter& meter() const { return meter_; }

    // A run begins: the meter, the pacing and the rations start afresh.
    void beginRun();
    // A visit of `path` and all below it for the window's run; the meter
    // times it as the walk. False when the run was already stopped.
    bool scanFolder(std::string_view path, std::int32_t depth, const WalkRequest& request, std::int32_t cluster,
                    double& bytes, double& alloc);
    // The walk has returned: its last counts are drawn and its rows handed
    // over at once, the events run, and the sleep after the walk is taken.
    void endWalk();
    // Runs the window's pending events now, whatever the ration says (the
    // window's own pumps during a run).
    void runEventsNow();
    // Hands every row changed since the last batch to the list now.
    void publishRowsNow() { publishRows(true); }
    // The run has ended, its texts are shown.
    void endRun() { inRun_ = false; }
    // Between beginRun and endRun: a walk may still be on the stack even
    // once the run is stopped.
    bool inRun() const { return inRun_; }

    // ScanHost.
    bool isRunning() override;
    void showCountLine(std::int32_t folders, std::int32_t files) override;
    void showProgress(std::int32_t stars) override;
    void letEventsRun() override;
    bool eventsOverdue() override;
    void sleepMs(int milliseconds) override;
    void holdDescriptorsForEvents() override { eventDescriptors_.take(); }

private:
    void drawLiveTexts(bool now);
    void publishRows(bool now);

    ScanRun& run_;
    Window& window_;
    PacingMeter meter_;
    PacingRule pacingRule_;
    Ration drawRation_{kDrawInterval};
    Ration rowsRation_{kRowsInterval};
    Ration pumpRation_{kPumpInterval};
    platform::DescriptorReserve eventDescriptors_;
    // The count line and stars handed over since they were last drawn.
    std::optional<std::array<std::int32_t, 2>> pendingCounts_;  // folders, files
    std::optional<std::int32_t> pendingStars_;
    bool inRun_ = false;
};
