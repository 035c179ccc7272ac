/*
 * Switches the interface language by removing the translators installed earlier, then loading
 * those of the new one. The object name set in install is what lets the next switch find them.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The translators this file installs, told from any others by their name.
const QString kInstalledName = QStringLiteral("pelnaro-translation");

void removeInstalled(QCoreApplication& application) {
    for (QTranslator* translator : application.findChildren<QTranslator*>(kInstalledName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

bool install(QCoreApplication& application, const QString& name, const QString& directory) {
    // The application owns the translator, which must outlive this call because Qt keeps only a
    // pointer to it.
    auto* translator = new QTranslator(&application);
    translator->setObjectName(kInstalledName);
    if (!translator->load(name, directory) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace

bool installTranslations(QCoreApplication& application, InterfaceLanguage language, const QString& qtDirectory) {
    // Removal comes before loading, so a switch to Japanese drops the English texts, and a failed
    // load leaves source texts rather than the previous language.
    removeInstalled(application);
    const QString qtFrom = qtDirectory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : qtDirectory;
    if (language == InterfaceLanguage::Japanese)
        return install(application, QStringLiteral("qtbase_ja"), qtFrom);
    // Built into the program (translations/), so that it is found wherever the program runs.
    const bool own = install(application, QStringLiteral("pelnaro_en"), QStringLiteral(":/translations"));
    install(application, QStringLiteral("qtbase_en"), qtFrom);
    // Only the program's own texts decide the result.
    return own;
}
