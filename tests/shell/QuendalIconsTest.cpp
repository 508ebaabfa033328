// The program's own pictures: every icon draws, sharp at twice the pixel
// density, and the main window's image-list places give the page icons.

#include "shell/ui/Quendal_Icons.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace {

TEST(QuendalIconsTest, EveryIconDrawsAtNormalAndDoubleDensity)
{
    for (int i = 0; i <= int(TQuendalIcon::SectionSystemFiles); ++i) {
        const auto which = TQuendalIcon(i);
        const QIcon icon = QuendalIcon(which);
        ASSERT_FALSE(icon.isNull()) << QuendalIconFile(which).toStdString();
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = icon.pixmap(QSize(24, 24), ratio);
            ASSERT_EQ(pixmap.size(), QSize(24, 24) * ratio) << i;
            const QImage image = pixmap.toImage();
            // Something is drawn: the picture is not all one colour.
            bool varied = false;
            for (int y = 0; y < image.height() && !varied; ++y)
                for (int x = 0; x < image.width() && !varied; ++x)
                    varied = image.pixel(x, y) != image.pixel(0, 0);
            EXPECT_TRUE(varied) << QuendalIconFile(which).toStdString();
        }
    }
}

TEST(QuendalIconsTest, CommandPicturesAreOursWhereTheDesktopHasNone)
{
    for (const char *name : {"edit-cut", "edit-copy", "edit-paste", "edit-delete", "help-contents"}) {
        const QString file = IconFolder() + QLatin1String(name) + QStringLiteral(".svg");
        ASSERT_TRUE(QFileInfo::exists(file)) << name;
        const QIcon icon = CommandIcon(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull()) << name;
        if (!QIcon::hasThemeIcon(QString::fromLatin1(name))) {
            EXPECT_EQ(icon.pixmap(24).toImage(), QIcon(file).pixmap(24).toImage()) << name;
        }
    }
    // Without a picture of ours the style's stands in; without either, none.
    EXPECT_FALSE(CommandIcon(QStringLiteral("no-such-command"), QStyle::SP_TrashIcon).isNull());
    EXPECT_TRUE(CommandIcon(QStringLiteral("no-such-command")).isNull());
}

TEST(QuendalIconsTest, ImageListPlacesOfThePageKinds)
{
    for (const int place : {ImageDesignPage, ImageDataEditorPage, ImageLogViewerPage, ImageNewEmptyEditor})
        EXPECT_FALSE(ImageListIcon(place).isNull()) << place;
    EXPECT_TRUE(ImageListIcon(0).isNull());
    EXPECT_EQ(ImageListIcon(ImageLogViewerPage).pixmap(16).toImage(),
              QuendalIcon(TQuendalIcon::LogViewerPage).pixmap(16).toImage());
}

}  // namespace
