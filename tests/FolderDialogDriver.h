#pragma once
// Answers the real folder dialog of 実行 from inside its modal loop: once the
// dialog is the active window, `act` runs on it (typing, keys, clicks).

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>

#include "app/FolderDialog.h"

class FolderDialogDriver : public QObject {
public:
    explicit FolderDialogDriver(std::function<void(FolderDialog&)> act) : act_(std::move(act)) {
        connect(&timer_, &QTimer::timeout, this, &FolderDialogDriver::poll);
        timer_.start(10);
    }
    bool answered() const { return answered_; }

private:
    void poll() {
        auto* dialog = qobject_cast<FolderDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        timer_.stop();
        answered_ = true;
        act_(*dialog);
    }

    std::function<void(FolderDialog&)> act_;
    QTimer timer_;
    bool answered_ = false;
};
