/*
 * Times three ways of sizing the same folder from a cold page cache: the report program, du, and a
 * run in the application's window. The runs for a folder collect in one series of seconds, and the
 * table is printed only after the last folder is done, so a cache drop that fails midway leaves no
 * partial table on standard output. The two programs run as child processes, while the window run
 * happens inside this process on one shared form.
 */
#include "ColdRuns.h"
#include "Median.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/TquorlForm.h"
#include "platform/testkit/ChildProcess.h"
#include "platform/testkit/PageCache.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each vector gains one time in seconds per round, so the three have equal length when the medians
// are taken.
struct ColdSeries {
    std::string folder;
    std::vector<double> report, du, window;
    bool failed = false;
};

// The flag is only ever raised here, so one bad run marks the whole row; its time still goes into
// the series.
double processRun(const std::vector<std::string>& arguments, bool& failed) {
    const platform::ChildRun run = platform::runQuietly(arguments);
    failed = failed || !run.started || run.status != 0;
    return run.seconds;
}

double windowRun(TquorlForm& form, const std::string& folder) {
    const Clock::time_point start = Clock::now();
    form.executeFolder(folder);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int coldRunCommand(int rounds, const std::vector<std::string>& folders) {
    // A trial drop before the form is made: without the right to drop the cache, the command ends
    // before a window shows or a run is timed.
    if (const std::optional<std::string> refused = platform::dropPageCache()) {
        std::fprintf(stderr, "pelnaro-bench: cold runs need the page cache dropped, and it cannot be: %s\n",
                     refused->c_str());
        return 1;
    }
    // Made and shown once, outside the timed part, so the window figure covers executeFolder
    // alone.
    TquorlForm form;
    form.show();
    std::vector<ColdSeries> all;
    for (const std::string& folder : folders) {
        ColdSeries series{folder, {}, {}, {}, false};
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 3; ++turn) {
                if (const std::optional<std::string> refused = platform::dropPageCache()) {
                    std::fprintf(stderr, "pelnaro-bench: the page cache could not be dropped: %s\n", refused->c_str());
                    return 1;
                }
                // The programs and their libraries read back: only the tree is cold.
                platform::runQuietly({PELNARO_BINARY, "--version"});
                platform::runQuietly({"du", "--version"});
                // Round 0 goes report, du, window; round 1 du, window, report; round 2 window,
                // report, du. Over three rounds each of them takes each place once.
                switch ((round + turn) % 3) {
                    case 0:
                        series.report.push_back(processRun({PELNARO_BINARY, "--report", folder}, series.failed));
                        break;
                    case 1:
                        series.du.push_back(processRun({"du", "-s", folder}, series.failed));
                        break;
                    default:
                        series.window.push_back(windowRun(form, folder));
                        break;
                }
            }
        }
        all.push_back(series);
    }
    std::printf(
        "### Cold runs (the page cache dropped before each run, then the programs read back; median of %d rounds, "
        "the order turning)\n\n",
        rounds);
    std::printf("| folder | `pelnaro --report` | `du -s` | window run | report / du | window / report |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const ColdSeries& series : all) {
        // Medians are in seconds: 0.050 for the report and 0.040 for du print as 50.0 ms, 40.0 ms
        // and a ratio of 1.25.
        const double report = median(series.report), du = median(series.du), window = median(series.window);
        std::printf("| %s | %.1f ms | %.1f ms | %.1f ms | %.2f | %.2f |%s\n", series.folder.c_str(), report * 1000,
                    du * 1000, window * 1000, report / du, window / report, series.failed ? " a run FAILED |" : "");
    }
    std::printf("\n");
    return 0;
}
