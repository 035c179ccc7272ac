#pragma once
// The largest files of the last run in a window of their own, beside the
// main window (whose layout stays as it is): their size and path, sortable
// by a click on a heading, and a pop-up menu on a file.
//
// The main window drives it: it clears it as a run starts and gives it the
// run's files when the run ends, finished or aborted. The pop-up menu opens
// the folder holding a file in the file manager; more entries for a file go
// into the menu's place for them (addFileAction), each told the selected
// file when it is chosen and enabled only while one is selected.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "scan/LargestFiles.h"
#include "scan/WalkOptions.h"

class QAction;
class QLabel;
class QMenu;
class QTreeView;
class LargestFilesModel;

class LargestFilesWindow : public QWidget {
    Q_OBJECT
public:
    // The files the window keeps of a run.
    static constexpr std::size_t kKeptFiles = 1000;

    // A window of its own; `parent` only owns it.
    explicit LargestFilesWindow(QWidget* parent = nullptr);

    // Shows `files` (ranked, biggest first) by `figure`. `onThisDisk`: their
    // paths are this machine's (a scan, not an export), so their folders
    // may be opened.
    void setFiles(std::vector<LargeFile> files, RowFigure figure, bool onThisDisk);
    // Empty, as while a run goes.
    void clear();
    // Shown, in front, with the focus in its list.
    void showInFront();

    // The file of the selected row; none when no row is selected.
    std::optional<LargeFile> selectedFile() const;
    // Adds an entry for the selected file to the pop-up menu, below the
    // ones there (a move to the trash goes here): `chosen` is called with
    // the file; `onlyOnThisDisk` keeps it disabled for an export's files.
    QAction* addFileAction(const QString& text, std::function<void(const LargeFile&)> chosen, bool onlyOnThisDisk);

    QTreeView* list() const { return list_; }
    QMenu* popupMenu() const { return menu_; }
    QAction* openFolderAction() const { return openFolder_; }
    const LargestFilesModel& model() const { return *model_; }

private:
    struct FileAction {
        QAction* action;
        bool onlyOnThisDisk;
    };

    void showMenu(const QPoint& where);
    void enableMenuEntries();
    void openContainingFolder();
    void showCount();

    LargestFilesModel* model_ = nullptr;
    QTreeView* list_ = nullptr;
    QLabel* count_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* openFolder_ = nullptr;
    std::vector<FileAction> fileActions_;  // every entry for the selected file, the open one first
    bool onThisDisk_ = false;
};
