#pragma once
// The window's prompts as the benchmark answers them: no modal window, which
// nobody could close offscreen; a message or an error goes to standard error
// and is kept, the save and folder dialogs are cancelled, a question is
// answered no.

#include <QString>
#include <cstdio>

#include "app/Prompts.h"

class StderrPrompts : public Prompts {
public:
    QString lastError;

    void showMessage(QWidget*, const QString& text) override { print(text); }
    void showError(QWidget*, const QString& text) override {
        lastError = text;
        print(text);
    }
    bool askYesNo(QWidget*, const QString& text) override {
        print(text);
        return false;
    }
    bool confirmTrash(QWidget*, const QString& text) override {
        print(text);
        return false;
    }
    std::optional<QString> runSaveDialog(QFileDialog&) override { return std::nullopt; }
    std::optional<FolderChoice> chooseFolder(QWidget*) override { return std::nullopt; }

private:
    static void print(const QString& text) {
        std::fprintf(stderr, "pelnaro-bench: %s\n", text.toLocal8Bit().constData());
    }
};
