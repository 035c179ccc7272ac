/*
 * Draws a label's text cut in the middle to the width it has. The cut is worked out afresh for
 * each painting and each tool tip request, so a resize leaves no stored text out of date, and both
 * measure against the same rectangle.
 */
#include "app/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "app/PathDisplay.h"

QRect ElidedLabel::textRect() const {
    return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textRect().width());
}

bool ElidedLabel::isCut() const {
    return shownText() != text();
}

QSize ElidedLabel::sizeHint() const {
    // The width is a token 1, so the layout decides the real one.
    return {1, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {1, 1};
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (isCut())
            QToolTip::showText(help->globalPos(), tipText(text()), this);
        else
            QToolTip::hideText();
        // Handled here in both cases, so QLabel never shows a tip of its own.
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
