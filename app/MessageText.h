#pragma once
// The texts of the message boxes.

#include <QString>

// The application title: caption of the window and of every message box.
QString applicationTitle();

// An error box text: a full stop is added when the text's last character
// sorts above "." (so a text ending in "." or a blank gets none).
QString withFullStop(const QString& text);

QString cannotCreateFileText(const QString& fileName);
QString streamWriteErrorText();
QString cannotCreateFolderText();
QString createFolderQuestionText();
QString savedToFileText(const QString& fileName);
QString savedToClipboardText();
