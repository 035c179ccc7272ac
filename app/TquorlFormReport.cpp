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
#include <QMimeData>
#include <cstddef>
#include <optional>

#include "app/MessageText.h"
#include "app/Prompts.h"
#include "app/TquorlForm.h"
#include "platform/PathJoin.h"
#include "report/ReportFile.h"
#include "report/ReportText.h"
#include "scan/Utf8Text.h"

namespace {

enum OutputMethod { AskForFileName = 0, FileInScannedFolder = 1, Clipboard = 2 };

const char kResultFileName[] = "quorl_result.txt";

// Beyond this size the report does not go on the clipboard: the clipboard
// holds it whole, and so does every program that pastes it. The file report
// is made a megabyte at a time and has no such bound.
constexpr std::size_t kClipboardLimitMegabytes = 128;
constexpr std::size_t kClipboardLimit = kClipboardLimitMegabytes << 20;

// The report for the clipboard as UTF-8, valid for every reader: a byte of a
// name that is not UTF-8 becomes U+FFFD, as the list shows it. No UTF-16
// copy is made (it took twice the report's size beside the table), nor a
// QString on the way. Nothing when it would be larger than kClipboardLimit;
// a report far beyond it is not even begun.
std::optional<QByteArray> clipboardText(const ResultTable& rows, const ReportTrailer& trailer) {
    const std::size_t estimate = reportSizeEstimate(rows);
    if (estimate > kClipboardLimit)
        return std::nullopt;
    QByteArray text;
    text.reserve(static_cast<qsizetype>(estimate));
    const bool whole = writeReportText(rows, trailer, [&](std::string_view piece) {
        forEachValidUtf8Piece(
            piece, [&](std::string_view valid) { text.append(valid.data(), static_cast<qsizetype>(valid.size())); });
        return static_cast<std::size_t>(text.size()) <= kClipboardLimit;
    });
    if (!whole)
        return std::nullopt;
    return text;
}

// The text types other programs ask for ("text/plain;charset=utf-8", and
// "text/plain", which X11 also hands out as UTF8_STRING), both sharing one buffer.
QMimeData* clipboardData(const QByteArray& text) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    data->setData(QStringLiteral("text/plain"), text);
    return data;
}

// The error box's text for a report file not written; nothing when it was.
std::optional<QString> failureText(const FileWriteResult& result, const std::string& target) {
    switch (result.outcome) {
        case FileWriteOutcome::Written:
            return std::nullopt;
        case FileWriteOutcome::CannotCreate:
            return cannotCreateFileText(target);
        case FileWriteOutcome::WriteFailed:
        case FileWriteOutcome::Stopped:  // the window asks for no stop during the write
            return streamWriteErrorText();
    }
    return streamWriteErrorText();
}

}  // namespace

bool TquorlForm::WriteReport(const std::string& target, bool toFile) {
    // The report's fixed texts, made the way the command line makes them (in
    // Japanese the summary lines show the same; in English they are translated).
    const ReportTrailer trailer = run_.trailer();
    if (!toFile) {
        const std::optional<QByteArray> text = clipboardText(run_.rows(), trailer);
        if (!text) {
            showError(clipboardTooLargeText(kClipboardLimitMegabytes));
            return false;
        }
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(clipboardData(*text));  // the clipboard owns it
        return true;
    }
    // A name the user chose: a link there leads to the file replaced.
    if (const std::optional<QString> failed =
            failureText(writeReportFile(target, run_.rows(), trailer, platform::TargetLinks::Follow), target)) {
        showError(*failed);
        return false;
    }
    return true;
}

void TquorlForm::writeChosenOutput(std::string_view path) {
    switch (cmbFile->currentIndex()) {
        case AskForFileName: {
            // Until a name was chosen, the dialog opens at the current folder.
            QFileDialog& dialog = saveDialog();
            if (lastSaveName_.isEmpty())
                dialog.setDirectory(QDir::currentPath());
            const std::optional<QString> chosen = prompts_->runSaveDialog(dialog);
            if (!chosen)
                return;
            // The dialog offers this name again next time, and its folder becomes
            // the current one, where the folder dialog opens next.
            lastSaveName_ = *chosen;
            dialog.selectFile(*chosen);
            QDir::setCurrent(QFileInfo(*chosen).absolutePath());
            const std::string target = QFile::encodeName(*chosen).toStdString();
            if (WriteReport(target, true))
                showMessage(savedToFileText(target));
            return;
        }
        case FileInScannedFolder: {
            // The scanned folder may belong to anyone: neither a link planted
            // at the name nor another folder (or a link) put in the folder's
            // own place during the scan may lead the report elsewhere. It goes
            // into the folder that was scanned, while its path still leads there.
            const std::string target = platform::joinPath(path, kResultFileName);
            if (const std::optional<QString> failed = failureText(run_.writeReportIntoFolder(kResultFileName), target))
                showError(*failed);
            else
                showMessage(savedToFileText(target));
            return;
        }
        case Clipboard:
            if (WriteReport({}, false))
                showMessage(savedToClipboardText());
            return;
        default:  // no entry selected: nothing is written
            return;
    }
}
