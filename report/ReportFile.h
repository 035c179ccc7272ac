#pragma once
// Writing the report to a file.

#include <string>
#include <string_view>

#include "platform/SafeFileWrite.h"

class ResultTable;
struct ReportTrailer;

// How a write ended (Written, CannotCreate, WriteFailed, Stopped) and why:
// `reason()` gives the text for a message.
using FileWriteResult = platform::SafeWriteResult;
using FileWriteOutcome = platform::WriteOutcome;

// Replaces (or creates) the regular file `path` (raw bytes) with `text`. The
// text goes to a new file beside the target, renamed over it once complete:
// a failed write leaves the old file whole and no partial one. Anything but a
// regular file or a free name at `path` (a FIFO, a device, a folder) is not
// written. With TargetLinks::Follow, as for a name the user chose, a link at
// `path` leads to the file replaced; TargetLinks::Refuse is for a fixed name
// in a folder others may control, where a link is refused.
FileWriteResult writeTextFile(const std::string& path, std::string_view text,
                              platform::TargetLinks links = platform::TargetLinks::Follow);

// The report of `table` written to `path` as writeTextFile writes a text, but
// made piece by piece, so that it is never held whole in memory. `stop` is
// asked between pieces: when it says stop, the old file stays and the result
// is Stopped.
FileWriteResult writeReportFile(const std::string& path, const ResultTable& table, const ReportTrailer& trailer,
                                platform::TargetLinks links = platform::TargetLinks::Follow,
                                const platform::StopRequest& stop = {});

// The report written as `name` in the folder at `folderPath` as writeReportFile
// writes it, only while that path still leads to the folder `folder` (one
// looked at earlier): a folder gone, moved away or replaced gets CannotCreate
// and nothing is written anywhere.
FileWriteResult writeReportFileInFolder(std::string_view folderPath, const platform::NotedFolder& folder,
                                        const std::string& name, const ResultTable& table, const ReportTrailer& trailer,
                                        platform::TargetLinks links, const platform::StopRequest& stop = {});
