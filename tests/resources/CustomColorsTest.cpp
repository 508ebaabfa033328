/*
 * Covers the custom colour list as text and as a file: formatting and parsing are checked on byte
 * strings first, then saving and loading under a test home. A slot is an optional colour, so an
 * unset slot and black stay distinct on the way out and back.
 */
#include "resources/CustomColors.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TCustomColors Colors(std::initializer_list<std::pair<int, TColor>> entries)
{
    TCustomColors colors;
    for (const auto &[index, color] : entries)
        colors.Colors[size_t(index)] = color;
    return colors;
}

TEST(CustomColors, TextHoldsOneCrLfLinePerSetColourInTheDialogListForm)
{
    // Slot 1 is set to 0, which is black and still gets its line; slots 2 to 14 are unset and get
    // none.
    const TCustomColors colors = Colors({{0, 0x336699}, {1, 0}, {15, 0xFFFFFF}});
    EXPECT_EQ(FormatCustomColors(colors), QByteArray("ColorA=336699\r\nColorB=000000\r\nColorP=ffffff\r\n"));
    EXPECT_EQ(ParseCustomColors(FormatCustomColors(colors)), colors);
}

TEST(CustomColors, ReadingSkipsWhatIsNotAPlainColourOfAKnownName)
{
    struct Case {
        const char *text;
        std::optional<TColor> colorA;
    };
    const Case cases[] = {
        {"ColorA=FF8000\r\n", 0xFF8000},
        {"colora = ff8000\n", 0xFF8000},        // any case, blanks and LF ends
        {"ColorA=00ff8000\r\n", 0xFF8000},      // eight digits of a 32-bit value
        {"ColorA=ffffffff\r\n", std::nullopt},  // not a plain RGB value
        {"ColorA=zz\r\n", std::nullopt},
        {"ColorA=\r\n", std::nullopt},
        {"ColorQ=123456\r\n", std::nullopt},
        {"=123456\r\nColorA\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TCustomColors read = ParseCustomColors(c.text);
        EXPECT_EQ(read.Colors[0], c.colorA);
        // A rejected line must not end up in another slot either.
        for (int i = 1; i < CustomColorCount; ++i)
            EXPECT_FALSE(read.Colors[size_t(i)]);
    }
}

TEST(CustomColors, FileRoundTripUnderTheUsersApplicationData)
{
    TestHome home;
    const QString path = CustomColorsPath();
    EXPECT_TRUE(path.startsWith(home.path()));
    EXPECT_TRUE(path.endsWith("/Halvorix/CustColor.txt"));
    EXPECT_FALSE(LoadCustomColors(path));  // no file yet: nothing, not an empty list

    TCustomColors all;
    for (int i = 0; i < CustomColorCount; ++i)
        all.Colors[size_t(i)] = RGB(i * 16, 255 - i, 7);
    SaveCustomColors(path, all);  // creates the folder
    EXPECT_EQ(LoadCustomColors(path), all);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The last line ends in LF too, so the split leaves an empty piece after it.
    ASSERT_EQ(lines.size(), CustomColorCount + 1);
    // Slot 0 is RGB(0, 255, 7). Red is the low byte, so the digits read blue, green, red: 07 ff
    // 00. Slot 15 is RGB(240, 240, 7), hence 07 f0 f0.
    EXPECT_EQ(lines.front(), "ColorA=07ff00\r");
    EXPECT_EQ(lines[15], "ColorP=07f0f0\r");
}

}  // namespace
