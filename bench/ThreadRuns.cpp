/*
 * Times three ways of walking the same tree, at several thread counts, and prints their medians
 * and ratios as Markdown tables. The arguments become a list of trees; for each tree and thread
 * count a Runner holds the two command lines, the floor walk's request and one Series of times for
 * each of the three. The warm table comes first, with uncounted runs ahead of the counted ones;
 * the cold table follows only if the page cache can be dropped. A run that fails is kept in its
 * Series and shows as a dash, while a cache that cannot be dropped ends the cold table.
 */
#include "ThreadRuns.h"
#include "Median.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "SyntheticTree.h"
#include "platform/VolumeInfo.h"
#include "platform/testkit/ChildProcess.h"
#include "platform/testkit/FloorWalk.h"
#include "platform/testkit/PageCache.h"

namespace {

// The program measured: $PELNARO_BENCH_BINARY (another build, to compare
// against), else the one built with this benchmark.
std::string program() {
    // A variable that is set but empty counts as not set.
    const char* chosen = std::getenv("PELNARO_BENCH_BINARY");
    return chosen && *chosen ? chosen : PELNARO_BINARY;
}

// The first three fields, as text. If the file cannot be read they stay empty and the result is
// two spaces.
std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// 1, 2, 4, 8 and every processor, each once.
std::vector<int> threadCounts() {
    // hardware_concurrency may return 0 when the number is not known, hence the floor of 1.
    const int all = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<int> counts{1, 2, 4, 8, all};
    // unique removes only neighbours that are equal, so the sort must come first. With 8
    // processors 1, 2, 4, 8, 8 becomes 1, 2, 4, 8; with 6 the list is 1, 2, 4, 6, 8, so counts
    // above the number of processors are run too.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// The label goes into the table, the root is what gets walked.
struct Tree {
    std::string label;
    std::string root;
};

// A path that exists wins over a synthetic tree of the same name. Other names go to syntheticTree,
// which builds the tree if needed and throws for a name it does not know.
Tree treeNamed(const std::string& name) {
    if (std::filesystem::exists(name))
        return {name, name};
    const SyntheticTree tree = syntheticTree(name, benchFolder());
    const std::string label = name == "million"    ? "1000 × 1000 folders"
                              : name == "flat500k" ? "one folder of 500,000 files"
                                                   : name;
    return {label, tree.root};
}

// The runs of one tree at one thread count; a series that failed once
// shows no time.
struct Series {
    std::vector<double> seconds;
    bool failed = false;

    // The failure sticks: later good runs do not clear it. The time of a failed run is still
    // added, but time() then hides the whole series.
    void add(const platform::ChildRun& run) {
        failed = failed || !run.started || run.status != 0;
        seconds.push_back(run.seconds);
    }
    std::optional<double> time() const {
        return failed || seconds.empty() ? std::nullopt : std::optional<double>(median(seconds));
    }
};

// One tree at one thread count. The commands are built once, so every round runs exactly the same
// ones.
class Runner {
public:
    Runner(const Tree& tree, int threads, bool threadsOption) : tree_(tree), threads_(threads) {
        pelnaro_ = {program(), "--report"};
        if (threadsOption) {
            pelnaro_.push_back("--threads");
            pelnaro_.push_back(std::to_string(threads));
        }
        pelnaro_.push_back(tree.root);
        gdu_ = {"gdu", "-n", "-p", "-c", "-s", "-m", std::to_string(threads), tree.root};
        request_.threads = threads;
        request_.cluster = static_cast<std::uint64_t>(platform::allocationUnit(tree.root));
    }

    // Runs the one of the three `which` names; `cold`: the page cache dropped
    // first. False when the cache cannot be dropped.
    bool run(int which, bool cold) {
        // Dropped before each single run, because the run before it has just filled the cache with
        // the same tree.
        if (cold) {
            if (const std::optional<std::string> refused = platform::dropPageCache()) {
                std::fprintf(stderr, "pelnaro-bench: the page cache could not be dropped: %s\n", refused->c_str());
                return false;
            }
        }
        if (which == 0)
            floorRun();
        else if (which == 1)
            pelnaro.add(platform::runQuietly(pelnaro_));
        else
            gdu.add(platform::runQuietly(gdu_));
        // True means only that the run was made; whether it succeeded is kept in its Series.
        return true;
    }

    void printRow() const {
        const auto cell = [](std::optional<double> seconds) {
            char text[32] = "—";
            if (seconds)
                std::snprintf(text, sizeof text, "%.3f", *seconds);
            return std::string(text);
        };
        // Over divided by under, a dash if either is missing or under is zero: 0.6 s over 0.5 s
        // prints 1.20.
        const auto ratio = [](std::optional<double> over, std::optional<double> under) {
            char text[32] = "—";
            if (over && under && *under > 0)
                std::snprintf(text, sizeof text, "%.2f", *over / *under);
            return std::string(text);
        };
        const std::optional<double> f = floor.time(), p = pelnaro.time(), g = gdu.time();
        std::printf("| %s | %d | %s | %s | %s | %s | %s | %s |%s\n", tree_.label.c_str(), threads_, cell(f).c_str(),
                    cell(p).c_str(), ratio(p, f).c_str(), cell(g).c_str(), ratio(g, p).c_str(), ratio(g, f).c_str(),
                    floor.failed ? " floor totals DIFFER |" : "");
    }

    Series floor, pelnaro, gdu;

private:
    void floorRun() {
        // Only the walk lies between the two clock readings; the totals are compared after the
        // time is taken.
        const auto start = std::chrono::steady_clock::now();
        const platform::FloorTotals totals = platform::floorWalk(tree_.root, request_);
        floor.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Every run of a tree must count the same, whatever its threads.
        if (!firstTotals_)
            firstTotals_ = totals;
        floor.failed = floor.failed || totals.folders != firstTotals_->folders || totals.files != firstTotals_->files ||
                       totals.bytes != firstTotals_->bytes;
    }

    Tree tree_;
    int threads_;
    std::vector<std::string> pelnaro_, gdu_;
    platform::FloorRequest request_;
    std::optional<platform::FloorTotals> firstTotals_;
};

void printHeading(const char* what, int rounds, bool threadsOption) {
    std::printf("### Walks by thread count, %s (median of %d rounds, the order turning; load %s)\n\n", what, rounds,
                loadAverage().c_str());
    std::printf(
        "floor: the parallel floor walk in this process; pelnaro: `pelnaro --report%s PATH > /dev/null` as a "
        "process; gdu: `gdu -n -p -c -s -m N PATH` as a process. — : not measured or a run failed.\n\n",
        threadsOption ? " --threads N" : "");
    std::printf("| tree | threads | floor s | pelnaro s | pelnaro / floor | gdu s | gdu / pelnaro | gdu / floor |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
}

// False when a cold run could not drop the cache.
bool measure(const std::vector<Tree>& trees, int rounds, bool cold, bool threadsOption) {
    printHeading(cold ? "cold (the page cache dropped before each run)" : "warm", rounds, threadsOption);
    for (const Tree& tree : trees) {
        for (const int threads : threadCounts()) {
            Runner runner(tree, threads, threadsOption);
            if (!cold) {
                // Each of these runs has a Runner of its own, which keeps its time out of the
                // printed series.
                for (int which = 0; which < 3; ++which)  // warm the caches; not counted
                    Runner(tree, threads, threadsOption).run(which, false);
            }
            for (int round = 0; round < rounds; ++round) {
                // The starting place moves on by one each round: 0 1 2, then 1 2 0, then 2 0 1.
                // Over three rounds each of the three runs once in each place.
                for (int turn = 0; turn < 3; ++turn) {
                    if (!runner.run((round + turn) % 3, cold))
                        return false;
                }
            }
            runner.printRow();
            // Each row takes many runs, so it is flushed at once and can be read while the next is
            // measured, even when the output goes to a file.
            std::fflush(stdout);
        }
    }
    std::printf("\nLoad at the end: %s\n\n", loadAverage().c_str());
    return true;
}

}  // namespace

int threadRunsCommand(const std::vector<std::string>& arguments) {
    bool threadsOption = true, warmOnly = false;
    int rounds = 5;
    std::vector<std::string> names;
    for (const std::string& argument : arguments) {
        // A number is taken as the rounds only while no path has come before it: "7 /usr" means
        // seven rounds, but "/usr 7" makes 7 a second tree. A 0 is raised to 1.
        if (argument == "--no-threads-option")
            threadsOption = false;
        else if (argument == "--warm-only")
            warmOnly = true;
        else if (names.empty() && !argument.empty() && argument.find_first_not_of("0123456789") == std::string::npos)
            rounds = std::max(1, std::atoi(argument.c_str()));
        else
            names.push_back(argument);
    }
    std::vector<Tree> warm, cold;
    for (const std::string& name : names.empty() ? std::vector<std::string>{"/usr", "million", "flat500k"} : names)
        warm.push_back(treeNamed(name));
    // Without names only /usr is walked cold; with names the same trees serve for both tables.
    cold = names.empty() ? std::vector<Tree>{treeNamed("/usr")} : warm;
    // The result needs no check: false comes only from a cold run.
    measure(warm, rounds, false, threadsOption);
    if (warmOnly)
        return 0;
    // Tried once before the cold table, so that a refusal gives a note and not a heading with no
    // rows.
    if (const std::optional<std::string> refused = platform::dropPageCache()) {
        std::printf("(no cold runs: the page cache cannot be dropped: %s)\n\n", refused->c_str());
        return 0;
    }
    if (!measure(cold, rounds, true, threadsOption))
        std::printf("(the cold runs stopped: the page cache could not be dropped)\n\n");
    return 0;
}
