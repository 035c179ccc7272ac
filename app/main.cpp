#include <QApplication>
#include <QScreen>

#include "app/MessageText.h"
#include "app/QtTranslations.h"
#include "app/TquorlForm.h"
#include "platform/LocaleSeparators.h"
#include "platform/OpenFileLimit.h"
#include "scan/NumberText.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    installQtTranslations(application);
    // The window ends the program itself: closing it during a run lets the run finish first.
    QApplication::setQuitOnLastWindowClosed(false);
    setNumberSeparators(platform::userNumberSeparators());
    platform::raiseOpenFileLimit();

    TquorlForm quorlForm;
    // Placed at the centre of the screen.
    if (const QScreen* screen = QApplication::primaryScreen())
        quorlForm.move(screen->availableGeometry().center() - quorlForm.rect().center());
    quorlForm.show();
    return QApplication::exec();
}
