// Hints that show a picture, and hints that stay text.

#include "shell/ui/HXPictHint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

// Each test gets a new temporary folder and a new hint window, so no picture remembered by one
// test reaches the next.
class PictHintTest : public ::testing::Test {
protected:
    // Returns the full path, which the tests pass on as the hint text. Calling it again with the
    // same name overwrites the file.
    QString picture(const QString &name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    QTemporaryDir folder;
    THXHintWindow hint;
};

TEST_F(PictHintTest, APicturePathShowsThePictureAtItsOwnSize)
{
    const QString well = picture(QStringLiteral("well.jpg"), QSize(30, 20), Qt::red);
    // Only the corner of the given rectangle is kept; its 200 by 18 size gives way to the
    // picture's 30 by 20.
    const QRect shown = hint.ActivateHint(QRect(100, 50, 200, 18), well);
    EXPECT_EQ(shown, QRect(100, 50, 30, 20));
    EXPECT_TRUE(hint.HintText().isEmpty());
    EXPECT_EQ(hint.bmpname, well);

    hint.show();
    const QImage drawn = hint.grab().toImage();
    // JPEG changes colours slightly, so the centre pixel is held to bounds rather than to pure
    // red.
    const QColor centre = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
}

TEST_F(PictHintTest, TheSamePathTwiceReadsTheFileOnce)
{
    const QString well = picture(QStringLiteral("well.jpg"), QSize(30, 20), Qt::red);
    hint.ActivateHint(QRect(0, 0, 10, 10), well);
    picture(QStringLiteral("well.jpg"), QSize(60, 40), Qt::blue);  // changed on disk meanwhile
    // The file now holds a 60 by 40 picture, so a result of 30 by 20 shows that the first one was
    // reused.
    EXPECT_EQ(hint.ActivateHint(QRect(0, 0, 10, 10), well).size(), QSize(30, 20));

    const QString other = picture(QStringLiteral("other.JPG"), QSize(12, 8), Qt::green);
    EXPECT_EQ(hint.ActivateHint(QRect(0, 0, 10, 10), other).size(), QSize(12, 8)) << "the extension in any case";
}

TEST_F(PictHintTest, OtherHintsStayText)
{
    // This file exists and is a valid image, so only its extension keeps it from being a picture
    // hint.
    const QString png = folder.filePath(QStringLiteral("well.png"));
    QImage(5, 5, QImage::Format_RGB32).save(png, "PNG");
    const QString cases[] = {folder.filePath(QStringLiteral("missing.jpg")), png, QStringLiteral("Open the data file")};
    for (const QString &text : cases) {
        EXPECT_FALSE(IsPictureHint(text)) << text.toStdString();
        hint.ActivateHint(QRect(0, 0, 10, 10), text);
        EXPECT_EQ(hint.HintText(), text);
    }
}

}  // namespace
