#pragma once
// The main window: its controls, their handlers, and the run it drives.
//
// The class is split by concern:
//   TquorlForm.cpp         construction, wiring, message boxes, status bar
//   TquorlFormLayout.cpp   building the controls
//   TquorlFormCommands.cpp the tool bar, option controls and the list's commands
//   TquorlFormKeys.cpp     the keyboard shortcuts
//   TquorlFormNavigation.cpp  back, forward, up, a dropped folder, the kept geometry
//   TquorlFormRun.cpp      RunScan, ScanFolder, GetClusterSize and what the
//                          walk's host draws in the window
//   TquorlFormSort.cpp     column clicks and ListView1Compare
//   TquorlFormReport.cpp   WriteReport and the chosen output
//   TquorlFormImport.cpp   an ncdu export shown as a finished run
//   TquorlFormTreemap.cpp  the treemap window of the last run
//   TquorlFormTrash.cpp    a listed folder or a file of one moved to the trash
// The run itself (walk, figures, rows) is a ScanRun, which needs no window;
// the walk's host, with its pacing, is a WindowScanHost.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/FolderHistory.h"
#include "app/ResultListView.h"
#include "app/WindowScanHost.h"
#include "platform/Trash.h"
#include "run/ScanRun.h"
#include "scan/WalkOptions.h"
#include "scan/WalkRequest.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class LargestFilesWindow;
class LevelSpinBox;
class Prompts;
class ResultTableModel;
class TreemapWindow;

class TquorlForm : public QWidget, private WindowScanHost::Window {
    Q_OBJECT
public:
    explicit TquorlForm(QWidget* parent = nullptr);
    ~TquorlForm() override;

    // Replaces the modal windows (tests); the form keeps using the object given.
    void setPrompts(Prompts* prompts);
    // Called every time the form lets pending events run (tests).
    void setEventPumpHook(std::function<void()> hook) { eventPumpHook_ = std::move(hook); }

    // The run the window shows: its figures and rows.
    const ScanRun& run() const { return run_; }
    ResultTable& resultTable() { return run_.rows(); }
    ResultTableModel& tableModel() { return *tableModel_; }
    // The walk's host: its pacing clock (tests) and meter (the benchmark).
    WindowScanHost& scanHost() { return scanHost_; }
    // Is a run in progress? From RunScan's start until it returns, also
    // while a stopped walk unwinds; nothing that starts a run or re-orders
    // the list acts then.
    bool busy() const { return run_.running() || scanHost_.inRun(); }
    // The folder of the last run, raw bytes.
    const std::string& lastFolder() const { return lastFolder_; }
    // The text of a status bar panel (0 to 2).
    QString statusPanelText(int panel) const;

    // Controls, by their names.
    QFrame* Panel1 = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnExecute = nullptr;
    QToolButton* btnAbort = nullptr;
    QToolButton* btnReRun = nullptr;
    QToolButton* btnOption = nullptr;
    QFrame* pnlOption = nullptr;
    QCheckBox* chkLimit = nullptr;
    QLabel* Label1 = nullptr;
    LevelSpinBox* spnLevel = nullptr;
    QCheckBox* chkLog = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbFile = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* edtFolder = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblFol = nullptr;
    ResultListView* ListView1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* popM1 = nullptr;
    QAction* popM2 = nullptr;
    QAction* popM3 = nullptr;
    QAction* popLargestFiles = nullptr;
    QAction* popTreemap = nullptr;  // below the entries above
    QAction* popTrash = nullptr;
    QFileDialog* digFileSave = nullptr;  // made the first time a name is asked for (saveDialog)

    // The column clicked last, and each column's next direction (+1 or -1).
    std::int32_t SortColumn = 0;
    std::array<std::int32_t, 4> SortSign{};

