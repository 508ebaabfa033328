#pragma once
// A tab widget for windows with more pages than their tab bar holds. Qt
// scrolls such a bar and shows the tab at its edge cut in half ("dwater"
// for "Groundwater"), which reads as a broken name. This bar leaves a tab
// out until the user scrolls it wholly into view.

#include <QTabBar>
#include <QTabWidget>

class TWholeTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TWholeTabBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Tabs stacked down the side of the pages (their texts run upright).
bool IsVerticalTabShape(QTabBar::Shape shape);

// The part of a tab bar that tabs are drawn in: the bar without its scroll
// buttons.
QRect TabRoomOf(const QTabBar &bar);

class TPageTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageTabs(QWidget *parent = nullptr);
};
