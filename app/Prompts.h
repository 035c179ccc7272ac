#pragma once
// The modal windows the program opens. The window asks for them through this
// seam, so tests can answer without a modal loop.

#include <QFile>
#include <QString>
#include <optional>
#include <string>
#include <utility>

class QFileDialog;
class QWidget;

class Prompts {
public:
    virtual ~Prompts() = default;

    // A plain message box captioned with the application title, one OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The error box: the application title, a stop icon, one OK button; the
    // text as given (the caller adds the full stop).
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A yes/no question; true for yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // Asks before something is moved to the trash: OK (Enter) or Cancel
    // (Esc); true for OK.
    virtual bool confirmTrash(QWidget* parent, const QString& text) = 0;
    // Runs the save dialog; the chosen file name, or nothing when cancelled.
    virtual std::optional<QString> runSaveDialog(QFileDialog& dialog) = 0;

    // The folder dialog's answer.
    struct FolderChoice {
        FolderChoice(std::string chosen, bool moved) : path(std::move(chosen)), cursorChanged(moved) {}
        // A path given as text, encoded the way file names are.
        FolderChoice(const QString& chosen, bool moved)
            : path(QFile::encodeName(chosen).toStdString()), cursorChanged(moved) {}

        std::string path;            // raw bytes; a typed relative path made absolute
        bool cursorChanged = false;  // the user moved around in the dialog or was asked
    };
    // Runs the folder dialog; nothing when cancelled or when it failed.
    virtual std::optional<FolderChoice> chooseFolder(QWidget* parent) = 0;
};

// The real windows.
class QtPrompts : public Prompts {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    bool confirmTrash(QWidget* parent, const QString& text) override;
    std::optional<QString> runSaveDialog(QFileDialog& dialog) override;
    std::optional<FolderChoice> chooseFolder(QWidget* parent) override;
};
