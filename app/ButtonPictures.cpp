/*
 * Paints the icons at run time. Each tool button picture hands a drawing function to twoStates(),
 * which has drawn() run it twice, enabled and disabled, on fresh transparent pixmaps. The drawing
 * functions pass their colours through shade(), which is where the disabled look comes from; the
 * shapes stay the same. programIcon() stands apart: it paints one picture directly and has no
 * disabled version.
 */
#include "app/ButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&, bool enabled)>;

// A disabled colour becomes a grey from 100 to 227, half the brightness plus 100, so dark colours
// do not turn black. The red (220, 20, 20) has a qGray of 88, which gives 144.
QColor shade(const QColor& colour, bool enabled) {
    if (enabled)
        return colour;
    const int grey = qGray(colour.rgb()) / 2 + 100;
    return QColor(grey, grey, grey);
}

QPixmap drawn(int side, bool enabled, const Draw& draw) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing functions work on a 16-unit grid whatever the side is; at 16 the factor is 1.
    // Dividing by 16.0 keeps the fraction for other sides.
    painter.scale(side / 16.0, side / 16.0);
    draw(painter, enabled);
    return picture;
}

QIcon twoStates(const Draw& draw) {
    QIcon icon;
    icon.addPixmap(drawn(16, true, draw), QIcon::Normal);
    icon.addPixmap(drawn(16, false, draw), QIcon::Disabled);
    return icon;
}

// A right-pointing triangle, the mark of a run.
void drawRun(QPainter& painter, const QColor& colour) {
    QPainterPath triangle;
    triangle.moveTo(4, 2);
    triangle.lineTo(13, 8);
    triangle.lineTo(4, 14);
    triangle.closeSubpath();
    // The outline is derived from the colour already shaded, so it turns grey along with the fill.
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(colour);
    painter.drawPath(triangle);
}

}  // namespace

QIcon exitPicture() {
    return twoStates([](QPainter& painter, bool enabled) {
        // A door with an arrow leaving it.
        painter.setPen(QPen(shade(QColor(90, 60, 30), enabled), 1));
        painter.setBrush(shade(QColor(180, 130, 70), enabled));
        painter.drawRect(QRectF(2.5, 1.5, 7, 13));
        painter.setPen(QPen(shade(QColor(30, 80, 200), enabled), 2));
        painter.drawLine(QPointF(7, 8), QPointF(14, 8));
        painter.drawLine(QPointF(11, 5), QPointF(14, 8));
        painter.drawLine(QPointF(11, 11), QPointF(14, 8));
    });
}

QIcon runPicture(const QColor& colour) {
    return twoStates([colour](QPainter& painter, bool enabled) { drawRun(painter, shade(colour, enabled)); });
}

QIcon abortPicture() {
    return twoStates([](QPainter& painter, bool enabled) {
        const QColor red = shade(QColor(220, 20, 20), enabled);
        painter.setPen(QPen(red, 2.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.drawLine(QPointF(4, 12), QPointF(12, 4));
    });
}

QIcon optionPicture() {
    return twoStates([](QPainter& painter, bool enabled) {
        // Three sliders.
        painter.setPen(QPen(shade(QColor(60, 60, 60), enabled), 1.2));
        for (int y : {4, 8, 12})
            painter.drawLine(QPointF(2, y), QPointF(14, y));
        painter.setBrush(shade(QColor(30, 110, 200), enabled));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(5, 4), 2, 2);
        painter.drawEllipse(QPointF(11, 8), 2, 2);
        painter.drawEllipse(QPointF(7, 12), 2, 2);
    });
}

QIcon programIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A folder with a bar chart in front of it.
    painter.setPen(QPen(QColor(150, 110, 20), 1));
    painter.setBrush(QColor(240, 200, 80));
    painter.drawRoundedRect(QRectF(2, 8, 28, 20), 2, 2);
    painter.drawRect(QRectF(2, 5, 11, 4));
    painter.setPen(Qt::NoPen);
    const QColor bars[] = {QColor(30, 110, 200), QColor(40, 160, 60), QColor(220, 40, 40)};
    const int heights[] = {14, 9, 5};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(bars[i]);
        // The bars stand on y = 25, 5 wide with gaps of 2: the first covers x 7 to 12 and y 11 to
        // 25, the last x 21 to 26 and y 20 to 25.
        painter.drawRect(QRectF(7 + i * 7, 25 - heights[i], 5, heights[i]));
    }
    return QIcon(picture);
}
