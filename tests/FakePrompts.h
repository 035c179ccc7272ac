#pragma once
// Prompts that answer at once and remember what they were shown.

#include <QStringList>
#include <functional>
#include <optional>

#include "app/Prompts.h"

class FakePrompts : public Prompts {
public:
    QStringList messages;  // plain message boxes, in order
    QStringList errors;    // error boxes, in order
    QStringList questions;
    bool answerYes = true;
    QStringList trashQuestions;
    bool confirmsTrash = true;
    std::function<void()> onTrashConfirmed;  // runs once the user said OK, before anything moves
    std::optional<QString> saveFileName;     // the save dialog's answer
    int saveDialogs = 0;
    std::optional<FolderChoice> folderChoice;  // the folder dialog's answer
    int folderDialogs = 0;

    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool askYesNo(QWidget*, const QString& text) override {
        questions << text;
        return answerYes;
    }
    bool confirmTrash(QWidget*, const QString& text) override {
        trashQuestions << text;
        if (confirmsTrash && onTrashConfirmed)
            onTrashConfirmed();
        return confirmsTrash;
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
