// The window's keys: each one does what its button or the list's double-click
// does. None of them fires while the level box has the keyboard focus, so
// typing there keeps the box's own keys.

#include <QAbstractSpinBox>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>

#include "app/LevelSpinBox.h"
#include "app/TquorlForm.h"

namespace {

// Takes the window's keys away from the shortcut map while the level box (or
// the line edit inside it) has the focus: the key then reaches the box as a
// plain key press.
class KeepKeysInLevelBox : public QObject {
public:
    KeepKeysInLevelBox(QObject* parent, const QList<QKeySequence>& keys) : QObject(parent), keys_(keys) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QKeySequence& taken : keys_) {
            if (pressed == taken) {
                event->accept();
                return false;  // the box still sees it, as a key press next
            }
        }
        return false;
    }

private:
    QList<QKeySequence> keys_;
};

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

    // A key does what a click on its button does: nothing while the button
    // is disabled, nothing inside the level box.
    const auto bindButton = [this](const QKeySequence& key, QToolButton* button) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, button] {
            if (!spnLevel->hasFocus())
                button->click();
        });
        button->setToolTip(withKey(button->toolTip(), key));
    };
    bindButton(execute, btnExecute);
    bindButton(reRun, btnReRun);
    bindButton(abort, btnAbort);
    bindButton(exit, btnExit);

    // Enter on a row of the list, and Shift+F10 for its pop-up menu.
    for (const QKeySequence& key : {enter, keypadEnter}) {
        auto* shortcut = new QShortcut(key, ListView1, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &TquorlForm::ListView1DblClick);
    }
    auto* popup = new QShortcut(menu, ListView1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(popup, &QShortcut::activated, this, [this] {
        const QModelIndex current = ListView1->currentIndex();
        const QRect row = current.isValid() ? ListView1->visualRect(current) : QRect();
        emit ListView1->customContextMenuRequested(row.isValid() ? row.center() : QPoint(0, 0));
    });

    auto* keepKeys = new KeepKeysInLevelBox(this, {execute, reRun, abort, exit});
    spnLevel->installEventFilter(keepKeys);
    for (QObject* child : spnLevel->findChildren<QObject*>())
        child->installEventFilter(keepKeys);
}
