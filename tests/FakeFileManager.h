#pragma once
// An xdg-open of our own, first on PATH: it notes every folder it is asked to
// open, so the test sees what the program started and no file manager opens.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>

#include "FixtureTree.h"

class FakeFileManager {
public:
    FakeFileManager() : log_(dir_.path("opened")), savedPath_(qgetenv("PATH")) {
        namespace fs = std::filesystem;
        const fs::path script(dir_.path("xdg-open"));
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_ << "'\n";
        fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        qputenv("PATH", QByteArray::fromStdString(dir_.root()) + ':' + savedPath_);
    }
    ~FakeFileManager() { qputenv("PATH", savedPath_); }
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    QStringList opened() const {
        QFile file(QString::fromStdString(log_));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    FixtureTree dir_;
    std::string log_;
    QByteArray savedPath_;
};
