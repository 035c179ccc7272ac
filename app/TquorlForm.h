#pragma once
// The main window: its controls, their handlers, and the run it drives.
//
// The class is split by concern:
//   TquorlForm.cpp         construction, wiring, message boxes, status bar
//   TquorlFormLayout.cpp   building the controls
//   TquorlFormCommands.cpp the tool bar, option controls and the list's commands
//   TquorlFormKeys.cpp     the keyboard shortcuts
//   TquorlFormRun.cpp      RunScan, ScanFolder, GetClusterSize and what the
//                          walk's host draws in the window
//   TquorlFormSort.cpp     column clicks and ListView1Compare
//   TquorlFormReport.cpp   WriteReport and the chosen output
// The run itself (walk, figures, rows) is a ScanRun, which needs no window;
// the walk's host, with its pacing, is a WindowScanHost.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/ResultListView.h"
#include "app/WindowScanHost.h"
#include "run/ScanRun.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class LevelSpinBox;
class Prompts;
class ResultTableModel;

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
    QFileDialog* digFileSave = nullptr;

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
    // 実行 with `folder` in place of the dialog's answer (the command line).
    void executeFolder(const std::string& folder);

    // The work.
    void RunScan(std::string_view path);
    std::int32_t GetClusterSize(std::string_view path);
    bool ScanFolder(std::string_view path, std::int32_t depth, std::int32_t level, std::int32_t cluster, double& bytes,
                    double& alloc);
    int ListView1Compare(std::size_t item1, std::size_t item2) const;
    // Writes the report to the file `target` (raw bytes), or to the clipboard.
    bool WriteReport(const std::string& target, bool toFile);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // WindowScanHost::Window: what the walk's host shows in the window.
    void drawCountLine(std::int32_t folders, std::int32_t files) override;
    void drawProgress(std::int32_t stars) override;
    void publishRows() override;
    void runPendingEvents() override;

    void buildLayout();
    void bindKeys();
    void letEventsRun() { scanHost_.runEventsNow(); }
    void wireHandlers();
    void setStatusPanelText(int panel, const QString& text);
    void showFolderPath(std::string_view path);
    void writeChosenOutput(std::string_view path);
    int selectedRow() const;
    void beginToolbarRun();
    void endToolbarRun();
    void restoreNormalCursor();
    void showSortIndicator();
    void showMessage(const QString& text);
    void showError(const QString& text);

    ScanRun run_;
    ResultTableModel* tableModel_ = nullptr;
    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_ = nullptr;
    std::function<void()> eventPumpHook_;
    std::string lastFolder_;  // raw bytes of the folder edtFolder shows
    QString lastSaveName_;    // the file chosen last in the save dialog
    QLabel* statusPanels_[3] = {};
    WindowScanHost scanHost_{run_, *this};
    bool closing_ = false;    // the window was closed; the program ends when the run returns
    bool sortShown_ = false;  // the list is in the order of the last column click
};
