/*
 * Builds the resource dialogs one after another in a temporary home, shows and grabs them, and
 * checks that the names are unique and complete and that the pictures are neither empty nor tiny.
 */
#include "resources/ui/ResourceScreens.h"

#include "support/TestHome.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ResourceScreens, EveryPickerBuildsWithSampleContentAndPaints)
{
    TestHome home;
    std::set<QString> names;
    for (auto &[name, widget] : ResourceDialogScreens()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(names.insert(name).second);
        ASSERT_TRUE(widget);
        widget->show();
        // Lets pending show and layout events run before the picture is taken.
        QApplication::processEvents();
        const QImage picture = widget->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 100);
        EXPECT_GE(picture.height(), 60);
    }
    EXPECT_EQ(names, (std::set<QString>{"color-dialog", "color-buttons", "line-type-dialog", "pen-dialog",
                                        "interval-symbols"}));
}

}  // namespace
