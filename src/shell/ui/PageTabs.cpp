#include "shell/ui/PageTabs.h"

#include <QPainter>
#include <QStyle>
#include <QToolButton>

bool IsVerticalTabShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

QRect TabRoomOf(const QTabBar &bar)
{
    QRect room = bar.rect();
    const bool vertical = IsVerticalTabShape(bar.shape());
    // The bar's scroll buttons are its own child tool buttons, both at the
    // far end of the bar.
    for (const QToolButton *button : bar.findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (button->isHidden())
            continue;
        if (vertical)
            room.setBottom(std::min(room.bottom(), button->geometry().top() - 1));
        else
            room.setRight(std::min(room.right(), button->geometry().left() - 1));
    }
    return room;
}

TWholeTabBar::TWholeTabBar(QWidget *parent) : QTabBar(parent)
{
}

void TWholeTabBar::paintEvent(QPaintEvent *event)
{
    QTabBar::paintEvent(event);
    const QRect room = TabRoomOf(*this);
    if (room == rect())
        return;  // no scroll buttons: every tab is whole
    // The bar overlaps the page frame on the side that faces the pages; that
    // strip belongs to the frame and stays painted.
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    QPainter painter(this);
    const QBrush background = parentWidget() ? parentWidget()->palette().window() : palette().window();
    for (int i = 0; i < count(); ++i) {
        const QRect tab = tabRect(i);
        QRect shown = tab & room;
        if (!isTabVisible(i) || shown.isEmpty() || shown == tab)
            continue;
        switch (shape()) {
        case QTabBar::RoundedWest:
        case QTabBar::TriangularWest:
            shown.setRight(shown.right() - overlap);
            break;
        case QTabBar::RoundedEast:
        case QTabBar::TriangularEast:
            shown.setLeft(shown.left() + overlap);
            break;
        case QTabBar::RoundedSouth:
        case QTabBar::TriangularSouth:
            shown.setTop(shown.top() + overlap);
            break;
        default:
            shown.setBottom(shown.bottom() - overlap);
            break;
        }
        painter.fillRect(shown, background);
    }
}

TPageTabs::TPageTabs(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TWholeTabBar(this));
}
