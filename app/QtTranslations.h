#pragma once
// The window's texts in its language: the program's own (its Japanese
// source texts, or a translation built into the program) and Qt's own
// (standard buttons, the file dialog) in the same language, whatever the
// user's locale.

#include <QString>

#include "app/InterfaceLanguage.h"

class QCoreApplication;

// Installs the translations of `language`, in place of those installed
// before: for Japanese Qt's Japanese texts from `qtDirectory` (by default
// where Qt keeps its translations); for English the program's English texts,
// and Qt's English ones where they are there (Qt's source texts are English).
// Returns false when a translation the language needs is missing: the
// texts it would translate then show as they are.
bool installTranslations(QCoreApplication& application, InterfaceLanguage language,
                         const QString& qtDirectory = QString());
