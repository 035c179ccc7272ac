// The report of a finished run and its three destinations: a file named in
// the save dialog, quorl_result.txt in the scanned folder, or the clipboard.

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QStringDecoder>
#include <algorithm>

#include "app/MessageText.h"
#include "app/Prompts.h"
#include "app/TquorlForm.h"
#include "platform/PathJoin.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"

namespace {

enum OutputMethod { AskForFileName = 0, FileInScannedFolder = 1, Clipboard = 2 };

const char kResultFileName[] = "quorl_result.txt";

QString shownPath(const std::string& path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// The report as the clipboard's text, decoded a piece at a time straight into
// it: the report is never held as UTF-8 beside its UTF-16 copy, nor is a
// piece decoded into a buffer of its own (a report of very long paths may take
// gigabytes, and every fresh page costs a fault).
QString clipboardText(const ResultTable& rows, const ReportTrailer& trailer) {
    QString text;
    text.resize(static_cast<qsizetype>(reportSizeEstimate(rows)));  // a UTF-8 byte makes at most one UTF-16 unit
    qsizetype used = 0;
    QStringDecoder decoder(QStringDecoder::Utf8);
    writeReportText(rows, trailer, [&](std::string_view piece) {
        const auto needed = used + static_cast<qsizetype>(piece.size());
        if (needed > text.size())
            text.resize(std::max(needed, text.size() + text.size() / 2));
        QChar* const end = decoder.appendToBuffer(text.data() + used, QByteArrayView(piece.data(), piece.size()));
        used = end - text.constData();
        return true;
    });
    text.truncate(used);
    return text;
}

}  // namespace

bool TquorlForm::WriteReport(const std::string& target, bool toFile, bool followLinks) {
    // The same texts the labels show, made the way the command line makes them.
    const ReportTrailer trailer = run_.trailer();
    if (!toFile) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(clipboardText(run_.rows(), trailer));
        return true;
    }
    const platform::TargetLinks links = followLinks ? platform::TargetLinks::Follow : platform::TargetLinks::Refuse;
    switch (writeReportFile(target, run_.rows(), trailer, links).outcome) {
        case FileWriteOutcome::Written:
            return true;
        case FileWriteOutcome::CannotCreate:
            showError(cannotCreateFileText(shownPath(target)));
            return false;
        case FileWriteOutcome::WriteFailed:
        case FileWriteOutcome::Stopped:  // the window asks for no stop during the write
            showError(streamWriteErrorText());
            return false;
    }
    return false;
}

void TquorlForm::writeChosenOutput(std::string_view path) {
    switch (cmbFile->currentIndex()) {
        case AskForFileName: {
            // Until a name was chosen, the dialog opens at the current folder.
            if (lastSaveName_.isEmpty())
                digFileSave->setDirectory(QDir::currentPath());
            const std::optional<QString> chosen = prompts_->runSaveDialog(*digFileSave);
            if (!chosen)
                return;
            // The dialog offers this name again next time, and its folder becomes
            // the current one, where the folder dialog opens next.
            lastSaveName_ = *chosen;
            digFileSave->selectFile(*chosen);
            QDir::setCurrent(QFileInfo(*chosen).absolutePath());
            if (WriteReport(QFile::encodeName(*chosen).toStdString(), true))
                showMessage(savedToFileText(*chosen));
            return;
        }
        case FileInScannedFolder: {
            // The scanned folder may belong to anyone: a link planted at the
            // name must not lead the report elsewhere.
            const std::string target = platform::joinPath(path, kResultFileName);
            if (WriteReport(target, true, false))
                showMessage(savedToFileText(shownPath(target)));
            return;
        }
        case Clipboard:
            WriteReport({}, false);
            showMessage(savedToClipboardText());
            return;
        default:  // no entry selected: nothing is written
            return;
    }
}
