#pragma once
// The depth-level box: typed text is kept as typed (only digits, signs and the
// decimal separator are taken from the keyboard), the arrows step by 1 within
// 1 to 32, and a whole number is clamped into range when the focus moves to
// another control of the window.

#include <QAbstractSpinBox>
#include <cstdint>

class LevelSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 32;

    explicit LevelSpinBox(QWidget* parent = nullptr);

    // The text as the whole number it spells, not clamped; 1 when it spells
    // none. A number beyond the range of int reads as the box's nearer bound
    // (32 or 1), as the focus moving away would make it.
    int levelValue() const;
    void setLevelValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool acceptsTypedKey(const QKeyEvent* event) const;
};

// The whole number `text` spells (blanks around allowed, ASCII digits after
// an optional sign), or nothing. Any number of digits is taken: one beyond
// the range of std::int64_t is given as that range's nearer end.
bool parseWholeNumber(const QString& text, std::int64_t& value);
