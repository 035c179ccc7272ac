#pragma once
// Folder paths made into texts for the screen. A path may be hundreds of
// kilobytes long; the list draws only a bounded part of it, and a tool tip
// shows at most a few screens of it, broken into lines. Control characters
// show escaped as in the report ("\n", "\t", "\xHH", scan/PathEscape.h): a
// newline would otherwise break the row's one line, and the message boxes
// show paths so too.

#include <QString>
#include <cstddef>
#include <string_view>

// Bytes kept from each end of a path the list is given: more than the widest
// column can show of either end (the view elides in the middle): 1024 of the
// narrowest characters, 3 pixels each, fill a column 6000 pixels wide.
inline constexpr std::size_t kShownEndBytes = 1024;
// Characters kept from each end of a tool tip, and the length of its lines.
inline constexpr qsizetype kTipEndChars = 1024;
inline constexpr qsizetype kTipLineChars = 100;

// The path decoded for display (broken bytes as U+FFFD, control characters
// escaped): whole when short, else its first and last kShownEndBytes bytes,
// cut at character boundaries, joined by "…".
QString shownPath(std::string_view raw);

// The whole path decoded for display, control characters escaped.
QString escapedText(std::string_view raw);

// A tool tip for `text`: at most kTipEndChars characters from each end
// (joined by "…"), in lines of at most kTipLineChars characters, broken
// after a "/" where there is one.
QString tipText(const QString& text);