    // Handlers.
    void FormCreate();
    void btnExecuteClick();
    void btnReRunClick();
    void btnAbortClick();
    void btnExitClick();
    void btnOptionClick();
    void chkLimitClick();
    void chkLogClick();
    void ListView1DblClick();
    void ListView1ColumnClick(int column);
    void PopupMenu1Popup();
    void popM3Click();
    // The largest files of the last run, in their own window (F8).
    void showLargestFiles();
    LargestFilesWindow& largestFilesWindow() { return *largestFiles_; }
    // The selected row's folder to the trash (its pop-up entry, the Delete key).
    void popTrashClick();
    // Moves the folder of row `row` to the trash once the user confirmed it,
    // and takes it out of the list and the figures at once: its row and the
    // rows below it go, the rows above it and the summary lines shrink.
    // Nothing happens during a run, for the scanned folder itself, for a row
    // of an export or on a kernel file system; a failure shows the error box
    // and changes nothing. True when it moved.
    bool trashRow(std::size_t row);
    // The same for the file `path` (raw bytes) below the folder of row
    // `row`, as the walk saw it (`identity`, and the figures it counted):
    // the row and those above it shrink by them and by one file.
    bool trashFileOfRow(std::size_t row, const std::string& path, const EntryIdentity& identity, std::uint64_t bytes,
                        std::uint64_t alloc);
    // 実行 with `folder` in place of the dialog's answer (the command line).
    void executeFolder(const std::string& folder);
    // The options of every later run (the command line): what it leaves out,
    // how it counts, whether it stays on one file system, what the rows show;
    // the level and the depth limit are the window's own controls'.
    void setWalkOptions(const WalkOptions& options) { walkOptions_ = options; }
    // Runs as 再実行 does, on the folder before or after the shown one in
    // the window's history, or on the shown one's parent (Alt+Left,
    // Alt+Right, Alt+Up; within an export, its folder above); nothing
    // during a run or where there is none.
    void goBack();
    void goForward();
    void goUp();
    // A dropped path that is no folder (raw bytes): opened as an export.
    void dropFile(const std::string& path);
    // The folders scanned in this window and the place of the shown one.
    const FolderHistory& history() const { return history_; }
    // Takes the window's size and place from the settings file
    // `settingsFile` (raw bytes) and writes them back there when it closes;
    // false when none were saved.
    bool keepGeometryIn(const std::string& settingsFile);
    // Shows the ncdu export in `file` (raw bytes) as a finished run of the
    // tree it holds, with no disk read; one that cannot be read, or that is
    // not a regular file (never waited for), gets an error box and changes
    // nothing (a dropped file).
    void openImport(const std::string& file);
    // The same for an export read already from `file`.
    void showImport(std::shared_ptr<const ImportTree> tree, const std::string& file);

    // The treemap of the last run, in a window of its own (F9): opened
    // (made the first time); emptied; drawn anew from the rows as they are
    // now (when the window is hidden, once it shows; nothing during a run);
    // the folder of list row `row` outlined (-1: none).
    void showTreemap();
    void clearTreemap();
    void rebuildTreemap();
    void outlineRowInTreemap(int row);
    // The treemap window, if it was opened.
    TreemapWindow* treemapWindow() const { return treemapWindow_; }

    // The work.
    void RunScan(std::string_view path);
    // RunScan for `folder` of an export read from `file`: its tree in memory walked.
    void RunImport(std::shared_ptr<const ImportTree> tree, ImportTree::Folder folder, const std::string& file);
    std::int32_t GetClusterSize(std::string_view path);
    bool ScanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster, double& bytes,
                    double& alloc);
    int ListView1Compare(std::size_t item1, std::size_t item2) const;
    // Writes the report to the file `target` (raw bytes), or to the clipboard;
    // false, after the error box, when it was not written (a report too large
    // for the clipboard among others).
    bool WriteReport(const std::string& target, bool toFile);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // WindowScanHost::Window: what the walk's host shows in the window.
    void drawCountLine(std::int32_t folders, std::int32_t files) override;
    void drawProgress(std::int32_t stars) override;
    void publishRows() override;
    void runPendingEvents() override;

    void buildLayout();
    QFileDialog& saveDialog();
    void bindKeys();
    void letEventsRun() { scanHost_.runEventsNow(); }
    void wireHandlers();
    void setStatusPanelText(int panel, const QString& text);
    void showFolderPath(std::string_view path);
    void runFromHistory(FolderHistory::Step step);
    void writeChosenOutput(std::string_view path);
    void startAndWalk(const std::string& path, const std::function<void()>& start, const QString& sourceTip);
    void walkAndFinish(const std::string& folder, std::int32_t cluster);
    int selectedRow() const;
    bool rowFiguresCanShrink(std::size_t row) const;
    bool canTrashRow(std::size_t row) const;
    void trashLargeFile(const LargeFile& file);
    void wireLargeFileTrash();
    bool moveToTrash(const std::string& path, platform::TrashedKind kind, const EntryIdentity& seen);
    void showShrunkFigures();
    void showSummaryLines();
    void showLargestFilesOfRun();
    void beginToolbarRun();
    void endToolbarRun();
    void restoreNormalCursor();
    void showSortIndicator();
    void showMessage(const QString& text);
    void showError(const QString& text);
    void selectRowOfPath(PathStore::Node path);

    ScanRun run_;
    ResultTableModel* tableModel_ = nullptr;
    LargestFilesWindow* largestFiles_ = nullptr;  // a window of its own, made with the form
    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_ = nullptr;
    std::function<void()> eventPumpHook_;
    std::string lastFolder_;  // raw bytes of the folder edtFolder shows
    QString lastSaveName_;    // the file chosen last in the save dialog
    QLabel* statusPanels_[3] = {};
    WindowScanHost scanHost_{run_, *this};
    bool closing_ = false;    // the window was closed; the program ends when the run returns
    bool sortShown_ = false;  // the list is in the order of the last column click

    WalkOptions walkOptions_;  // for every run, from the command line
    FolderHistory history_;
    // A step through the history on its way to RunScan, with its folder: a
    // run of that folder moves the place instead of adding a folder.
    std::optional<std::pair<std::string, FolderHistory::Step>> historyStep_;
    std::string geometryFile_;  // empty: the geometry is not kept
    TreemapWindow* treemapWindow_ = nullptr;
};
