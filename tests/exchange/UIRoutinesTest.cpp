// The group-box switch and the grid check box of the wizards and option dialogs.

#include "exchange/ui/UIRoutines.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The inner box is a direct child of the group and the check box inside it is not, so the pair
// shows how deep the switch reaches.
TEST(EnableGroupBoxControls, SwitchesTheBoxAndWhatIsDirectlyInIt)
{
    QWidget form;
    auto *group = new QGroupBox(QStringLiteral("Orientation Data"), &form);
    auto *edit = new QLineEdit(group);
    auto *inner = new QGroupBox(QStringLiteral("Inner"), group);
    auto *grandchild = new QCheckBox(QStringLiteral("Deep"), inner);
    inner->setEnabled(true);
    grandchild->setEnabled(false);  // its own state, kept through the switching

    EnableGroupBoxControls(group, false);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    // Only a difference from black is asked for here, so the grey of a switched-off title can
    // change without breaking the test.
    EXPECT_NE(group->palette().color(QPalette::WindowText), QColor(Qt::black));

    EnableGroupBoxControls(group, true);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
    // Qt reports a child as disabled while a parent is, so this says something only now that both
    // boxes are on again: the check box is still off by its own state.
    EXPECT_FALSE(grandchild->isEnabled());
    EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(Qt::black));

    EnableGroupBoxControls(nullptr, true);  // nothing to switch
}

TEST(DrawGridCheckBox, DrawsInsideTheCellAndShowsTheMark)
{
    QTableWidget grid(2, 2);
    const auto drawn = [&](bool checked) {
        QImage cell(40, 20, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        painter.fillRect(QRect(0, 0, 40, 20), Qt::white);
        DrawGridCheckBox(checked, &grid, painter, QRect(10, 0, 20, 20));
        // The painter has to let go of the image before the image is returned.
        painter.end();
        return cell;
    };
    const QImage unchecked = drawn(false);
    const QImage checked = drawn(true);
    EXPECT_NE(unchecked, checked);
    // QRect(10, 0, 20, 20) covers x from 10 to 29, so the columns 0 to 9 and 30 to 39 must stay
    // white in both pictures.
    for (const QImage &cell : {unchecked, checked})
        for (int y = 0; y < cell.height(); ++y)
            for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39})
                ASSERT_EQ(cell.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

}  // namespace
