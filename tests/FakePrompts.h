#pragma once
// Prompts that answer at once and remember what they were shown.

#include <QStringList>
#include <optional>

#include "app/Prompts.h"

class FakePrompts : public Prompts {
public:
    QStringList messages;  // plain message boxes, in order
    QStringList errors;    // error boxes, in order
    QStringList questions;
    bool answerYes = true;
    std::optional<QString> saveFileName;  // the save dialog's answer
    int saveDialogs = 0;
    std::optional<FolderChoice> folderChoice;  // the folder dialog's answer
    int folderDialogs = 0;

    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool askYesNo(QWidget*, const QString& text) override {
        questions << text;
        return answerYes;
    }
    std::optional<QString> runSaveDialog(QFileDialog&) override {
        ++saveDialogs;
        return saveFileName;
    }
    std::optional<FolderChoice> chooseFolder(QWidget*) override {
        ++folderDialogs;
        return folderChoice;
    }
};
