/*
 * Measures whole runs in the real window against the report process on the same folders and prints
 * one Markdown table with a column a folder. For each folder, uncounted runs warm the caches, then
 * window and report runs alternate, and last come four runs with an abort click part of the way
 * through. The window's times come from the clock around executeFolder and from the pacing meter
 * of the form's scan host, read right after a run and before the next one. The figures gather in
 * one Series a folder, and printing starts only when all folders are measured, since each table
 * row runs across them.
 */
#include "WindowRun.h"
#include "Median.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/ShownSummary.h"
#include "app/TquorlForm.h"
#include "platform/testkit/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// max_element gives the end iterator for an empty list, which must not be read, so that case is 0.
double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Where no click stopped a walk: each came after the walk's end.
const char kNoneStopped[] = "none stopped";

// One window run's figures, in seconds.
struct WindowFigures {
    double total = 0, walking = 0, sleeps = 0, pumps = 0, publishing = 0, refreshes = 0, end = 0;
    // Single worst stretches, not sums; the table shows the largest of them over the rounds, where
    // the sums above get a median.
    double gap = 0, walkGap = 0, longestPump = 0, longestPublish = 0;
    long sleepCount = 0, pumpCount = 0, publishCount = 0;
};

// The figures of one folder, every round kept.
struct Series {
    std::string folder;
    std::int32_t folders = 0, files = 0;
    // These lists grow together in add(), one entry a counted window run, except report, which
    // measureFolder fills from the report processes.
    std::vector<double> report, total, walking, sleeps, pumps, publishing, refreshes, end, gap, walkGap, longestPump,
        longestPublish;
    // Kept as doubles, so that the same median serves for counts and times.
    std::vector<double> sleepCount, pumpCount, publishCount;
    // One entry for each click that stopped a run, not one a round. The three lists of a kind are
    // filled together, so they are empty together.
    std::vector<double> abortToHandler, abortToWalkEnd, abortToReturn;  // button
    std::vector<double> escToHandler, escToWalkEnd, escToReturn;        // Esc
    // Set by a report process that failed, or by a click that was handled during the walk and did
    // not stop it. It adds FAILED to the row of the ratio and hides no figures.
    bool failed = false;

    void add(const WindowFigures& run) {
        total.push_back(run.total);
        walking.push_back(run.walking);
        sleeps.push_back(run.sleeps);
        pumps.push_back(run.pumps);
        publishing.push_back(run.publishing);
        refreshes.push_back(run.refreshes);
        end.push_back(run.end);
        gap.push_back(run.gap);
        walkGap.push_back(run.walkGap);
        longestPump.push_back(run.longestPump);
        longestPublish.push_back(run.longestPublish);
        sleepCount.push_back(static_cast<double>(run.sleepCount));
        pumpCount.push_back(static_cast<double>(run.pumpCount));
        publishCount.push_back(static_cast<double>(run.publishCount));
    }
};

// A run as 実行 starts it (the abort button enabled, Esc bound to it).
WindowFigures windowRun(TquorlForm& form, const std::string& folder) {
    const Clock::time_point start = Clock::now();
    form.executeFolder(folder);
    const Clock::time_point returned = Clock::now();
    const PacingMeter& pacing = form.scanHost().meter();
    WindowFigures figures;
    figures.total = seconds(returned - start);
    // The walk's pacing is taken out, leaving the walking itself: a walk of 2.0 s with 0.3 s of
    // pacing counts as 1.7 s.
    figures.walking = pacing.walkSeconds() - pacing.walkPacingSeconds;
    figures.sleeps = pacing.sleepSeconds;
    figures.pumps = pacing.pumpSeconds;
    figures.publishing = pacing.publishSeconds;
    figures.refreshes = pacing.refreshSeconds;
    // What the call still did after the walk was over, up to its return.
    figures.end = seconds(returned - pacing.walkEnded);
    figures.gap = pacing.longestGapSeconds;
    figures.walkGap = pacing.longestWalkGapSeconds;
    figures.longestPump = pacing.longestPumpSeconds;
    figures.longestPublish = pacing.longestPublishSeconds;
    figures.sleepCount = pacing.sleeps;
    figures.pumpCount = pacing.pumps;
    figures.publishCount = pacing.publishes;
    return figures;
}

