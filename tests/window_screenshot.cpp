// Scans a folder in the real window and saves a picture of the window.
// Usage: window_screenshot FOLDER OUTPUT.png

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTreeView>
#include <cstdio>

#include "app/MessageText.h"
#include "app/TquorlForm.h"
#include "platform/LocaleSeparators.h"
#include "scan/NumberText.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_screenshot FOLDER OUTPUT.png\n");
        return 2;
    }
    QApplication::setApplicationName(applicationTitle());
    setNumberSeparators(platform::userNumberSeparators());
    TquorlForm form;
    form.show();
    QApplication::processEvents();
    form.RunScan(argv[1]);
    form.ListView1ColumnClick(1);  // largest first
    form.ListView1->setCurrentIndex(form.ListView1->model()->index(1, 0));
    form.ListView1->setFocus();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
