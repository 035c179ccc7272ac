/*
 * Runs the modal windows and turns their results into plain answers. Each one holds a NormalCursor
 * while its event loop runs, so the caller's cursor returns on every way out.
 */
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/FolderDialog.h"
#include "app/MessageText.h"
#include "app/Prompts.h"

namespace {

// A modal window asks the user something: it shows the normal arrow, not the
// busy cursor of a run, which comes back when the window closes.
class NormalCursor {
public:
    NormalCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NormalCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack: a copy would restore twice for one push and take away the
    // caller's busy cursor as well.
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};

void messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, parent);
    // Without this Qt guesses the format, and a file name that looks like markup would be rendered
    // instead of shown literally.
    box.setTextFormat(Qt::PlainText);
    const NormalCursor arrow;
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
    const NormalCursor arrow;
    // Whatever closes the box other than Yes counts as no.
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompts::confirmTrash(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    const NormalCursor arrow;
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> QtPrompts::runSaveDialog(QFileDialog& dialog) {
    const NormalCursor arrow;
    // An accepted dialog with an empty selection counts as cancelled, which also keeps front()
    // below from an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<Prompts::FolderChoice> QtPrompts::chooseFolder(QWidget* parent) {
    FolderDialog dialog(*this, parent);
    // The dialog shows the normal cursor, whatever the caller showed.
    bool confirmed = false;
    {
        // The inner block ends the arrow cursor as soon as the dialog closes, before its results
        // are read.
        const NormalCursor arrow;
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    // A dialog that failed gives no folder, even if it was accepted.
    if (!confirmed || dialog.failed())
        return std::nullopt;
    return FolderChoice{dialog.chosenPath(), dialog.cursorChanged()};
}
