// pelnaro-bench: measures the walker, a whole run in the window, and the
// result table at a million rows. Not run by the tests.
//
//   pelnaro-bench walk PATH       one walk of PATH, window calls as no-ops
//   pelnaro-bench trees           build (or find) the synthetic trees
//   pelnaro-bench compare [N]     walker against the reference walk, N rounds
//   pelnaro-bench runscan [--load N] [ROUNDS] [PATH...]
//                                 whole runs in the real window against --report;
//                                 with --load, once quiet and once beside N busy processes
//   pelnaro-bench cold [ROUNDS] [PATH...]
//                                 --report, du -s and the window, the page cache dropped
//                                 before each run (root)
//   pelnaro-bench table [ROWS]    sorting, finishing and the report on a big table
//   pelnaro-bench serial [ROUNDS] [PATH...]
//                                 --report's work after the walk, step by step
//   pelnaro-bench paths           the report and the name sort on deep and long paths
//   pelnaro-bench du [N]          pelnaro --report against du -sb, N rounds
//   pelnaro-bench deep [DEPTH...] peak memory on deep chains, side by side, wide
//   pelnaro-bench floor [--threads N] [--du] PATH...
//                                 the parallel floor walk: its sums and time; with
//                                 --du, checked against du -l
//   pelnaro-bench threads [--no-threads-option] [--warm-only] [ROUNDS] [PATH...]
//                                 the floor, pelnaro --report --threads N and gdu at
//                                 1, 2, 4, 8 and all threads, warm and cold (root)
//   pelnaro-bench treemap FOLDER...
//                                 the treemap of a walk: tree, layout and paint at
//                                 1280 x 800, and again at 1000 x 700 (a resize)
//   pelnaro-bench all             everything above, as a Markdown section

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ColdRuns.h"
#include "DeepTrees.h"
#include "DuComparison.h"
#include "FloorRun.h"
#include "Median.h"
#include "ScannedRows.h"
#include "SerialPart.h"
#include "StderrPrompts.h"
#include "SyntheticTree.h"
#include "ThreadRuns.h"
#include "TreemapBench.h"
#include "WindowRun.h"
#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "platform/OpenFileLimit.h"
#include "platform/VolumeInfo.h"
#include "platform/testkit/BusyLoad.h"
#include "platform/testkit/ReferenceWalk.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "run/ColumnOrder.h"
#include "run/FinishRows.h"
#include "scan/DiskSource.h"
#include "scan/NumberText.h"
#include "scan/QuietHost.h"
#include "scan/ResultTable.h"
#include "scan/RowsWalk.h"
#include "scan/RunFigures.h"
#include "scan/ScanHost.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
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

// The walk alone, as the reference walks (`threads` sets the threads beside
// it), into `walk`; its seconds.
double programWalk(const std::string& path, ScannedRows& walk) {
    WalkRequest request;
    request.options.threads = 1;
    const Clock::time_point start = Clock::now();
    scanRows(path, request, walk);
    return secondsSince(start);
}

int walkCommand(const std::string& path) {
    ScannedRows walk;
    const double seconds = programWalk(path, walk);
    std::printf("folders %d\nfiles %d\nbytes %.0f\nallocated %.0f\nrows %zu\nseconds %.3f\n", walk.figures.FolderCount,
                walk.figures.FileCount, walk.bytes, walk.alloc, walk.table.size(), seconds);
    return 0;
}

std::vector<SyntheticTree> allTrees() {
    std::vector<SyntheticTree> trees;
    for (const char* name : {"mixed", "flat", "deep"})
        trees.push_back(syntheticTree(name, benchFolder()));
    return trees;
}

bool sameFigures(const TreeFigures& expected, std::int64_t folders, std::int64_t files, double bytes, double alloc) {
    return expected.folders == folders && expected.files == files && expected.bytes == bytes && expected.alloc == alloc;
}

