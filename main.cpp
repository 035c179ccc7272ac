#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QTimer>
#include <new>
#include <optional>

#include "app/EventDescriptors.h"
#include "app/InterfaceLanguage.h"
#include "app/MessageText.h"
#include "app/QtTranslations.h"
#include "app/SettingsFile.h"
#include "app/TquorlForm.h"
#include "app/UnreachableDisplayGuard.h"
#include "cli/CommandLine.h"
#include "cli/ReportCommand.h"
#include "platform/FolderListing.h"
#include "platform/LocaleSeparators.h"
#include "platform/OpenFileLimit.h"
#include "platform/PathClean.h"
#include "platform/SafeFileWrite.h"
#include "platform/StandardStreams.h"
#include "run/NcduImport.h"
#include "scan/NumberText.h"

namespace {

// Without any of these the window has nowhere to go. With one, the display
// it names may still be unreachable: see UnreachableDisplayGuard.
bool displayNamed() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The language asked for, kept for later starts; none asked for: the one kept.
InterfaceLanguage windowLanguage(LanguageChoice choice, const std::string& settingsFile) {
    if (choice == LanguageChoice::Kept)
        return savedLanguage(settingsFile);
    const InterfaceLanguage language =
        choice == LanguageChoice::English ? InterfaceLanguage::English : InterfaceLanguage::Japanese;
    saveLanguage(settingsFile, language);
    return language;
}

// `folder`: absolute and clean, raw bytes; empty when none was given.
// `imported`: an export read from `importFile` to show instead, if any.
int runWindow(int argc, char* argv[], const std::string& folder, const WalkOptions& walkOptions,
              LanguageChoice language, const NcduImport& imported = {}, const std::string& importFile = {}) {
    // A display that cannot be reached ends the program with the no-display
    // message while the application object is made, instead of a core dump.
    // Below this the toolkit would end the program, or show a window that never paints.
    platform::raiseOpenFileLimit();
    if (const long limit = platform::openFileLimit(); limit >= 0 && limit < descriptorsForWindow())
        return tooFewDescriptorsForWindow(limit, descriptorsForWindow());
    std::optional<UnreachableDisplayGuard> displayGuard(std::in_place, noDisplayForWindow);
    QApplication application(argc, argv);
    displayGuard.reset();
    QApplication::setApplicationName(applicationTitle());
    const std::string settingsFile = userSettingsFile();
    installTranslations(application, windowLanguage(language, settingsFile));
    // The window ends the program itself: closing it during a run lets the run finish first.
    QApplication::setQuitOnLastWindowClosed(false);
    setNumberSeparators(platform::userNumberSeparators());
    platform::ignoreFileSizeSignal();

    TquorlForm quorlForm;
    quorlForm.setWalkOptions(walkOptions);
    // Where it was closed last; the first time at the centre of the screen.
    const bool placed = quorlForm.keepGeometryIn(settingsFile);
    if (const QScreen* screen = QApplication::primaryScreen(); screen && !placed)
        quorlForm.move(screen->availableGeometry().center() - quorlForm.rect().center());
    quorlForm.show();
    if (!folder.empty()) {
        // A folder given to the window is scanned as soon as the event loop runs.
        QTimer::singleShot(0, &quorlForm, [&quorlForm, folder] { quorlForm.executeFolder(folder); });
    }
    if (imported.tree) {
        QTimer::singleShot(0, &quorlForm,
                           [&quorlForm, &imported, &importFile] { quorlForm.showImport(imported.tree, importFile); });
    }
    return QApplication::exec();
}

int runProgram(int argc, char* argv[]) {
    // Before anything opens a descriptor that could take a closed stream's number.
    platform::occupyClosedStandardStreams();
    const CommandLine command = parseCommandLine(argc, argv);
    if (command.mode != CommandMode::Window) {
        // No platform plugin is loaded on this path: it works without a display.
        QCoreApplication application(argc, argv);
        return runWithoutWindow(command);
    }
    // A FOLDER that is none is refused before any window opens: a window
    // with nothing to scan and a 再実行 that does nothing would only mislead.
    std::string folder;
    if (command.hasFolder) {
        folder = platform::cleanFolderPath(command.folder);
        if (!platform::folderExists(folder))
            return refuseNotAFolder(command.folder);
    }
    // An export given to the window is read before it opens: one that cannot
    // be shown is told here, as a FOLDER that is none.
    NcduImport imported;
    if (command.hasImport) {
        imported = readNcduExport(command.importFile, platform::InputOrigin::Named);
        if (!imported.tree)
            return refuseImport(command.importFile, imported);
    }
    if (!displayNamed())
        return noDisplayForWindow("DISPLAY and WAYLAND_DISPLAY are unset");
    return runWindow(argc, argv, folder, command.walkOptions, command.language, imported, command.importFile);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Memory that runs out (an export of millions of folders under a memory
    // limit) ends the program with a message instead of a core dump; a new
    // report file on the way is removed as the stack unwinds.
    try {
        return runProgram(argc, argv);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}
