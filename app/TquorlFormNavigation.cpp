// Moving between folders without the folder dialog: back and forward
// through the folders scanned in this window, up to the shown folder's
// parent, and a folder dropped on the window. Each is a run as 再実行
// starts one, and none acts during a run. Also the window's size and place,
// kept from one start to the next.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

#include "app/TquorlForm.h"
#include "app/WindowGeometry.h"
#include "platform/FolderListing.h"
#include "platform/PathClean.h"
#include "platform/PathJoin.h"

namespace {

// What a drop brings: the first folder among its local paths, and the first
// local path that is no folder (raw bytes; empty where there is none).
struct DroppedPaths {
    std::string folder;
    std::string other;
};

// The bytes of a file URL's path on this machine; empty for any other URL.
// Taken from the percent-encoded form: a name that is not UTF-8 arrives
// encoded byte by byte and keeps its bytes, which a QString would replace.
// A NUL ("%00") is in no path: the system would take the name cut there.
std::string localPathBytes(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    if (const QString host = url.host(); !host.isEmpty() && host != QStringLiteral("localhost"))
        return {};
    std::string path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    if (path.find('\0') != std::string::npos)
        return {};
    return path;
}

DroppedPaths droppedPaths(const QMimeData& data) {
    DroppedPaths dropped;
    for (const QUrl& url : data.urls()) {
        const std::string path = localPathBytes(url);
        if (path.empty())
            continue;
        if (platform::folderExists(path)) {
            dropped.folder = path;
            break;
        }
        if (dropped.other.empty())
            dropped.other = path;
    }
    return dropped;
}

bool hasLocalPath(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return !localPathBytes(url).empty(); });
}

// A drop copies at most: a source offering to move must not delete what it sent.
bool acceptAsCopy(QDropEvent& event) {
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event.possibleActions() & action) {
            event.setDropAction(action);
            event.accept();
            return true;
        }
    }
    event.ignore();
    return false;
}

}  // namespace

void TquorlForm::runFromHistory(FolderHistory::Step step) {
    if (busy())
        return;
    const std::string* target = history_.folderAt(step);
    if (!target)
        return;
    const std::string folder = *target;
    historyStep_.emplace(folder, step);
    executeFolder(folder);
    historyStep_.reset();  // also when the folder is gone and no run took it
}

void TquorlForm::goBack() {
    runFromHistory(FolderHistory::Step::Back);
}

void TquorlForm::goForward() {
    runFromHistory(FolderHistory::Step::Forward);
}

void TquorlForm::goUp() {
    if (busy())
        return;
    // Within an export the parent is the export's folder above, read from memory.
    if (run_.showsImport()) {
        if (run_.importFolder() != ImportTree::kRoot)
            RunImport(run_.importTree(), run_.importTree()->parent(run_.importFolder()),
                      std::string(run_.importFile()));
        return;
    }
    // Before any run the folder line holds no path; the root holds itself.
    if (lastFolder_.empty() || lastFolder_.front() != platform::kSeparator)
        return;
    const std::string parent = platform::parentFolder(lastFolder_);
    if (parent == lastFolder_)
        return;
    executeFolder(parent);
}

// A dropped file that is no folder is taken for an export.
void TquorlForm::dropFile(const std::string& path) {
    openImport(path);
}

void TquorlForm::dragEnterEvent(QDragEnterEvent* event) {
    if (busy() || !event->mimeData() || !hasLocalPath(*event->mimeData())) {
        event->ignore();
        return;
    }
    acceptAsCopy(*event);
}

void TquorlForm::dropEvent(QDropEvent* event) {
    if (busy() || !event->mimeData() || !acceptAsCopy(*event)) {
        event->ignore();
        return;
    }
    const DroppedPaths dropped = droppedPaths(*event->mimeData());
    // The run starts once the drop has returned, so that the file manager
    // that sent it is not kept waiting for the whole scan.
    if (!dropped.folder.empty()) {
        const std::string folder = platform::cleanFolderPath(dropped.folder);
        QMetaObject::invokeMethod(
            this, [this, folder] { executeFolder(folder); }, Qt::QueuedConnection);
    } else if (!dropped.other.empty()) {
        QMetaObject::invokeMethod(
            this, [this, path = dropped.other] { dropFile(path); }, Qt::QueuedConnection);
    } else {
        event->ignore();
    }
}

bool TquorlForm::keepGeometryIn(const std::string& settingsFile) {
    geometryFile_ = settingsFile;
    return restoreWindowGeometry(*this, geometryFile_);
}