void compareCommand(int rounds) {
    std::printf("### Walker against the reference walk (warm cache, median of %d alternating rounds)\n\n", rounds);
    std::printf("| tree | folders | files | walker | reference | walker / reference | totals right |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---|\n");
    for (const SyntheticTree& tree : allTrees()) {
        const auto cluster = static_cast<std::uint64_t>(platform::allocationUnit(tree.root));
        std::vector<double> walker, reference;
        bool correct = true;
        {
            ScannedRows warming;
            programWalk(tree.root, warming);  // warm the caches
        }
        platform::referenceWalk(tree.root, cluster);
        for (int round = 0; round < rounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0) {
                    ScannedRows walk;  // made and freed outside the time taken
                    walker.push_back(programWalk(tree.root, walk));
                    correct = correct && sameFigures(tree.figures, walk.figures.FolderCount, walk.figures.FileCount,
                                                     walk.bytes, walk.alloc);
                } else {
                    const Clock::time_point start = Clock::now();
                    const platform::ReferenceTotals totals = platform::referenceWalk(tree.root, cluster);
                    reference.push_back(secondsSince(start));
                    correct =
                        correct && sameFigures(tree.figures, totals.folders, totals.files, totals.bytes, totals.alloc);
                }
            }
        }
        const double w = median(walker), r = median(reference);
        std::printf("| %s | %lld | %lld | %.1f ms | %.1f ms | %.3f | %s |\n", tree.name.c_str(),
                    static_cast<long long>(tree.figures.folders), static_cast<long long>(tree.figures.files), w * 1000,
                    r * 1000, w / r, correct ? "yes" : "NO");
    }
    std::printf("\n");
}

// Folders given by name: a synthetic tree's name unless such a path exists.
std::vector<std::string> benchFolders(std::vector<std::string> folders) {
    for (std::string& folder : folders) {
        if (!std::filesystem::exists(folder))
            folder = syntheticTree(folder, benchFolder()).root;
    }
    return folders;
}

// None given: /usr and the million-folder tree. With `load` busy processes,
// the same once more beside them.
void runScanCommand(int rounds, std::vector<std::string> folders, int load) {
    if (folders.empty())
        folders = {"/usr", "million"};
    folders = benchFolders(folders);
    windowRunCommand(rounds, folders, "quiet");
    if (load <= 0)
        return;
    const platform::BusyLoad busy(load);
    windowRunCommand(rounds, folders, "beside " + std::to_string(busy.started()) + " busy processes");
}

