#pragma once
// The status bar: panels placed by their left edges (0, then each after the
// widths before it), the last one reaching the size grip, or the right end
// while the grip is hidden (a maximised window has none).

#include <QStatusBar>
#include <vector>

class QLabel;

class StatusPanelBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanelBar(QWidget* parent = nullptr);

    // `panels` from left to right; `widths` for all but the last.
    void setPanels(std::vector<QLabel*> panels, std::vector<int> widths);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePanels();

    std::vector<QLabel*> panels_;
    std::vector<int> widths_;
};
