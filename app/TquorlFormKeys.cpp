// The window's keys: each one does what its button or the list's double-click
// does, wherever the focus is in the window, the level box included: none of
// them is a key the box edits with (it keeps digits, signs, arrows, Home, End,
// Backspace, Delete and the clipboard keys its own), and after 実行 the focus
// is back in the box while the run goes on. Alt+Left, Alt+Right and Alt+Up
// move between folders; F8 shows the largest files, F9 the treemap;
// Ctrl+1 to Ctrl+4 click the list's column headings, Ctrl+T the 追加設定
// button (not Ctrl+E: the level box moves to its end with it on X11).

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>

#include "app/ResultTableModel.h"
#include "app/TquorlForm.h"
#include "scan/ResultTable.h"

namespace {

QString withKey(const QString& tip, const QKeySequence& key) {
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

}  // namespace

void TquorlForm::bindKeys() {
    const QKeySequence execute(Qt::CTRL | Qt::Key_O);
    const QKeySequence reRun(Qt::Key_F5);
    const QKeySequence abort(Qt::Key_Escape);
    const QKeySequence exit(Qt::CTRL | Qt::Key_Q);
    const QKeySequence enter(Qt::Key_Return);
    const QKeySequence keypadEnter(Qt::Key_Enter);
    const QKeySequence menu(Qt::SHIFT | Qt::Key_F10);
    const QKeySequence options(Qt::CTRL | Qt::Key_T);

    // A key does what a click on its button does: nothing while the button
    // is disabled.
    const auto bindButton = [this](const QKeySequence& key, QToolButton* button) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
        button->setToolTip(withKey(button->toolTip(), key));
    };
    bindButton(execute, btnExecute);
    bindButton(reRun, btnReRun);
    bindButton(abort, btnAbort);
    bindButton(exit, btnExit);
    bindButton(options, btnOption);

    // A column's key is a click on its heading, with a click's rules: nothing during a run.
    for (int column = 0; column < ColumnCount; ++column) {
        const QKeySequence key(Qt::CTRL | (Qt::Key_1 + column));
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, column] { ListView1ColumnClick(column); });
        tableModel_->setHeadingTip(column, withKey(tr("この列で並べ替え"), key));
    }

    // Enter on a row of the list, and Shift+F10 for its pop-up menu.
    for (const QKeySequence& key : {enter, keypadEnter}) {
        auto* shortcut = new QShortcut(key, ListView1, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &TquorlForm::ListView1DblClick);
    }

    // Back, forward and up through folders, as a browser or file manager
    // moves; Backspace only in the list, where it edits nothing.
    const auto bindHandler = [this](const QKeySequence& key, QWidget* where, void (TquorlForm::*handler)()) {
        const Qt::ShortcutContext context = where == this ? Qt::WindowShortcut : Qt::WidgetShortcut;
        auto* shortcut = new QShortcut(key, where, nullptr, nullptr, context);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    bindHandler(QKeySequence(Qt::ALT | Qt::Key_Left), this, &TquorlForm::goBack);
    bindHandler(QKeySequence(Qt::ALT | Qt::Key_Right), this, &TquorlForm::goForward);
    bindHandler(QKeySequence(Qt::ALT | Qt::Key_Up), this, &TquorlForm::goUp);
    bindHandler(QKeySequence(Qt::Key_Backspace), ListView1, &TquorlForm::goUp);
    bindHandler(QKeySequence(Qt::Key_F8), this, &TquorlForm::showLargestFiles);
    bindHandler(QKeySequence(Qt::Key_F9), this, &TquorlForm::showTreemap);
    // Delete only in the list: the level box deletes digits with it.
    bindHandler(QKeySequence(Qt::Key_Delete), ListView1, &TquorlForm::popTrashClick);

    auto* popup = new QShortcut(menu, ListView1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(popup, &QShortcut::activated, this, [this] {
        const QModelIndex current = ListView1->currentIndex();
        const QRect row = current.isValid() ? ListView1->visualRect(current) : QRect();
        emit ListView1->customContextMenuRequested(row.isValid() ? row.center() : QPoint(0, 0));
    });
}
