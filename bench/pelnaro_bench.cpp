// pelnaro-bench: measures the walker, a whole run in the window, and the
// result table at a million rows. Not run by the tests.
//
//   pelnaro-bench walk PATH       one walk of PATH, window calls as no-ops
//   pelnaro-bench trees           build (or find) the synthetic trees
//   pelnaro-bench compare [N]     walker against the reference walk, N rounds
//   pelnaro-bench runscan [PATH]  a whole run in the real window, pacing on
//   pelnaro-bench table [ROWS]    sorting, finishing and the report on a big table
//   pelnaro-bench all             everything above, as a Markdown section

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "SyntheticTree.h"
#include "app/TquorlForm.h"
#include "platform/OpenFileLimit.h"
#include "platform/ReferenceWalk.h"
#include "platform/VolumeInfo.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "run/ColumnOrder.h"
#include "run/FinishRows.h"
#include "scan/FolderWalker.h"
#include "scan/NumberText.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"
#include "scan/ScanHost.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Resident memory of this process in bytes.
double residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

class SilentHost : public ScanHost {
public:
    bool isRunning() override { return true; }
    bool depthLimitOn() override { return false; }
    void showCountLine(std::int32_t, std::int32_t) override {}
    void showProgress(std::int32_t) override {}
    void letEventsRun() override {}
    void sleepMs(int) override {}
};

struct WalkResult {
    RunState state;
    double bytes = 0, alloc = 0, seconds = 0;
    std::size_t rows = 0;
};

WalkResult programWalk(const std::string& path) {
    SilentHost host;
    WalkResult result;
    result.state.Running = true;
    ResultTable table;
    FolderWalker walker(host, result.state, table);
    const std::int32_t cluster = platform::allocationUnit(path);
    const Clock::time_point start = Clock::now();
    walker.scanFolder(path, 0, 0, cluster, result.bytes, result.alloc);
    result.seconds = secondsSince(start);
    result.rows = table.size();
    return result;
}

int walkCommand(const std::string& path) {
    const WalkResult walk = programWalk(path);
    std::printf("folders %d\nfiles %d\nbytes %.0f\nallocated %.0f\nrows %zu\nseconds %.3f\n", walk.state.FolderCount,
                walk.state.FileCount, walk.bytes, walk.alloc, walk.rows, walk.seconds);
    return 0;
}

std::vector<SyntheticTree> allTrees() {
    std::vector<SyntheticTree> trees;
    for (const char* name : {"mixed", "flat", "deep"})
        trees.push_back(syntheticTree(name, benchFolder()));
    return trees;
}

bool sameFigures(const TreeFigures& expected, std::int64_t folders, std::int64_t files, double bytes, double alloc) {
    return expected.folders == folders && expected.files == files && expected.bytes == bytes &&
           expected.alloc == alloc;
}

void compareCommand(int rounds) {
    std::printf("### Walker against the reference walk (warm cache, median of %d alternating rounds)\n\n", rounds);
    std::printf("| tree | folders | files | walker | reference | walker / reference | totals right |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---|\n");
    for (const SyntheticTree& tree : allTrees()) {
        const auto cluster = static_cast<std::uint64_t>(platform::allocationUnit(tree.root));
        std::vector<double> walker, reference;
        bool correct = true;
        programWalk(tree.root);  // warm the caches
        platform::referenceWalk(tree.root, cluster);
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0) {
                    const WalkResult walk = programWalk(tree.root);
                    walker.push_back(walk.seconds);
                    correct = correct && sameFigures(tree.figures, walk.state.FolderCount, walk.state.FileCount,
                                                     walk.bytes, walk.alloc);
                } else {
                    const Clock::time_point start = Clock::now();
                    const platform::ReferenceTotals totals = platform::referenceWalk(tree.root, cluster);
                    reference.push_back(secondsSince(start));
                    correct = correct &&
                              sameFigures(tree.figures, totals.folders, totals.files, totals.bytes, totals.alloc);
                }
            }
        }
        const double w = median(walker), r = median(reference);
        std::printf("| %s | %lld | %lld | %.1f ms | %.1f ms | %.3f | %s |\n", tree.name.c_str(),
                    static_cast<long long>(tree.figures.folders), static_cast<long long>(tree.figures.files),
                    w * 1000, r * 1000, w / r, correct ? "yes" : "NO");
    }
    std::printf("\n");
}

