#include "app/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QMargins kUnknownFrame(8, 32, 8, 8);

// Qt brings a restored window's title bar within reach of a screen; the
// whole window goes into sight here: no larger than the screen's free area,
// and moved onto it.
void fitOnScreen(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect client = window.geometry();
    // Before it is shown the window's frame is not known yet: room is kept
    // for a title bar and borders of a usual size.
    const QMargins frame =
        window.frameGeometry() != client
            ? QMargins(client.left() - window.frameGeometry().left(), client.top() - window.frameGeometry().top(),
                       window.frameGeometry().right() - client.right(),
                       window.frameGeometry().bottom() - client.bottom())
            : kUnknownFrame;
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize fitting = client.size().boundedTo(free.size() - frameExtra).expandedTo(window.minimumSize());
    if (fitting != client.size())
        window.resize(fitting);
    const QSize outer = fitting + frameExtra;
    const int left =
        std::clamp(client.left() - frame.left(), free.left(), std::max(free.left(), free.right() - outer.width() + 1));
    const int top =
        std::clamp(client.top() - frame.top(), free.top(), std::max(free.top(), free.bottom() - outer.height() + 1));
    const QPoint inSight(left + frame.left(), top + frame.top());
    if (inSight != client.topLeft())
        window.setGeometry(QRect(inSight, fitting));
}

}  // namespace

std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QStringLiteral("pelnaro"), QStringLiteral("pelnaro"));
}

bool restoreWindowGeometry(QWidget& window, QSettings& settings) {
    const QByteArray saved = settings.value(kGeometryKey).toByteArray();
    if (saved.isEmpty() || !window.restoreGeometry(saved))
        return false;
    fitOnScreen(window);
    return true;
}

void saveWindowGeometry(const QWidget& window, QSettings& settings) {
    settings.setValue(kGeometryKey, window.saveGeometry());
    // Now, not when the program ends: a run may go on long after the close.
    settings.sync();
}
