#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/FolderDialog.h"
#include "app/MessageText.h"
#include "app/Prompts.h"

namespace {

void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtPrompts::showMessage(QWidget* parent, const QString& text) {
    messageBox(parent, QMessageBox::NoIcon, text);
}

void QtPrompts::showError(QWidget* parent, const QString& text) {
    messageBox(parent, QMessageBox::Critical, text);
}

bool QtPrompts::askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::runSaveDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<Prompts::FolderChoice> QtPrompts::chooseFolder(QWidget* parent) {
    FolderDialog dialog(*this, parent);
    // The dialog shows the normal cursor, whatever the caller showed.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (!confirmed || dialog.failed())
        return std::nullopt;
    return FolderChoice{dialog.chosenPath(), dialog.cursorChanged()};
}
