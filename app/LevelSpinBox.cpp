#include "app/LevelSpinBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>

#include "scan/NumberText.h"

bool parseWholeNumber(const QString& text, int& value) {
    bool ok = false;
    const int parsed = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

LevelSpinBox::LevelSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setLevelValue(kMinimum);
}

int LevelSpinBox::levelValue() const {
    int value = 1;
    return parseWholeNumber(lineEdit()->text(), value) ? value : 1;
}

void LevelSpinBox::setLevelValue(int value) {
    lineEdit()->setText(QString::number(value));
}

void LevelSpinBox::stepBy(int steps) {
    // Stepped in a wider type: the text may hold any int, and one step past
    // its ends must land on a bound, not wrap.
    const std::int64_t stepped = std::int64_t{levelValue()} + steps;
    setLevelValue(static_cast<int>(std::clamp<std::int64_t>(stepped, kMinimum, kMaximum)));
    lineEdit()->selectAll();
}

QValidator::State LevelSpinBox::validate(QString&, int&) const {
    return QValidator::Acceptable;  // any text stays as typed (pasted text too)
}

QAbstractSpinBox::StepEnabled LevelSpinBox::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

bool LevelSpinBox::acceptsTypedKey(const QKeyEvent* event) const {
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar typed = text.front();
    const char32_t decimal = numberSeparators().decimal;
    return (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == QLatin1Char('+') ||
           typed == QLatin1Char('-') || typed.unicode() == decimal;
}

void LevelSpinBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QAbstractSpinBox::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Cut) || event->matches(QKeySequence::SelectAll) ||
        event->matches(QKeySequence::Undo)) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    if (acceptsTypedKey(event)) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || event->text().isEmpty()) {
        event->ignore();  // shortcuts and lone modifiers are not typing
        return;
    }
    QApplication::beep();
    event->accept();
}

void LevelSpinBox::focusOutEvent(QFocusEvent* event) {
    // Only a move to another control of the window confirms the text: when the
    // window itself loses the activation (a dialog opens, say) or a pop-up
    // takes the keyboard for a while, the value is read as typed.
    const bool windowLeft =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    int value = 0;
    if (!windowLeft && parseWholeNumber(lineEdit()->text(), value) && (value < kMinimum || value > kMaximum))
        setLevelValue(std::clamp(value, kMinimum, kMaximum));
    QAbstractSpinBox::focusOutEvent(event);
}
