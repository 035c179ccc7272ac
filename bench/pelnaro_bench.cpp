// pelnaro-bench: walks a folder with the program's own walker, the window
// calls replaced by no-ops, and prints what it counted.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "scan/FolderWalker.h"
#include "scan/ResultTable.h"
#include "scan/RunState.h"
#include "scan/ScanHost.h"
#include "platform/OpenFileLimit.h"
#include "platform/VolumeInfo.h"

namespace {

class SilentHost : public ScanHost {
public:
    bool isRunning() override { return true; }
    bool depthLimitOn() override { return false; }
    void showCountLine(std::int32_t, std::int32_t) override {}
    void showProgress(std::int32_t) override {}
    void letEventsRun() override {}
    void sleepMs(int) override {}
};

int walk(const char* path) {
    platform::raiseOpenFileLimit();
    SilentHost host;
    RunState state;
    state.Running = true;
    ResultTable table;
    FolderWalker walker(host, state, table);
    const std::int32_t cluster = platform::allocationUnit(path);
    double bytes = 0, alloc = 0;
    const auto start = std::chrono::steady_clock::now();
    walker.scanFolder(path, 0, 0, cluster, bytes, alloc);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("folders %d\nfiles %d\nbytes %.0f\nallocated %.0f\nrows %zu\nseconds %.3f\n", state.FolderCount,
                state.FileCount, bytes, alloc, table.size(), seconds);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "walk") == 0)
        return walk(argv[2]);
    std::fprintf(stderr, "usage: pelnaro-bench walk PATH\n");
    return 2;
}
