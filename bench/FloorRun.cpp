/*
 * Walks each given path with the parallel floor walk, prints its totals and time, and checks them
 * against up to two other sources. A path that does not exist is taken as the name of a synthetic
 * tree, whose figures from building are compared with the walk's; with --du, the sums are also
 * compared with those of du. A mismatch in either check on any path makes the exit status 1, but
 * the remaining paths are still walked and printed.
 */
#include "FloorRun.h"

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "SyntheticTree.h"
#include "platform/VolumeInfo.h"
#include "platform/testkit/FloorWalk.h"

namespace {

// The first field of `du ARGUMENTS PATH`, the sum in bytes; -1 when du fails.
long long duSum(const QStringList& arguments, const std::string& path) {
    QProcess du;
    du.start(QStringLiteral("du"), QStringList(arguments) << QString::fromStdString(path));
    // The -1 lifts the default limit of 30 seconds, which du on a large tree can exceed. A du that
    // cannot be started also ends up here.
    if (!du.waitForFinished(-1) || du.exitStatus() != QProcess::NormalExit || du.exitCode() != 0)
        return -1;
    // strtoll stops at the tab after the sum, so the path that follows on the line does no harm.
    return std::strtoll(du.readAllStandardOutput().constData(), nullptr, 10);
}

// `du -l` counts every link of a file, as the floor does; without it du
// counts a file with several links once, so those sums differ by the extra
// links, and are printed for reference only.
bool printDuComparison(const std::string& path, const platform::FloorTotals& totals) {
    // The walk keeps files and folders apart, while du adds the folders' own sizes to its sum, so
    // the two parts are joined before comparing.
    const unsigned long long bytes = totals.bytes + totals.folderBytes;
    const unsigned long long blocks = totals.blocks + totals.folderBlocks;
    const long long apparent = duSum({QStringLiteral("-sbl")}, path);
    // -B1 makes du print allocated space in single bytes. A failed du yields -1, which then shows
    // as DIFFERENT.
    const long long allocated = duSum({QStringLiteral("-sB1"), QStringLiteral("-l")}, path);
    std::printf("files and folders, bytes  %llu   du -sbl   %lld  %s\n", bytes, apparent,
                apparent == static_cast<long long>(bytes) ? "same" : "DIFFERENT");
    std::printf("files and folders, blocks %llu   du -sB1 -l %lld  %s\n", blocks, allocated,
                allocated == static_cast<long long>(blocks) ? "same" : "DIFFERENT");
    std::printf("du -sb (links once) %lld, du -sB1 (links once) %lld\n", duSum({QStringLiteral("-sb")}, path),
                duSum({QStringLiteral("-sB1")}, path));
    // Only the two sums taken with -l decide the result.
    return apparent == static_cast<long long>(bytes) && allocated == static_cast<long long>(blocks);
}

}  // namespace

int floorCommand(const std::vector<std::string>& arguments) {
    platform::FloorRequest request;
    // hardware_concurrency may return 0 where the number cannot be told; the check for at least
    // one thread below then asks for --threads.
    request.threads = static_cast<int>(std::thread::hardware_concurrency());
    bool compare = false;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The index steps over the value so that it is not taken for a path. atoi makes 0 of text
        // that is no number, and that ends in the usage message.
        if (arguments[i] == "--threads" && i + 1 < arguments.size())
            request.threads = std::atoi(arguments[++i].c_str());
        else if (arguments[i] == "--du")
            compare = true;
        else
            paths.push_back(arguments[i]);
    }
    if (paths.empty() || request.threads < 1) {
        std::fprintf(stderr, "usage: pelnaro-bench floor [--threads N] [--du] PATH...\n");
        return 2;
    }
    // Folder sizes are needed only to match du, so the walk is asked for them only then.
    request.folderSizes = compare;
    bool same = true;
    // A copy, because a tree's name is replaced by its root folder below.
    for (std::string path : paths) {
        // A synthetic tree's name unless such a path exists: then its figures
        // as built are known too.
        std::optional<TreeFigures> built;
        if (!std::filesystem::exists(path)) {
            const SyntheticTree tree = syntheticTree(path, benchFolder());
            path = tree.root;
            built = tree.figures;
        }
        // Asked for each path, since paths may lie on volumes with different allocation units.
        request.cluster = static_cast<std::uint64_t>(platform::allocationUnit(path));
        // The clock starts after any tree is built and stops before du runs, so the time is that
        // of the walk alone.
        const auto start = std::chrono::steady_clock::now();
        const platform::FloorTotals totals = platform::floorWalk(path, request);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("path %s\nthreads %d%s\nfolders %lld\nfiles %lld\nbytes %llu\nblocks %llu\n", path.c_str(),
                    totals.threads, totals.sharedTables ? " (some on the shared descriptor table)" : "",
                    static_cast<long long>(totals.folders), static_cast<long long>(totals.files),
                    static_cast<unsigned long long>(totals.bytes), static_cast<unsigned long long>(totals.blocks));
        std::printf("allocated %llu (unit %llu)\nfailures %lld\nseconds %.3f\n",
                    static_cast<unsigned long long>(totals.alloc), static_cast<unsigned long long>(request.cluster),
                    static_cast<long long>(totals.failures), seconds);
        if (built) {
            // Folders, files, bytes and allocated space must all agree exactly. The walk's integer
            // sums are converted to double for this, which is exact up to 2^53.
            const bool asBuilt = built->folders == totals.folders && built->files == totals.files &&
                                 built->bytes == static_cast<double>(totals.bytes) &&
                                 built->alloc == static_cast<double>(totals.alloc);
            std::printf("as built %s\n", asBuilt ? "same" : "DIFFERENT");
            same = asBuilt && same;
        }
        // The comparison stands first in the && so that du's sums are printed even after an
        // earlier mismatch.
        if (compare)
            same = printDuComparison(path, totals) && same;
        std::printf("\n");
    }
    return same ? 0 : 1;
}
