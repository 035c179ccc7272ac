#pragma once
// The report's summary lines: fixed texts, the same in every language, since
// scripts and tests read the report. The window shows its own, in its
// language (app/ShownSummary.h).

#include <QString>
#include <cstdint>
#include <string_view>

// "　1,234 フォルダ   5,678 ファイル   9,999 バイト ( 10 KB / 0.01 MB / 0.0 GB ) "
QString informationLine(std::int32_t folders, std::int32_t files, double totalBytes);

// "　ディスク上のサイズ　12,288 バイト ( 12 KB / 0.01 MB / 0.0 GB ) "
QString diskSizeLine(double totalAlloc);

// "アロケーションサイズ　4096 バイト"
QString allocationLine(std::int32_t cluster);

// The report's allocation line for a run over an export read from `file`
// (raw bytes; its last name shown, escaped as paths are): "取込元　usage.json".
QString importSourceLine(std::string_view file);
// The last name of `file`, escaped as paths are: "usage.json".
QString importSourceName(std::string_view file);