// Sets `failed` when the process did not start or ended with another status than 0, and never
// clears it. The time is returned in either case.
double reportRun(const std::string& folder, bool& failed) {
    const platform::ChildRun run = platform::runQuietly({PELNARO_BINARY, "--report", folder});
    failed = failed || !run.started || run.status != 0;
    return run.seconds;
}

// A run aborted `after` its start, by the abort button or by Esc, as a user's
// click would: the click waits in the event queue for the walk's next pump.
// Records the time from the click to its handler, to the walk's end and to
// the run's return.
void abortedRun(TquorlForm& form, const std::string& folder, double after, bool byEscape, Series& series) {
    // The timer takes whole milliseconds, so the delay is rounded: 0.2504 s becomes 250 ms.
    const auto delay = std::chrono::milliseconds(std::llround(after * 1000));
    // The zero time point means that no click has been handled.
    Clock::time_point handled{};
    // The time the click is due, fixed before the run starts. Measuring from here and not from the
    // timer's firing makes the wait for the next event pump part of the delay.
    const Clock::time_point clicked = Clock::now() + delay;
    QTimer::singleShot(delay, Qt::PreciseTimer, &form, [&] {
        if (byEscape)
            QTest::keyClick(form.ListView1, Qt::Key_Escape);
        else
            form.btnAbort->click();
        // Taken when the click has returned, so the handler's own work is within the time.
        handled = Clock::now();
    });
    form.executeFolder(folder);
    const Clock::time_point returned = Clock::now();
    // An abort while the walk unwinds (every folder begun) stops it too.
    const bool stopped = form.statusPanelText(1) == shownAbortedStatusText();
    // No times are recorded for a run that was not stopped. If the click was handled at 1.0 s and
    // the walk ended at 1.4 s, the abort did not work and the series is marked failed; if the walk
    // had ended at 0.9 s, there was nothing left to stop.
    if (!stopped) {
        // Clicked after the walk (nothing to stop), or a click that failed.
        series.failed =
            series.failed || (handled != Clock::time_point{} && form.scanHost().meter().walkEnded > handled);
        return;
    }
    // A moment before the due time counts as 0, not as a negative delay.
    const auto since = [&](Clock::time_point at) { return std::max(0.0, seconds(at - clicked)); };
    (byEscape ? series.escToHandler : series.abortToHandler).push_back(since(handled));
    (byEscape ? series.escToWalkEnd : series.abortToWalkEnd).push_back(since(form.scanHost().meter().walkEnded));
    (byEscape ? series.escToReturn : series.abortToReturn).push_back(since(returned));
}

Series measureFolder(TquorlForm& form, const std::string& folder, int rounds) {
    Series series;
    series.folder = folder;
    reportRun(folder, series.failed);  // warm the caches
    windowRun(form, folder);
    // Read after a run that was left to finish, before the aborted runs below, whose counts could
    // be partial.
    series.folders = form.run().figures().FolderCount;
    series.files = form.run().figures().FileCount;
    for (int round = 0; round < rounds; ++round) {
        // Even rounds run the window first and odd ones the report, so that neither always has the
        // same place after the other.
        if (round % 2 == 0) {
            series.add(windowRun(form, folder));
            series.report.push_back(reportRun(folder, series.failed));
        } else {
            series.report.push_back(reportRun(folder, series.failed));
            series.add(windowRun(form, folder));
        }
    }
    // Clicks at a fifth, two, three and four fifths of the run, button and Esc
    // in turn.
    const double run = median(series.total);
    // For a median run of 2.0 s the button is clicked at 0.4 s and 1.2 s, and Esc is pressed at
    // 0.8 s and 1.6 s.
    for (int fifth = 1; fifth <= 4; ++fifth)
        abortedRun(form, folder, run * fifth / 5, fifth % 2 == 0, series);
    return series;
}

// Calls `cell` once for each folder, in the order of the heading's columns.
void printRow(const char* label, const std::vector<Series>& all,
              const std::function<std::string(const Series&)>& cell) {
    std::printf("| %s |", label);
    for (const Series& series : all)
        std::printf(" %s |", cell(series).c_str());
    std::printf("\n");
}

