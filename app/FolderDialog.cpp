#include "app/FolderDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/MessageText.h"
#include "app/Prompts.h"
#include "platform/FolderBrowse.h"
#include "platform/FolderListing.h"
#include "platform/PathClean.h"
#include "platform/PathJoin.h"

namespace {

const QString kParentEntry = QStringLiteral("..");

QString helpText() {
    return QCoreApplication::translate(
        "FolderDialog",
        "調べるフォルダを選んでください。\n"
        "一覧のフォルダをダブルクリックするとその中へ移動し、クリックするとパス欄に入ります。\n"
        "パス欄には直接入力もできます（現在のフォルダからの相対パスも可）。\n"
        "存在しないフォルダを入力すると、作成するかどうかを尋ねます。");
}

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Raw bytes for display: a name that is not UTF-8 shows replacement marks.
QString displayText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The raw path an entry of the list stands for.
std::string entryPath(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

void addEntry(QListWidget* list, const QString& text, std::string_view path) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

struct ListedName {
    QString text;      // as shown
    std::string name;  // as the file system holds it
};

// Names in the order a reader expects: case aside, then by their bytes.
std::vector<ListedName> sortedForDisplay(std::vector<std::string> names) {
    std::vector<ListedName> listed;
    listed.reserve(names.size());
    for (std::string& name : names)
        listed.push_back({displayText(name), std::move(name)});
    std::sort(listed.begin(), listed.end(), [](const ListedName& a, const ListedName& b) {
        const int order = a.text.compare(b.text, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return listed;
}

}  // namespace

FolderDialog::FolderDialog(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setWindowTitle(tr("フォルダの選択"));
    auto* layout = new QVBoxLayout(this);
    current_ = new QLabel(this);
    current_->setTextFormat(Qt::PlainText);
    folders_ = new QListWidget(this);
    pathBox_ = new QLineEdit(this);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(current_);
    layout->addWidget(folders_, 1);
    layout->addWidget(pathBox_);
    layout->addWidget(buttons);
    resize(420, 360);

    folders_->installEventFilter(this);
    connect(folders_, &QListWidget::itemClicked, this, &FolderDialog::folderClicked);
    connect(folders_, &QListWidget::itemActivated, this, &FolderDialog::folderActivated);
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderDialog::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &FolderDialog::showHelp);

    showFolders();
    pathBox_->setFocus();
}

std::string FolderDialog::chosenPath() const {
    const QString text = pathBox_->text();
    if (text == shownText_)
        return shownPath_;
    return platform::cleanPath(platform::absoluteAgainst(QFile::encodeName(text).toStdString(), here_),
                               platform::lookUpPathEntry);
}

void FolderDialog::showFolders() {
    here_ = platform::currentFolder().value_or(std::string());
    current_->setText(displayText(here_));
    showPath(here_);
    folders_->clear();
    if (here_.empty())
        return;
    if (here_ != platform::parentFolder(here_))
        addEntry(folders_, kParentEntry, platform::parentFolder(here_));
    for (const ListedName& listed : sortedForDisplay(platform::subfolderNames(here_)))
        addEntry(folders_, listed.text, platform::joinPath(here_, listed.name));
}

// Puts a path in the path box, selected, so that typing replaces it.
void FolderDialog::showPath(std::string path) {
    shownPath_ = std::move(path);
    shownText_ = displayText(shownPath_);
    pathBox_->setText(shownText_);
    pathBox_->selectAll();
}

void FolderDialog::folderClicked(QListWidgetItem* item) {
    showPath(entryPath(item));
}

void FolderDialog::folderActivated(QListWidgetItem* item) {
    enterFolder(entryPath(item));
    pathBox_->setFocus(Qt::OtherFocusReason);
}

void FolderDialog::enterFolder(std::string_view folder) {
    if (!platform::changeFolder(folder))
        return;
    cursorChanged_ = true;
    showFolders();
}

void FolderDialog::confirm() {
    if (pathBox_->text().isEmpty()) {
        prompts_.showError(this, withFullStop(cannotCreateFolderText()));
        failed_ = true;
        reject();
        return;
    }
    const std::string path = chosenPath();
    if (!platform::folderExists(path)) {
        // A file (or a link to nothing) holds the name: no folder can be made
        // there, so say so at once and let the user choose again.
        if (platform::entryExists(path)) {
            prompts_.showError(this, withFullStop(cannotCreateFolderText()));
            return;
        }
        cursorChanged_ = true;
        if (!prompts_.askYesNo(this, createFolderQuestionText()))
            return;
        // A folder that cannot be made is still returned as chosen.
        platform::makeFolderPath(path);
    }
    accept();
}

// Enter confirms once, whichever control has the focus: the path box passes
// the key on, and the default button must not take it a second time.
void FolderDialog::keyPressEvent(QKeyEvent* event) {
    if (!isEnterKey(event)) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    confirm();
}

// In the list, Enter only enters the current folder; the key goes no further.
bool FolderDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folders_ && event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
        if (QListWidgetItem* item = folders_->currentItem())
            folderActivated(item);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FolderDialog::showHelp() {
    prompts_.showMessage(this, helpText());
}
