#pragma once
// The folder dialog of 実行: browse folders or type a path. It opens at the
// process's current folder, and each move to another folder makes that the
// current folder, which it stays after the dialog closes.

#include <QDialog>
#include <QString>
#include <string>
#include <string_view>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QLabel;
class Prompts;

class FolderDialog : public QDialog {
    Q_OBJECT
public:
    FolderDialog(Prompts& prompts, QWidget* parent = nullptr);

    // The raw path the path box stands for: the folder picked in the list, or
    // the text as typed, made absolute against the folder shown when it is
    // relative (the current folder may change before the path is used) and
    // cleaned as a folder from the command line is (see PathClean.h).
    std::string chosenPath() const;
    // True when the user moved to another folder or was asked a question.
    bool cursorChanged() const { return cursorChanged_; }
    // True when the dialog failed (an empty name cannot be created).
    bool failed() const { return failed_; }

    QLineEdit* pathBox() const { return pathBox_; }
    // Moves into `folder` (raw bytes; absolute or relative to the current folder).
    void enterFolder(std::string_view folder);
    // The OK button.
    void confirm();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFolders();
    void showPath(std::string path);
    void folderClicked(QListWidgetItem* item);
    void folderActivated(QListWidgetItem* item);
    void showHelp();

    Prompts& prompts_;
    QLabel* current_ = nullptr;
    QListWidget* folders_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
    std::string here_;       // the folder shown; empty when the system cannot tell
    std::string shownPath_;  // the raw path behind the text the dialog put in the path box
    QString shownText_;      // that text, to tell it from typing
    bool cursorChanged_ = false;
    bool failed_ = false;
};
