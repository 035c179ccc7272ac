#include "app/WindowGeometry.h"

#include <QSettings>
#include <QWidget>

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

}  // namespace

std::unique_ptr<QSettings> userSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pelnaro"),
                                       QStringLiteral("pelnaro"));
}

bool restoreWindowGeometry(QWidget& window, QSettings& settings) {
    const QByteArray saved = settings.value(kGeometryKey).toByteArray();
    // Qt moves a place off every screen (or a title bar out of reach) back
    // onto the nearest one, and shrinks a size larger than the screen.
    return !saved.isEmpty() && window.restoreGeometry(saved);
}

void saveWindowGeometry(const QWidget& window, QSettings& settings) {
    settings.setValue(kGeometryKey, window.saveGeometry());
    // Now, not when the program ends: a run may go on long after the close.
    settings.sync();
}
