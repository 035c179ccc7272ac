#include "report/ReportFile.h"

#include <cstdio>

FileWriteResult writeTextFile(const std::string& path, std::string_view text) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return FileWriteResult::CannotCreate;
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file)
        return FileWriteResult::CannotCreate;
    bool complete = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    complete = std::fflush(file) == 0 && complete;
    complete = std::fclose(file) == 0 && complete;
    return complete ? FileWriteResult::Written : FileWriteResult::WriteFailed;
}