// `runscan [--load N] [ROUNDS] [PATH...]`
void runScanArguments(std::vector<std::string> arguments) {
    int load = 0;
    if (arguments.size() >= 2 && arguments[0] == "--load") {
        load = std::atoi(arguments[1].c_str());
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const bool counted = !arguments.empty() && arguments[0].find_first_not_of("0123456789") == std::string::npos;
    const int rounds = counted ? std::atoi(arguments[0].c_str()) : 5;
    runScanCommand(rounds, std::vector<std::string>(arguments.begin() + counted, arguments.end()), load);
}

// `cold [ROUNDS] [PATH...]`; none given: /usr.
int coldArguments(const std::vector<std::string>& arguments) {
    const bool counted = !arguments.empty() && arguments[0].find_first_not_of("0123456789") == std::string::npos;
    const int rounds = counted ? std::atoi(arguments[0].c_str()) : 3;
    std::vector<std::string> folders(arguments.begin() + counted, arguments.end());
    if (folders.empty())
        folders = {"/usr"};
    return coldRunCommand(rounds, benchFolders(folders));
}

std::string syntheticPath(std::size_t i) {
    // Paths of realistic length and shape: /data/projects/pNNN/moduleNN/...
    std::string path = "/data/projects/p" + std::to_string(i % 997) + "/module" + std::to_string(i % 53);
    path += "/src/component_" + std::to_string(i) + "/Sources";
    if (i % 3 == 0)
        path += "/generated";
    return path;
}

// 1, with the reason on standard error, when the report cannot be written
// into the bench folder.
int tableCommand(std::size_t rows) {
    std::error_code failed;
    std::filesystem::create_directories(benchFolder(), failed);
    if (failed) {
        std::fprintf(stderr, "pelnaro-bench: cannot make the folder %s: %s\n", benchFolder().c_str(),
                     failed.message().c_str());
        return 1;
    }
    TquorlForm form;
    StderrPrompts prompts;
    form.setPrompts(&prompts);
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
    form.tableModel().publish();
    const double perRow = (residentBytes() - before) / static_cast<double>(rows);

    form.SortSign.fill(1);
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
    if (!form.WriteReport(reportPath, true))
        return 1;  // the reason is on standard error
    const double report = secondsSince(start);

    std::printf("### A table of %zu rows\n\n", rows);
    std::printf("| | time | plain std::sort | ratio |\n|---|---:|---:|---:|\n");
    std::printf("| memory per row (resident, paths included) | %.0f bytes | | |\n", perRow);
    std::printf("| sort by size (column click) | %.1f ms | %.1f ms | %.2f |\n", sizeSort * 1000, plainSizeSort * 1000,
                sizeSort / plainSizeSort);
    std::printf("| sort by name (column click; plain: std::string order) | %.1f ms | %.1f ms | %.2f |\n",
                nameSort * 1000, plainNameSort * 1000, nameSort / plainNameSort);
    std::printf("| finishing the rows (share, bar, size text) | %.1f ms | | |\n", finishing * 1000);
    std::printf("| writing the report to a file | %.1f ms | | |\n\n", report * 1000);
    return 0;
}

// Peak resident memory since the last reset, in bytes; the reset needs Linux's
// clear_refs, without it the peak is the process's whole-life one.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

constexpr std::size_t kChainDepth = 30000;
constexpr std::size_t kBeside = 10000;
constexpr std::size_t kLongLinks = 400;  // of 255-byte names: a path of about 102 KB

void addShallowRows(ResultTable& table, PathStore::Node root, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        table.appendRow(table.addPath(root, "folder_" + std::to_string(i)), 1);
}

void addChain(ResultTable& table, PathStore::Node at, std::size_t depth, const std::string& name) {
    for (std::size_t level = 1; level <= depth; ++level) {
        at = table.addPath(at, name + static_cast<char>('a' + level % 26));
        table.appendRow(at, static_cast<std::int32_t>(level));
    }
}

// Rows below the root `/data/paths` in one of the shapes: "deep" (a chain),
// "long" (shallow rows beside a long path) or either with "-shallow" (as many
// rows, all directly below the root).
bool addShape(ResultTable& table, const std::string& shape) {
    const PathStore::Node root = table.addPath(PathStore::kNoNode, "/data/paths");
    table.appendRow(root, 0);
    if (shape == "deep")
        addChain(table, root, kChainDepth, "");
    else if (shape == "deep-shallow")
        addShallowRows(table, root, kChainDepth);
    else if (shape == "long") {
        addShallowRows(table, root, kBeside);
        addChain(table, root, kLongLinks, std::string(254, 'n'));
    } else if (shape == "long-shallow")
        addShallowRows(table, root, kBeside + kLongLinks);
    else
        return false;
    return true;
}

// One step on one shape, in a process of its own so that the peak is this
// step's alone: prints its seconds and its peak resident memory above the start.
int pathCaseCommand(const std::string& shape, const std::string& step) {
    TquorlForm form;
    StderrPrompts prompts;  // a report too large for the clipboard is refused with a box
    form.setPrompts(&prompts);
    ResultTable& table = form.resultTable();
    table.clear();
    if (!addShape(table, shape))
        return 2;
    for (std::size_t i = 0; i < table.size(); ++i)
        table.completeRow(i, static_cast<std::int64_t>(i % 977));
    finishRows(table, 1e9);
    form.tableModel().publish();
    form.SortSign.fill(-1);  // the click turns it to ascending
    const ReportTrailer trailer{"/data/paths", QStringLiteral("info"), QStringLiteral("disk"), QStringLiteral("alloc")};
    std::size_t bytes = 0;
    resetPeakMemory();
    const double before = residentBytes();
    const Clock::time_point start = Clock::now();
    if (step == "report") {
        // As the window writes a report file.
        const std::string file = benchFolder() + "/paths-report.txt";
        if (!writeReportFile(file, table, trailer).written())
            return 1;
        bytes = static_cast<std::size_t>(std::filesystem::file_size(file));
        std::filesystem::remove(file);
    } else if (step == "clipboard")
        form.WriteReport({}, false);  // as the window puts the report on the clipboard
    else
        form.ListView1ColumnClick(NameColumn);
    const double seconds = secondsSince(start);
    const double peak = std::max(0.0, peakResidentBytes() - before);
    if (step == "clipboard" && prompts.lastError.isEmpty())
        bytes = static_cast<std::size_t>(QGuiApplication::clipboard()->text().toUtf8().size());
    std::printf("%.6f %.0f %zu\n", seconds, peak, bytes);
    return 0;
}

struct StepCost {
    double seconds = 0;
    double peakBytes = 0;
    double reportBytes = 0;  // the report text's own size, for the report step
};

StepCost pathCase(const std::string& shape, const std::string& step) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("pathcase"), QString::fromStdString(shape), QString::fromStdString(step)});
    child.waitForFinished(-1);
    StepCost cost;
    std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf", &cost.seconds, &cost.peakBytes,
                &cost.reportBytes);
    return cost;
}

