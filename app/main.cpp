#include <QApplication>
#include <QScreen>

#include "app/MessageText.h"
#include "app/TquorlForm.h"
#include "platform/LocaleSeparators.h"
#include "platform/OpenFileLimit.h"
#include "scan/NumberText.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    setNumberSeparators(platform::userNumberSeparators());
    platform::raiseOpenFileLimit();

    TquorlForm quorlForm;
    // Placed at the centre of the screen.
    if (const QScreen* screen = QApplication::primaryScreen())
        quorlForm.move(screen->availableGeometry().center() - quorlForm.rect().center());
    quorlForm.show();
    return QApplication::exec();
}