void runScanCommand(const std::string& path) {
    const WalkResult walk = programWalk(path);
    TquorlForm form;
    form.show();
    QApplication::processEvents();
    const Clock::time_point start = Clock::now();
    form.RunScan(path);
    const double run = secondsSince(start);
    const PacingMeter& pacing = form.pacing();
    const double floor = walk.seconds + pacing.totalSeconds();
    std::printf("### A whole run in the window (offscreen, pacing on)\n\n");
    std::printf("| | |\n|---|---:|\n");
    std::printf("| folders, files | %d, %d |\n", runState.FolderCount, runState.FileCount);
    std::printf("| RunScan | %.1f ms |\n", run * 1000);
    std::printf("| walk alone | %.1f ms |\n", walk.seconds * 1000);
    std::printf("| pacing: sleeps / refreshes / event pumps | %.1f / %.1f / %.1f ms (%ld pumps) |\n",
                pacing.sleepSeconds * 1000, pacing.refreshSeconds * 1000, pacing.pumpSeconds * 1000, pacing.pumps);
    std::printf("| RunScan / (walk + pacing) | %.3f |\n", run / floor);
    std::printf("| longest gap between event pumps | %.1f ms |\n\n", pacing.longestGapSeconds * 1000);
}

std::string syntheticPath(std::size_t i) {
    // Paths of realistic length and shape: /data/projects/pNNN/moduleNN/...
    std::string path = "/data/projects/p" + std::to_string(i % 997) + "/module" + std::to_string(i % 53);
    path += "/src/component_" + std::to_string(i) + "/Sources";
    if (i % 3 == 0)
        path += "/generated";
    return path;
}

void tableCommand(std::size_t rows) {
    TquorlForm form;
    ResultTable& table = form.resultTable();
    table.clear();
    const double before = residentBytes();
    std::uint64_t seed = 12345;
    std::vector<std::int64_t> sizes;
    sizes.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::size_t index = table.appendRow(syntheticPath(i), static_cast<std::int32_t>(i == 0 ? 0 : 1 + i % 12));
        const auto kilobytes = static_cast<std::int64_t>((seed >> 33) % 5000000);
        table.completeRow(index, kilobytes);
        sizes.push_back(kilobytes);
    }
    table.publish();
    const double perRow = (residentBytes() - before) / static_cast<double>(rows);

    runState.Running = false;
    runState.SortSign.fill(1);
    Clock::time_point start = Clock::now();
    finishRows(table, 1e15);
    const double finishing = secondsSince(start);

    start = Clock::now();
    form.ListView1ColumnClick(SizeColumn);
    const double sizeSort = secondsSince(start);
    start = Clock::now();
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    const double plainSizeSort = secondsSince(start);

    std::vector<std::string> names;
    names.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i)
        names.push_back(table.caption(i));
    start = Clock::now();
    form.ListView1ColumnClick(NameColumn);
    const double nameSort = secondsSince(start);
    start = Clock::now();
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a > b; });
    const double plainNameSort = secondsSince(start);

    const std::string reportPath = benchFolder() + "/table-report.txt";
    start = Clock::now();
    form.WriteReport(reportPath, true);
    const double report = secondsSince(start);

    std::printf("### A table of %zu rows\n\n", rows);
    std::printf("| | time | plain std::sort | ratio |\n|---|---:|---:|---:|\n");
    std::printf("| memory per row (resident, paths included) | %.0f bytes | | |\n", perRow);
    std::printf("| sort by size (column click) | %.1f ms | %.1f ms | %.2f |\n", sizeSort * 1000, plainSizeSort * 1000,
                sizeSort / plainSizeSort);
    std::printf("| sort by name (column click; plain: std::string order) | %.1f ms | %.1f ms | %.2f |\n", nameSort * 1000, plainNameSort * 1000,
                nameSort / plainNameSort);
    std::printf("| finishing the rows (share, bar, size text) | %.1f ms | | |\n", finishing * 1000);
    std::printf("| writing the report to a file | %.1f ms | | |\n\n", report * 1000);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The application object set the C library's number locale from the
    // user's; the figures below go into a table that scripts and the README
    // read, with "." as the decimal point whatever the locale.
    std::setlocale(LC_NUMERIC, "C");
    setNumberSeparators({U',', U'.'});
    platform::raiseOpenFileLimit();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "walk" && argc == 3)
        return walkCommand(argv[2]);
    if (command == "trees") {
        for (const SyntheticTree& tree : allTrees())
            std::printf("%s %s: %lld folders, %lld files, %.0f bytes, %.0f allocated\n", tree.name.c_str(),
                        tree.root.c_str(), static_cast<long long>(tree.figures.folders),
                        static_cast<long long>(tree.figures.files), tree.figures.bytes, tree.figures.alloc);
        return 0;
    }
    if (command == "compare") {
        compareCommand(argc > 2 ? std::atoi(argv[2]) : 7);
        return 0;
    }
    if (command == "runscan") {
        runScanCommand(argc > 2 ? argv[2] : syntheticTree("mixed", benchFolder()).root);
        return 0;
    }
    if (command == "table") {
        tableCommand(argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 1000000);
        return 0;
    }
    if (command == "all") {
        compareCommand(7);
        runScanCommand(syntheticTree("mixed", benchFolder()).root);
        tableCommand(1000000);
        return 0;
    }
    std::fprintf(stderr, "usage: pelnaro-bench walk PATH | trees | compare [ROUNDS] | runscan [PATH] | table [ROWS] | all\n");
    return 2;
}