void printShapeRow(const char* label, const std::string& shape, std::size_t rows) {
    const auto mb = [](double bytes) { return bytes / (1024.0 * 1024.0); };
    for (const char* step : {"report", "clipboard", "sort"}) {
        const StepCost cost = pathCase(shape, step);
        const StepCost shallow = pathCase(shape + "-shallow", step);
        const bool report = std::strcmp(step, "sort") != 0;
        char size[64] = "";
        if (report && cost.reportBytes == 0)  // the clipboard refused it
            std::snprintf(size, sizeof size, "refused / %.1f MB", mb(shallow.reportBytes));
        else if (report)
            std::snprintf(size, sizeof size, "%.1f MB / %.1f MB", mb(cost.reportBytes), mb(shallow.reportBytes));
        std::printf("| %s | %s | %zu | %.1f ms / %.1f MB | %.1f ms / %.1f MB | %.2f / %.2f | %s |\n", label,
                    std::strcmp(step, "report") == 0      ? "report file"
                    : std::strcmp(step, "clipboard") == 0 ? "report to the clipboard"
                                                          : "name sort (click)",
                    rows, cost.seconds * 1000, mb(cost.peakBytes), shallow.seconds * 1000, mb(shallow.peakBytes),
                    cost.seconds / shallow.seconds, cost.peakBytes / std::max(shallow.peakBytes, 1.0), size);
    }
}

// The report and the name sort on a chain 30,000 folders deep and on 10,000
// folders beside one path of about 100 KB, each against as many shallow rows.
void pathsCommand() {
    std::printf("### Deep and long paths against as many shallow rows\n\n");
    std::printf("Each step in a fresh process; memory is the peak resident size above the start of the step.\n\n");
    std::printf(
        "| shape | step | rows | time / memory | same rows shallow | ratio time / memory | report size / "
        "shallow |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|\n");
    printShapeRow("chain 30,000 deep", "deep", kChainDepth + 1);
    printShapeRow("10,000 beside a 102 KB path", "long", kBeside + kLongLinks + 1);
    std::printf("\n");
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
        runScanArguments(std::vector<std::string>(argv + 2, argv + argc));
        return 0;
    }
    if (command == "cold")
        return coldArguments(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "table")
        return tableCommand(argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 1000000);
    if (command == "serial") {
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        const bool counted = !arguments.empty() && arguments[0].find_first_not_of("0123456789") == std::string::npos;
        std::vector<std::string> folders(arguments.begin() + counted, arguments.end());
        if (folders.empty())
            folders = {"/usr", "million"};
        return serialPartCommand(counted ? std::atoi(arguments[0].c_str()) : 5, benchFolders(folders));
    }
    if (command == "pathcase" && argc == 4)
        return pathCaseCommand(argv[2], argv[3]);
    if (command == "paths") {
        pathsCommand();
        return 0;
    }
    if (command == "du") {
        duComparisonCommand(argc > 2 ? std::atoi(argv[2]) : 7);
        return 0;
    }
    if (command == "deep")
        return deepTreesCommand(argc - 2, argv + 2);
    if (command == "floor")
        return floorCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "threads")
        return threadRunsCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "treemap" && argc > 2)
        return treemapBenchCommand(5, benchFolders(std::vector<std::string>(argv + 2, argv + argc)));
    if (command == "all") {
        compareCommand(7);
        duComparisonCommand(5);
        runScanCommand(5, {"/usr", "million", "chain", "wide"}, 2);
        if (coldRunCommand(3, benchFolders({"/usr"})) != 0)
            std::printf("(no cold runs: see the message above)\n\n");
        threadRunsCommand({"3", "/usr"});  // the grid's runs take minutes: `threads` alone
        if (tableCommand(1000000) != 0)
            return 1;
        serialPartCommand(5, benchFolders({"/usr", "million"}));
        pathsCommand();
        return 0;
    }
    std::fprintf(stderr,
                 "usage: pelnaro-bench walk PATH | trees | compare [ROUNDS] | runscan [--load N] [ROUNDS] [PATH...] | "
                 "cold [ROUNDS] [PATH...] | table [ROWS] | serial [ROUNDS] [PATH...] | paths | du [ROUNDS] | deep "
                 "[DEPTH...] | floor [--threads N] [--du] PATH... | treemap FOLDER... | all\n");
    return 2;
}
