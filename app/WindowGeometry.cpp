#include "app/WindowGeometry.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "app/SettingsFile.h"
#include "app/SettingsText.h"

namespace {

constexpr char kGroup[] = "window";
constexpr char kGeometryKey[] = "geometry";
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

// Whether `saved` holds every field of a geometry QWidget::saveGeometry
// writes (a mark, a version, the frame's and the normal rectangle, the
// screen, the states, and from version 2 on the screen's width and the
// window's own rectangle), and a normal size that is one. Qt restores a cut
// one with zeros for what is missing, which opens a window of a few pixels.
bool wholeGeometry(const QByteArray& saved) {
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);  // as QWidget writes it
    constexpr quint32 kMark = 0x1D9D0CB;
    quint32 mark = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> mark >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
    if (major >= 2) {
        qint32 screenWidth = 0;
        QRect own;
        stream >> screenWidth;
        if (major >= 3)
            stream >> own;
    }
    return stream.status() == QDataStream::Ok && mark == kMark && normal.isValid();
}

}  // namespace

bool restoreWindowGeometry(QWidget& window, const std::string& settingsFile) {
    const std::optional<QByteArray> saved = settingsByteArray(readSettingsText(settingsFile), kGroup, kGeometryKey);
    if (!saved || !wholeGeometry(*saved) || !window.restoreGeometry(*saved))
        return false;
    fitOnScreen(window);
    return true;
}

void saveWindowGeometry(const QWidget& window, const std::string& settingsFile) {
    saveSetting(settingsFile, kGroup, kGeometryKey, byteArrayValueText(window.saveGeometry()));
}
