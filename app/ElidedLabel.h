#pragma once
// A one-line label that shows "…" where its text does not fit (in the middle,
// so a path keeps both its start and its end) and the whole text as its tool
// tip while it is cut. text() stays the whole text.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as it is drawn at the label's present width.
    QString shownText() const;
    bool isCut() const;

    // The label never asks for room by its text, so a long one costs nothing.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
};
