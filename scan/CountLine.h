#pragma once
// The texts the walker shows while it works.

#include <QString>
#include <cstdint>

// "12 フォルダ   345 ファイル   ": the counts so far, in plain decimal.
QString countLineText(std::int32_t folders, std::int32_t files);

// "処理中...　　" followed by `stars` asterisks.
QString progressText(std::int32_t stars);
