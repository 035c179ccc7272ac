#include "app/FolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/MessageText.h"
#include "app/Prompts.h"

namespace {

const QString kParentEntry = QStringLiteral("..");

QString helpText() {
    return QStringLiteral(
        "調べるフォルダを選んでください。\n"
        "一覧のフォルダをダブルクリックするとその中へ移動し、クリックするとパス欄に入ります。\n"
        "パス欄には直接入力もできます（現在のフォルダからの相対パスも可）。\n"
        "存在しないフォルダを入力すると、作成するかどうかを尋ねます。");
}

}  // namespace

FolderDialog::FolderDialog(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setWindowTitle(QStringLiteral("フォルダの選択"));
    auto* layout = new QVBoxLayout(this);
    current_ = new QLabel(this);
    current_->setTextFormat(Qt::PlainText);
    folders_ = new QListWidget(this);
    pathBox_ = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(current_);
    layout->addWidget(folders_, 1);
    layout->addWidget(pathBox_);
    layout->addWidget(buttons);
    resize(420, 360);

    connect(folders_, &QListWidget::itemClicked, this, &FolderDialog::folderClicked);
    connect(folders_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { enterFolder(item->data(Qt::UserRole).toString()); });
    connect(pathBox_, &QLineEdit::returnPressed, this, &FolderDialog::confirm);
    connect(buttons, &QDialogButtonBox::accepted, this, &FolderDialog::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &FolderDialog::showHelp);
    // Enter in the path box confirms through returnPressed alone.
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setDefault(false);

    showFolders();
    pathBox_->setFocus();
}

QString FolderDialog::chosenPath() const {
    return pathBox_->text();
}

void FolderDialog::showFolders() {
    const QString here = QDir::currentPath();
    current_->setText(here);
    pathBox_->setText(here);
    folders_->clear();
    QDir folder(here);
    if (!folder.isRoot()) {
        auto* up = new QListWidgetItem(kParentEntry, folders_);
        up->setData(Qt::UserRole, folder.absoluteFilePath(kParentEntry));
    }
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, folders_);
        item->setData(Qt::UserRole, folder.absoluteFilePath(name));
    }
}

void FolderDialog::folderClicked(QListWidgetItem* item) {
    pathBox_->setText(QDir::cleanPath(item->data(Qt::UserRole).toString()));
}

void FolderDialog::enterFolder(const QString& folder) {
    if (!QDir::setCurrent(folder))
        return;
    cursorChanged_ = true;
    showFolders();
}

void FolderDialog::confirm() {
    const QString typed = pathBox_->text();
    if (typed.isEmpty()) {
        prompts_.showError(this, withFullStop(cannotCreateFolderText()));
        failed_ = true;
        reject();
        return;
    }
    if (!QFileInfo(typed).isDir()) {
        cursorChanged_ = true;
        if (!prompts_.askYesNo(this, createFolderQuestionText()))
            return;
        // A folder that cannot be made is still returned as chosen.
        QDir().mkpath(typed);
    }
    accept();
}

void FolderDialog::showHelp() {
    prompts_.showMessage(this, helpText());
}
