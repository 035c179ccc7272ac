#include "report/ReportFile.h"

FileWriteResult writeTextFile(const std::string& path, std::string_view text, platform::TargetLinks links) {
    switch (platform::replaceFile(path, text, links)) {
    case platform::SafeWriteResult::Written:
        return FileWriteResult::Written;
    case platform::SafeWriteResult::CannotCreate:
        return FileWriteResult::CannotCreate;
    case platform::SafeWriteResult::WriteFailed:
        return FileWriteResult::WriteFailed;
    }
    return FileWriteResult::CannotCreate;
}
