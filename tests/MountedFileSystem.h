#pragma once
// A file system mounted on a folder of a fixture tree for as long as this
// lives, unmounted when it goes (also when a test fails on the way). Declare
// it after the tree, so it goes first. Mounting needs root rights; when it
// fails, `reason` says why, for QSKIP.

#include <QProcess>
#include <QString>
#include <string>

struct MountedFileSystem {
    std::string path;
    bool mounted = false;
    QString reason;

    // `type` as mount -t takes it: "tmpfs", "proc", "sysfs".
    MountedFileSystem(const QString& type, const std::string& where) : path(where) {
        QStringList arguments{QStringLiteral("-t"), type};
        if (type == QLatin1String("tmpfs"))
            arguments << QStringLiteral("-o") << QStringLiteral("size=4m");
        arguments << QStringLiteral("pelnaro-test") << QString::fromStdString(path);
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        if (!mount.waitForFinished(60000)) {
            reason = QStringLiteral("mount could not be run: ") + mount.errorString();
            return;
        }
        mounted = mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        if (!mounted)
            reason = QStringLiteral("mounting a %1 is not allowed here (needs root or CAP_SYS_ADMIN): %2")
                         .arg(type, QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
    }
    // A mount still busy is detached all the same, so the tree's removal
    // never reaches into it.
    ~MountedFileSystem() {
        const QString where = QString::fromStdString(path);
        if (mounted && QProcess::execute(QStringLiteral("umount"), {where}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), where});
    }
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;
};
