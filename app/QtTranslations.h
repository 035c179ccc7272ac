#pragma once
// Qt's own texts (standard buttons, the file dialog) in Japanese, like the
// rest of the window, whatever the user's locale.

#include <QString>

class QCoreApplication;

// Installs Qt's Japanese translations from `directory` (by default where Qt
// keeps its translations). Returns false, changing nothing, when they are
// missing: the program then shows Qt's own texts untranslated.
bool installQtTranslations(QCoreApplication& application, const QString& directory = QString());
