#pragma once
// The folder dialog of 実行: browse folders or type a path. It opens at the
// process's current folder, and each move to another folder makes that the
// current folder, which it stays after the dialog closes.

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QLabel;
class Prompts;

class FolderDialog : public QDialog {
    Q_OBJECT
public:
    FolderDialog(Prompts& prompts, QWidget* parent = nullptr);

    // The path as the path box holds it.
    QString chosenPath() const;
    // True when the user moved to another folder or was asked a question.
    bool cursorChanged() const { return cursorChanged_; }
    // True when the dialog failed (an empty name cannot be created).
    bool failed() const { return failed_; }

    QLineEdit* pathBox() const { return pathBox_; }
    // Moves into `folder` (absolute or relative to the current folder).
    void enterFolder(const QString& folder);
    // The OK button.
    void confirm();

private:
    void showFolders();
    void folderClicked(QListWidgetItem* item);
    void showHelp();

    Prompts& prompts_;
    QLabel* current_ = nullptr;
    QListWidget* folders_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
    bool cursorChanged_ = false;
    bool failed_ = false;
};
