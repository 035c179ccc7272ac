#include "DeepTrees.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SyntheticTree.h"
#include "platform/testkit/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFilesPerFolder = 120;
constexpr std::size_t kFileNameLength = 200;
constexpr int kBareChainDepth = 100000;
constexpr int kWideFolders = 1000000;

const char kTimeProgram[] = "/usr/bin/time";  // Debian package time

struct PeakRun {
    double peakBytes = 0;  // 0 when it cannot be told
    double seconds = 0;
    bool failed = false;
};

// The peak resident memory of a run of `arguments`, as GNU time measures it
// (its own child starts small, unlike one spawned from here, whose peak Linux
// carries over from this process).
PeakRun peakOf(const std::vector<std::string>& arguments) {
    fs::create_directories(benchFolder());
    const std::string figures = benchFolder() + "/deep-peak.txt";
    std::vector<std::string> timed{kTimeProgram, "-f", "%M", "-o", figures};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    const platform::ChildRun run = platform::runQuietly(timed);
    PeakRun peak;
    peak.seconds = run.seconds;
    peak.failed = !run.started || run.status != 0;
    std::ifstream in(figures);
    double kilobytes = 0;
    if (!peak.failed && in >> kilobytes)
        peak.peakBytes = kilobytes * 1024;
    return peak;
}

// The program measured: $PELNARO_BENCH_BINARY (another build, to compare
// against), else the one built with this benchmark.
std::string program() {
    const char* chosen = std::getenv("PELNARO_BENCH_BINARY");
    return chosen && *chosen ? chosen : PELNARO_BINARY;
}

PeakRun reportPeak(const std::string& folder) {
    const std::vector<std::string> report{program(), "--report", "--level", "1", folder};
    platform::runQuietly(report);  // warm the caches
    return peakOf(report);
}

// Empty files with names of 200 bytes: 120 of them fill most of a 32 KB
// read of the folder.
void emptyFiles(const fs::path& folder, int count) {
    for (int i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "file_%03d_", i);
        std::string name = number;
        name.resize(kFileNameLength, 'n');
        std::ofstream create(folder / name);
    }
}

// A chain `depth` folders deep below the root, each with `files` empty files.
// Far deeper than the path limit, so it is made one level at a time from inside.
void buildChain(const fs::path& root, int depth, int files) {
    const fs::path back = fs::current_path();
    fs::current_path(root);
    for (int level = 0; level < depth; ++level) {
        fs::create_directory("sub");
        fs::current_path("sub");
        emptyFiles(".", files);
    }
    fs::current_path(back);
}

// `count` folders directly below the root, each with `files` empty files.
void buildSideBySide(const fs::path& root, int count, int files) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "folder_%07d", i);
        fs::create_directory(root / name);
        emptyFiles(root / name, files);
    }
}

// Builds (or finds, by its marker) the tree `name` with `build`.
template <class Build>
std::string deepTree(const std::string& name, Build build) {
    const fs::path base = fs::path(benchFolder()) / "deep-trees";
    fs::create_directories(base);
    const fs::path root = base / name;
    const fs::path marker = base / (name + ".done");
    if (fs::exists(marker) && fs::exists(root))
        return root.string();
    std::fprintf(stderr, "building the %s tree in %s ...\n", name.c_str(), root.c_str());
    fs::remove(marker);
    platform::runQuietly({"rm", "-rf", "--", root.string()});  // rm copes with chains past the path limit
    fs::create_directories(root);
    build(root);
    std::ofstream{marker} << "complete\n";
    return root.string();
}

double mib(double bytes) {
    return bytes / 1048576.0;
}

const char* failedNote(const PeakRun& run) {
    return run.failed || run.peakBytes <= 0 ? " a run FAILED" : "";
}

}  // namespace

int deepTreesCommand(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 0; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    const PeakRun idle = peakOf({program(), "--version"});
    std::printf("### Peak memory of `pelnaro --report --level 1` on deep trees\n\n");
    std::printf("Peak resident size as GNU time measures it (a bare start: %.1f MiB), warm cache.\n\n",
                mib(idle.peakBytes));
    std::printf("| tree | peak resident | time | same folders side by side | time | deep / side by side |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const int depth : sizes.empty() ? std::vector<int>{3000, 20000} : sizes) {
        const std::string n = std::to_string(depth);
        const std::string chain = deepTree("chain-" + n + "x120-long",
                                           [&](const fs::path& root) { buildChain(root, depth, kFilesPerFolder); });
        const std::string side = deepTree("side-" + n + "x120-long",
                                          [&](const fs::path& root) { buildSideBySide(root, depth, kFilesPerFolder); });
        const PeakRun deep = reportPeak(chain);
        const PeakRun flat = reportPeak(side);
        std::printf(
            "| chain %d deep, %d files of 200-byte names each | %.1f MiB | %.2f s | %.1f MiB | %.2f s | %.2f |%s%s\n",
            depth, kFilesPerFolder, mib(deep.peakBytes), deep.seconds, mib(flat.peakBytes), flat.seconds,
            flat.peakBytes > 0 ? deep.peakBytes / flat.peakBytes : 0.0, failedNote(deep), failedNote(flat));
    }
    if (!sizes.empty()) {
        std::printf("\n");
        return 0;
    }
    const std::string bare =
        deepTree("chain-100000", [](const fs::path& root) { buildChain(root, kBareChainDepth, 0); });
    const PeakRun chain = reportPeak(bare);
    std::printf("| bare chain %d deep | %.1f MiB | %.2f s | | | |%s\n", kBareChainDepth, mib(chain.peakBytes),
                chain.seconds, failedNote(chain));
    const std::string wide =
        deepTree("wide-1000000", [](const fs::path& root) { buildSideBySide(root, kWideFolders, 0); });
    const PeakRun many = reportPeak(wide);
    std::printf("| %d empty subfolders in one folder | %.1f MiB | %.2f s | %.0f bytes per folder | | |%s\n",
                kWideFolders, mib(many.peakBytes), many.seconds,
                (many.peakBytes - idle.peakBytes) / static_cast<double>(kWideFolders + 1), failedNote(many));
    std::printf("\n");
    return 0;
}
