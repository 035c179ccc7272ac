#pragma once
// The texts of the message boxes.

#include <QString>
#include <cstddef>
#include <string_view>

// The application title: caption of the window and of every message box.
QString applicationTitle();

// An error box text: a full stop is added when the text's last character
// sorts above "." (so a text ending in "." or a blank gets none).
QString withFullStop(const QString& text);

// A file name (raw bytes) shows as the list shows paths: a line feed or other
// control character in it is escaped, never a line break of the box.
QString cannotCreateFileText(std::string_view fileName);
QString streamWriteErrorText();
QString cannotCreateFolderText();
QString createFolderQuestionText();
QString savedToFileText(std::string_view fileName);
QString savedToClipboardText();
// The report was not put on the clipboard: it would be larger than
// `limitMegabytes` megabytes.
QString clipboardTooLargeText(std::size_t limitMegabytes);
// Memory ran out: the run ends as an aborted one, or the report is not written.
QString outOfMemoryText();

// An export that could not be shown (`--import`, a dropped file), with why:
// the system's reason, or where the export goes wrong.
QString cannotReadExportText(std::string_view fileName, std::string_view reason);
// An export too large for the memory there is.
QString exportOutOfMemoryText(std::string_view fileName);
