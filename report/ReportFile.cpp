/*
 * Turns report text into files by passing each job to the platform's replace functions: a ready
 * text goes whole, a table goes as a callback that produces it in pieces.
 */
#include "report/ReportFile.h"

#include "report/ReportText.h"

FileWriteResult writeTextFile(const std::string& path, std::string_view text, platform::TargetLinks links) {
    return platform::replaceFile(path, text, links);
}

FileWriteResult writeReportFile(const std::string& path, const ResultTable& table, const ReportTrailer& trailer,
                                platform::TargetLinks links, const platform::StopRequest& stop) {
    // The rows are sorted inside this callback, before its first `write`, so no piece arrives
    // until the whole order is known.
    return platform::replaceFileWith(
        path, [&](const platform::PieceWriter& write) { return writeReportText(table, trailer, write); }, links, stop);
}

FileWriteResult writeReportFileInFolder(std::string_view folderPath, const platform::NotedFolder& folder,
                                        const std::string& name, const ResultTable& table, const ReportTrailer& trailer,
                                        platform::TargetLinks links, const platform::StopRequest& stop) {
    // A refused piece ends the callback with false; a report under 1 MiB comes as one piece,
    // trailer included.
    return platform::replaceFileInFolder(
        folderPath, folder, name,
        [&](const platform::PieceWriter& write) { return writeReportText(table, trailer, write); }, links, stop);
}
