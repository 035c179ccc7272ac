#pragma once
// The summary lines a finished or aborted run shows.

#include <QString>
#include <cstdint>
#include <string_view>

// "　1,234 フォルダ   5,678 ファイル   9,999 バイト ( 10 KB / 0.01 MB / 0.0 GB ) "
QString informationLine(std::int32_t folders, std::int32_t files, double totalBytes);

// "　ディスク上のサイズ　12,288 バイト ( 12 KB / 0.01 MB / 0.0 GB ) "
QString diskSizeLine(double totalAlloc);

// The count line of an aborted run: "12 フォルダ   345 ファイル       処理中断！！"
QString abortedLine(std::int32_t folders, std::int32_t files);

// "アロケーションサイズ　4096 バイト"
QString allocationLine(std::int32_t cluster);

// The status text after an aborted run.
QString abortedStatusText();
// The status text after a run the walk had to end itself, no descriptor
// being left to open a folder with: the user never asked it to stop.
QString descriptorsShortStatusText();

// Status panel 0 and the report's allocation line for a run over an export
// read from `file` (raw bytes; its last name shown, escaped as paths are):
// "取込元　usage.json".
QString importSourceLine(std::string_view file);
