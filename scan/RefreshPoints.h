#pragma once
// The refresh points every walk shares with its host, on the disk and over an
// export in memory alike: the count line changes at the 101st file of a
// folder; at every tenth finished folder the stars advance (0 to 10, then 0
// again) and show with the count line, the events run and the walk sleeps
// for a moment.

#include <cstdint>

#include "scan/RunFigures.h"
#include "scan/ScanHost.h"

namespace refresh {

constexpr std::int32_t kFilesPerRefresh = 100;
constexpr std::int32_t kVisitsPerProgress = 10;
constexpr std::int32_t kMostStars = 10;
constexpr int kProgressSleepMs = 10;

// A file was counted in a folder; `filesSinceRefresh` is that folder's own.
inline void fileCounted(std::int32_t& filesSinceRefresh, ScanHost& host, const RunFigures& figures) {
    if (++filesSinceRefresh <= kFilesPerRefresh)
        return;
    host.showCountLine(figures.FolderCount, figures.FileCount);
    host.letEventsRun();
    filesSinceRefresh = 0;
}

// A folder's visit ended.
inline void folderFinished(RunFigures& figures, ScanHost& host) {
    if (++figures.ProgressTick < kVisitsPerProgress)
        return;
    figures.ProgressTick = 0;
    if (++figures.ProgressStars > kMostStars)
        figures.ProgressStars = 0;
    host.showProgress(figures.ProgressStars);
    host.showCountLine(figures.FolderCount, figures.FileCount);
    host.letEventsRun();
    host.sleepMs(kProgressSleepMs);
}

}  // namespace refresh
