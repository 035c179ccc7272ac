/*
 * Shows a run's largest files in a window of their own, with a pop-up menu for the selected one.
 * New files go to the model and are then put in the order the list's header shows. The menu's
 * entries, the built-in one and those added from outside, share one list that notes which need the
 * files to be on this disk, and they are enabled or disabled from it just before the menu opens.
 * An entry looks up the selected file when it is triggered, not when it is added.
 */
#include "app/LargestFilesWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/LargestFilesModel.h"
#include "app/MessageText.h"
#include "platform/FileManager.h"
#include "platform/PathJoin.h"
#include "scan/NumberText.h"

namespace {

constexpr int kSizeColumnWidth = 120;
constexpr int kPathColumnWidth = 560;
constexpr QSize kFirstSize(720, 480);

}  // namespace

LargestFilesWindow::LargestFilesWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(applicationTitle() + QStringLiteral(" - ") + tr("大きいファイル"));
    resize(kFirstSize);

    model_ = new LargestFilesModel(this);
    list_ = new QTreeView(this);
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setColumnWidth(LargestFilesModel::SizeColumn, kSizeColumnWidth);
    list_->setColumnWidth(LargestFilesModel::PathColumn, kPathColumnWidth);
    list_->header()->setStretchLastSection(true);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(true);
    // Biggest first, as the run ranks them; a click on a heading sorts by it.
    list_->header()->setSortIndicator(LargestFilesModel::SizeColumn, Qt::DescendingOrder);
    // Turning sorting on sorts at once by the header's indicator, so the indicator has to be set
    // before this.
    list_->setSortingEnabled(true);

    count_ = new QLabel(this);
    count_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_);
    layout->addWidget(count_);

    menu_ = new QMenu(this);
    openFolder_ = menu_->addAction(tr("このファイルのフォルダを開く"));
    connect(openFolder_, &QAction::triggered, this, &LargestFilesWindow::openContainingFolder);
    fileActions_.push_back({openFolder_, true});
    connect(list_, &QTreeView::customContextMenuRequested, this, &LargestFilesWindow::showMenu);
    // Works only while the list itself has the focus.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        // With no current row the rectangle is invalid, and the menu opens at the list's top left
        // corner.
        const QRect row = list_->visualRect(list_->currentIndex());
        showMenu(row.isValid() ? row.center() : QPoint(0, 0));
    });
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    showCount();
}

void LargestFilesWindow::setFiles(std::vector<LargeFile> files, RowFigure figure, bool onThisDisk) {
    // Set together with the files, as it decides which menu entries apply to them.
    onThisDisk_ = onThisDisk;
    model_->setFiles(std::move(files), figure);
    const QHeaderView* header = list_->header();
    // The order the user clicked last stays; the run's own is biggest first.
    model_->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    showCount();
}

void LargestFilesWindow::clear() {
    model_->clear();
    onThisDisk_ = false;
    showCount();
}

// Showing a window that is already open does not bring it forward, so it is raised and activated
// too. The focus goes to the list so that the arrow keys and the menu key work at once.
void LargestFilesWindow::showInFront() {
    show();
    raise();
    activateWindow();
    list_->setFocus();
}

// Gives a copy, so the caller's file stays valid even if the model is refilled while it is in use.
std::optional<LargeFile> LargestFilesWindow::selectedFile() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return model_->file(rows.front().row());
}

QAction* LargestFilesWindow::addFileAction(const QString& text, std::function<void(const LargeFile&)> chosen,
                                           bool onlyOnThisDisk) {
    QAction* action = menu_->addAction(text);
    // The callback is moved into the connection, which lasts as long as the window and the action
    // do. With no row selected it is not called.
    connect(action, &QAction::triggered, this, [this, chosen = std::move(chosen)] {
        if (const std::optional<LargeFile> file = selectedFile())
            chosen(*file);
    });
    fileActions_.push_back({action, onlyOnThisDisk});
    return action;
}

void LargestFilesWindow::showMenu(const QPoint& where) {
    enableMenuEntries();
    menu_->popup(list_->viewport()->mapToGlobal(where));
}

void LargestFilesWindow::enableMenuEntries() {
    const bool selected = selectedFile().has_value();
    // For a selected file of an export, an entry marked onlyOnThisDisk is disabled and the others
    // stay enabled; with no selection all are disabled.
    for (const FileAction& entry : fileActions_)
        entry.action->setEnabled(selected && (onThisDisk_ || !entry.onlyOnThisDisk));
}

// The file manager opens only a folder that exists here; an export's paths
// are another machine's.
void LargestFilesWindow::openContainingFolder() {
    const std::optional<LargeFile> file = selectedFile();
    // The entry's enabled state dates from the last opening of the menu, so both conditions are
    // tested again here.
    if (!file || !onThisDisk_)
        return;
    platform::openInFileManager(platform::parentFolder(file->path));
}

void LargestFilesWindow::showCount() {
    count_->setText(tr("%1 個のファイル").arg(formatNumber(static_cast<double>(model_->rowCount()), 0)));
}
