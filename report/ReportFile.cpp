#include "report/ReportFile.h"

#include "report/ReportText.h"

namespace {

FileWriteResult resultOf(platform::SafeWriteResult result) {
    switch (result) {
    case platform::SafeWriteResult::Written:
        return FileWriteResult::Written;
    case platform::SafeWriteResult::CannotCreate:
        return FileWriteResult::CannotCreate;
    case platform::SafeWriteResult::WriteFailed:
        return FileWriteResult::WriteFailed;
    }
    return FileWriteResult::CannotCreate;
}

}  // namespace

FileWriteResult writeTextFile(const std::string& path, std::string_view text, platform::TargetLinks links) {
    return resultOf(platform::replaceFile(path, text, links));
}

FileWriteResult writeReportFile(const std::string& path, const ResultTable& table, const ReportTrailer& trailer,
                                platform::TargetLinks links) {
    return resultOf(platform::replaceFileWith(
        path, [&](const platform::PieceWriter& write) { return writeReportText(table, trailer, write); }, links));
}
