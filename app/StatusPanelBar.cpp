/*
 * Lays out labels by hand, left to right, in a status bar. New panels, a resize of the bar and
 * changes of the size grip all lead to placePanels, which works every position out afresh.
 */
#include "app/StatusPanelBar.h"

#include <QEvent>
#include <QLabel>
#include <QSizeGrip>

namespace {

// The panels' frames start below the bar's top line.
constexpr int kPanelTop = 2;

}  // namespace

StatusPanelBar::StatusPanelBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    // The grip hides itself in a maximised window; the last panel then takes its place.
    if (auto* grip = findChild<QSizeGrip*>())
        grip->installEventFilter(this);
}

void StatusPanelBar::setPanels(std::vector<QLabel*> panels, std::vector<int> widths) {
    panels_ = std::move(panels);
    widths_ = std::move(widths);
    // The bar now owns the panel and deletes it; setParent also hides it, so it needs showing
    // afterwards.
    for (QLabel* panel : panels_)
        panel->setParent(this);
    placePanels();
}

void StatusPanelBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    placePanels();
}

bool StatusPanelBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Move)
        placePanels();
    return QStatusBar::eventFilter(watched, event);
}

void StatusPanelBar::placePanels() {
    int right = width();
    // isHidden, unlike isVisible, already counts the grip before the window is shown.
    if (const auto* grip = findChild<QSizeGrip*>(); grip && !grip->isHidden())
        right = width() - grip->sizeHint().width();
    const int height = std::max(1, this->height() - kPanelTop);
    int left = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // Panels without a width take what is left: with widths 100 and 80 and right at 384, the
        // third gets 204.
        const int panelWidth = i < widths_.size() ? widths_[i] : std::max(1, right - left);
        panels_[i]->setGeometry(left, kPanelTop, panelWidth, height);
        left += panelWidth;
    }
}