// Takes seconds: 0.0123 gives "12.3 ms".
std::string ms(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms", value * 1000);
    return text;
}

std::string msWithCount(double value, double count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f)", value * 1000, count);
    return text;
}

}  // namespace

void windowRunCommand(int rounds, const std::vector<std::string>& folders, const std::string& condition) {
    // One form serves all the folders. It is shown, made active and its list given the focus
    // before any run, because the Esc presses go to that list; processEvents lets the showing
    // finish outside the first measured time.
    TquorlForm form;
    form.show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.ListView1->setFocus();
    QApplication::processEvents();
    std::vector<Series> all;
    for (const std::string& folder : folders)
        all.push_back(measureFolder(form, folder, rounds));

    std::printf(
        "### A whole run in the window against `pelnaro --report` (offscreen, warm cache, %s, median of %d "
        "alternating runs)\n\n",
        condition.c_str(), rounds);
    std::printf(
        "The window's parts: walking (the walk less its pacing), the sleeps, the event pumps, the rows handed to "
        "the list, the count line and stars, and the run's end (from the walk's end: rows finished, summary lines, "
        "the last pumps and sleep). The longest stretch without events (from the end of one event pump to the start of "
        "the next), the longest pump and the longest batch of rows are the largest of the runs. Abort: clicks "
        "at 1/5 to 4/5 of the run; the largest time from the click to its handler, to the walk's end and to the "
        "run's return.\n\n");
    std::printf("| |");
    for (const Series& series : all)
        std::printf(" %s |", series.folder.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < all.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    printRow("folders, files", all,
             [](const Series& s) { return std::to_string(s.folders) + ", " + std::to_string(s.files); });
    printRow("`pelnaro --report` (process)", all, [](const Series& s) { return ms(median(s.report)); });
    printRow("window run (RunScan)", all, [](const Series& s) { return ms(median(s.total)); });
    printRow("window / report", all, [](const Series& s) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f%s", median(s.total) / median(s.report), s.failed ? " FAILED" : "");
        return std::string(text);
    });
    printRow("walking", all, [](const Series& s) { return ms(median(s.walking)); });
    // The median time and the median count are taken separately, so the pair need not come from
    // the same round.
    printRow("sleeps (count)", all,
             [](const Series& s) { return msWithCount(median(s.sleeps), median(s.sleepCount)); });
    printRow("event pumps (count)", all,
             [](const Series& s) { return msWithCount(median(s.pumps), median(s.pumpCount)); });
    printRow("rows to the list (batches)", all,
             [](const Series& s) { return msWithCount(median(s.publishing), median(s.publishCount)); });
    printRow("count line and stars", all, [](const Series& s) { return ms(median(s.refreshes)); });
    printRow("the run's end", all, [](const Series& s) { return ms(median(s.end)); });
    // The largest and not the median: a single long stretch is what a user would feel, and a
    // median would hide it.
    printRow("longest stretch without events: in the walk / in the whole run", all,
             [](const Series& s) { return ms(largest(s.walkGap)) + " / " + ms(largest(s.gap)); });
    printRow("longest event pump / batch of rows", all,
             [](const Series& s) { return ms(largest(s.longestPump)) + " / " + ms(largest(s.longestPublish)); });
    printRow("abort button: to handler / walk's end / return", all, [](const Series& s) {
        // Checking one list is enough, as the three are filled together. The three largest times
        // are found separately and may belong to different clicks.
        if (s.abortToHandler.empty())
            return std::string(kNoneStopped);
        return ms(largest(s.abortToHandler)) + " / " + ms(largest(s.abortToWalkEnd)) + " / " +
               ms(largest(s.abortToReturn));
    });
    printRow("Esc: to handler / walk's end / return", all, [](const Series& s) {
        if (s.escToHandler.empty())
            return std::string(kNoneStopped);
        return ms(largest(s.escToHandler)) + " / " + ms(largest(s.escToWalkEnd)) + " / " + ms(largest(s.escToReturn));
    });
    std::printf("\n");
}
