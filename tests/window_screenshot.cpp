// Builds a sample folder tree with sparse files of several gigabytes, scans
// it in the real window, sorts it by size and saves a picture of the window.
// Usage: window_screenshot OUTPUT.png [FOLDER [FOLDERS]]
// Without FOLDER the sample tree is made in a new folder "pelnaro-sample"
// under the temporary folder and removed afterwards. With FOLDERS the picture
// is taken during the scan instead, once that many folders are counted, as
// the screen shows the window then (not drawn anew for the picture).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "app/MessageText.h"
#include "app/QtTranslations.h"
#include "app/TquorlForm.h"
#include "platform/LocaleSeparators.h"
#include "scan/NumberText.h"

namespace {

constexpr qint64 kMiB = 1024 * 1024;

struct SampleFile {
    const char* path;
    qint64 size;
};

// A home folder as a user has it: a few big folders, deep sibling folders
// whose paths differ only at their ends.
const SampleFile kSample[] = {
    {"VirtualBox VMs/debian-12/debian-12.vdi", 9800 * kMiB},
    {"Videos/2025 夏休み/day1.mp4", 3300 * kMiB},
    {"Videos/2025 夏休み/day2.mp4", 2100 * kMiB},
    {"Videos/keynote.mkv", 1400 * kMiB},
    {"Music/album.flac", 640 * kMiB},
    {".cache/mozilla/firefox/profiles/x7k2.default-release/cache2/entries/a", 310 * kMiB},
    {".cache/mozilla/firefox/profiles/x7k2.default-release/cache2/doomed/b", 2 * kMiB},
    {".cache/mozilla/firefox/profiles/x7k2.default-release/startupCache/c", 9 * kMiB},
    {".cache/mozilla/firefox/profiles/x7k2.default-release/thumbnails/d", 1 * kMiB},
    {"Documents/請求書/2025.pdf", 3 * kMiB},
    {"Documents/notes.txt", 12345},
};

// Sparse files: their sizes count, their blocks are never written.
bool makeSample(const QString& root) {
    for (const SampleFile& sample : kSample) {
        const QString path = root + QLatin1Char('/') + QString::fromUtf8(sample.path);
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(sample.size))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: window_screenshot OUTPUT.png [FOLDER [FOLDERS]]\n");
        return 2;
    }
    QApplication::setApplicationName(applicationTitle());
    installTranslations(application, InterfaceLanguage::Japanese);
    setNumberSeparators(platform::userNumberSeparators());

    QString folder = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const long takeDuringAt = argc == 4 ? std::atol(argv[3]) : 0;
    bool madeSample = false;
    if (folder.isEmpty()) {
        folder = QDir::tempPath() + QStringLiteral("/pelnaro-sample");
        // Never write into a folder that was there before.
        if (!QDir().mkdir(folder)) {
            std::fprintf(stderr, "window_screenshot: cannot make %s (remove it if it is left over)\n",
                         qPrintable(folder));
            return 1;
        }
        madeSample = true;
        if (!makeSample(folder)) {
            std::fprintf(stderr, "window_screenshot: cannot make the sample tree\n");
            QDir(folder).removeRecursively();
            return 1;
        }
    }

    TquorlForm form;
    form.show();
    QApplication::processEvents();
    QPixmap during;
    if (takeDuringAt > 0) {
        form.setEventPumpHook([&] {
            if (during.isNull() && form.run().figures().FolderCount >= takeDuringAt)
                during = form.screen()->grabWindow(form.winId());
        });
    }
    form.RunScan(QFile::encodeName(folder).toStdString());
    form.setEventPumpHook({});
    if (takeDuringAt > 0) {
        const bool saved = !during.isNull() && during.save(QString::fromLocal8Bit(argv[1]), "PNG");
        if (madeSample)
            QDir(folder).removeRecursively();
        return saved ? 0 : 1;
    }
    form.ListView1ColumnClick(1);  // largest first
    form.ListView1->setCurrentIndex(form.ListView1->model()->index(1, 0));
    form.ListView1->setFocus();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const bool saved = form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    if (madeSample)
        QDir(folder).removeRecursively();
    return saved ? 0 : 1;
}
