#pragma once
// The count, summary and status texts the window shows, in the window's
// language. The report keeps its own fixed texts (run/SummaryText.h) in every
// language: it is a file format that scripts read. With no translation
// installed, each text here is the report's, character for character.

#include <QString>
#include <cstdint>
#include <string_view>

// "　1,234 フォルダ   5,678 ファイル   9,999 バイト ( 10 KB / 0.01 MB / 0.0 GB ) "
QString shownInformationLine(std::int32_t folders, std::int32_t files, double totalBytes);
// "　ディスク上のサイズ　12,288 バイト ( 12 KB / 0.01 MB / 0.0 GB ) "
QString shownDiskSizeLine(double totalAlloc);
// The counts so far, in plain decimal: "12 フォルダ   345 ファイル   ".
QString shownCountLine(std::int32_t folders, std::int32_t files);
// The count line of an aborted run: "12 フォルダ   345 ファイル       処理中断！！".
QString shownAbortedLine(std::int32_t folders, std::int32_t files);
// "処理中...　　" followed by `stars` asterisks.
QString shownProgressText(std::int32_t stars);
// Status panel 0: "アロケーションサイズ　4096 バイト".
QString shownAllocationLine(std::int32_t cluster);
// Status panel 0 for an export read from `file` (raw bytes): "取込元　usage.json".
QString shownImportSourceLine(std::string_view file);
// The status text after an aborted run.
QString shownAbortedStatusText();
// The status text after a run that ran out of descriptors.
QString shownDescriptorsShortStatusText();
