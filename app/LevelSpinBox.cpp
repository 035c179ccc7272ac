#include "app/LevelSpinBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "scan/NumberText.h"

bool parseWholeNumber(const QString& text, std::int64_t& value) {
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    if (negative || trimmed.startsWith(QLatin1Char('+')))
        at = 1;
    if (at == trimmed.size())
        return false;
    // Summed towards the sign's end, so the most negative value is reached too.
    constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();
    std::int64_t sum = 0;
    bool saturated = false;
    for (; at < trimmed.size(); ++at) {
        const QChar c = trimmed.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const int digit = c.unicode() - '0';
        if (saturated)
            continue;
        if (negative ? sum < (kBottom + digit) / 10 : sum > (kTop - digit) / 10) {
            sum = negative ? kBottom : kTop;
            saturated = true;
        } else {
            sum = sum * 10 + (negative ? -digit : digit);
        }
    }
    value = sum;
    return true;
}

LevelSpinBox::LevelSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    setLevelValue(kMinimum);
}

int LevelSpinBox::levelValue() const {
    std::int64_t value = 1;
    if (!parseWholeNumber(lineEdit()->text(), value))
        return 1;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return value < 0 ? kMinimum : kMaximum;
    return static_cast<int>(value);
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
    const bool windowLeft = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    std::int64_t value = 0;
    if (!windowLeft && parseWholeNumber(lineEdit()->text(), value) && (value < kMinimum || value > kMaximum))
        setLevelValue(static_cast<int>(std::clamp<std::int64_t>(value, kMinimum, kMaximum)));
    QAbstractSpinBox::focusOutEvent(event);
}
