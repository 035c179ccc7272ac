/*
 * Prints a table setting the report program against du on several trees, with wall time, CPU time
 * and memory. For each tree the timed runs of both programs come first, then an uncounted walk
 * inside this process supplies the folder count and report size, and one more run under GNU time
 * supplies the peak memory. The peak of a bare start is measured once beforehand and subtracted in
 * each row, so that memory per folder leaves out what the program needs just to start.
 */
#include "DuComparison.h"
#include "Median.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SyntheticTree.h"
#include "cli/ReportHost.h"
#include "platform/testkit/ChildProcess.h"
#include "report/ReportText.h"
#include "run/ScanRun.h"

namespace {

// Wall and CPU seconds of one program's runs, added in pairs. A failed run keeps its times in the
// series but marks the row.
struct Timing {
    std::vector<double> seconds;
    std::vector<double> cpuSeconds;
    bool failed = false;

    void add(const platform::ChildRun& run) {
        seconds.push_back(run.seconds);
        cpuSeconds.push_back(run.cpuSeconds);
        failed = failed || !run.started || run.status != 0;
    }
};

const char kTimeProgram[] = "/usr/bin/time";  // Debian package time

// The peak resident memory of a run of `arguments` in bytes, as GNU time
// measures it (its own child starts small, unlike one spawned from here); 0
// when it cannot be told.
double peakResident(const std::vector<std::string>& arguments) {
    const std::string figures = benchFolder() + "/peak.txt";
    // With -o the figure goes to a file of its own, apart from what the measured program prints.
    // %M is in kilobytes, so a figure of 51200 becomes 52428800 bytes, shown as 50.0 MiB.
    std::vector<std::string> timed{kTimeProgram, "-f", "%M", "-o", figures};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    if (platform::runQuietly(timed).status != 0)
        return 0;
    std::FILE* file = std::fopen(figures.c_str(), "r");
    if (!file)
        return 0;
    double kilobytes = 0;
    const bool read = std::fscanf(file, "%lf", &kilobytes) == 1;
    std::fclose(file);
    return read ? kilobytes * 1024 : 0;
}

// The report's own size and its folder count (one row line per folder).
void reportFigures(const std::string& folder, std::size_t& bytes, std::size_t& folders) {
    // The same walk and text are produced in this process, since the child runs hand back only
    // times and a status. The host's callback answers false throughout. When finish() reports no
    // complete run there is no text, and both figures become 0.
    ScanRun run;
    ReportHost host(run, false, [] { return false; });
    run.start(folder);
    run.walk(host, WalkRequest{});
    const std::optional<std::string> text =
        run.finish() ? std::optional<std::string>(reportText(run.rows(), run.trailer())) : std::nullopt;
    bytes = text ? text->size() : 0;
    folders = 0;
    // Row lines start with a space, and the count ends at the first line that does not. For " a\n
    // b\nend\n" the positions are 0, 3 and 6, where the 'e' stops it at 2 folders.
    for (std::size_t at = 0; text && at < text->size() && (*text)[at] == ' '; at = text->find('\n', at) + 1)
        ++folders;
}

void compareOn(const std::string& label, const std::string& folder, int rounds, double baseline) {
    const std::vector<std::string> report{PELNARO_BINARY, "--report", folder};
    const std::vector<std::string> du{"du", "-sb", folder};
    platform::runQuietly(report);  // warm the caches
    platform::runQuietly(du);
    Timing ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        // Even rounds start with the report and odd rounds with du, so neither program gains
        // throughout from running right after the other.
        if (round % 2 == 0) {
            ours.add(platform::runQuietly(report));
            theirs.add(platform::runQuietly(du));
        } else {
            theirs.add(platform::runQuietly(du));
            ours.add(platform::runQuietly(report));
        }
    }
    std::size_t reportBytes = 0, folders = 0;
    reportFigures(folder, reportBytes, folders);
    // Taken in a separate run, so that the extra process of GNU time does not enter the timings
    // above.
    const double peak = peakResident(report);
    const double o = median(ours.seconds), t = median(theirs.seconds);
    const double oc = median(ours.cpuSeconds), tc = median(theirs.cpuSeconds);
    // A peak of 60,000,000 bytes over a baseline of 10,000,000 with 100,000 folders gives 500
    // bytes each. If the folder count or either peak is 0, the figure is 0, which also avoids a
    // division by zero.
    const double perFolder = folders && peak > 0 && baseline > 0 ? (peak - baseline) / static_cast<double>(folders) : 0;
    std::printf("| %s | %zu | %.1f ms | %.1f ms | %.3f | %.3f | %.1f MiB | %.1f MiB | %.0f bytes |%s\n", label.c_str(),
                folders, o * 1000, t * 1000, o / t, oc / tc, peak / 1048576.0,
                static_cast<double>(reportBytes) / 1048576.0, perFolder,
                ours.failed || theirs.failed ? " a run FAILED |" : "");
}

}  // namespace

void duComparisonCommand(int rounds) {
    // The baseline for all rows: the program starts, prints its version and walks nothing.
    const double idle = peakResident({PELNARO_BINARY, "--version"});
    std::printf("### `pelnaro --report` against `du -sb` (processes, warm cache, median of %d alternating runs)\n\n",
                rounds);
    std::printf(
        "Ratio: wall time; CPU ratio: user + system time. Memory per folder: (peak resident of the report "
        "− %.1f MiB of a bare start) / folders; the report is written a megabyte at a time, so its own size "
        "is not held.\n\n",
        idle / 1048576.0);
    std::printf(
        "| tree | folders | pelnaro --report | du -sb | ratio | CPU ratio | peak resident | report | "
        "memory per folder |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    // The synthetic trees are asked for by name and give their root folder; /usr is the machine's
    // own, so its row differs between machines.
    compareOn("mixed", syntheticTree("mixed", benchFolder()).root, rounds, idle);
    compareOn("/usr", "/usr", rounds, idle);
    compareOn("million (1000 × 1000)", syntheticTree("million", benchFolder()).root, rounds, idle);
    compareOn("flat million (one folder)", syntheticTree("flatmillion", benchFolder()).root, rounds, idle);
    std::printf("\n");
}
