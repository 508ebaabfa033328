// Every window of the screens list builds with its sample content and draws.

#include "resources/ui/RichTextScreens.h"

#include "shell/SettingsFacade.h"
#include "support/TestHome.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(RichTextScreens, EachWindowBuildsAndDraws)
{
    TestHome home;
    SetDefaultFont(QStringLiteral("Arial"), 10, clBlack, TFontStyles());
    for (const RichTextScreen &screen : RichTextScreens()) {
        std::unique_ptr<QWidget> widget = screen.build();
        ASSERT_TRUE(widget) << screen.name.toStdString();
        widget->show();
        const QImage picture = widget->grab().toImage();
        ASSERT_FALSE(picture.isNull()) << screen.name.toStdString();
        // Something is drawn: the picture is not one colour.
        const QRgb first = picture.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < picture.height() && !varied; y += 3)
            for (int x = 0; x < picture.width() && !varied; x += 3)
                varied = picture.pixel(x, y) != first;
        EXPECT_TRUE(varied) << screen.name.toStdString();
    }
}
