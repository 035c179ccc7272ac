#pragma once
// The refresh points every walk shares with its host, on the disk and over an
// export in memory alike: the count line changes at the 101st file of a
// folder; at every tenth finished folder the stars advance (0 to 10, then 0
// again) and show with the count line, the events run and the walk sleeps
// for a moment. Between them, the events still run wherever the host finds
// them overdue (entryMet).

#include <cstdint>

#include "scan/RunFigures.h"
#include "scan/ScanHost.h"

namespace refresh {

constexpr std::int32_t kFilesPerRefresh = 100;
constexpr std::int32_t kVisitsPerProgress = 10;
constexpr std::int32_t kMostStars = 10;
constexpr int kProgressSleepMs = 10;
constexpr std::int32_t kFilesPerClockCheck = 16;  // files between two looks at the host's clock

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

// An entry of a folder was met, before it is counted or entered: going down
// a chain no folder finishes, and a long listing of subfolders may hold no
// file, so the host is asked whether events are overdue at every folder met
// and every kFilesPerClockCheck files (`filesSinceCheck` is the walk's own).
inline void entryMet(std::int32_t& filesSinceCheck, bool isFolder, ScanHost& host) {
    if (!isFolder && ++filesSinceCheck < kFilesPerClockCheck)
        return;
    filesSinceCheck = 0;
    if (host.eventsOverdue())
        host.letEventsRun();
}

}  // namespace refresh
