/*
 * Checks the ways between a TColor and its text: identifiers with the cl prefix, numbers, and web
 * colour names. IdentToColor and ColorToIdent look names up and report failure by their result,
 * while StringToColor and ColorToString build on names but also take or give numbers, and
 * StringToColor throws on text that is neither. ColorToRGB then resolves system colours to real
 * ones. Web names have a lookup of their own with different rules.
 */
#include "platform/Compat.h"

#include <gtest/gtest.h>

namespace {

TEST(CompatColor, EveryIdentifierReadsAndWritesBack)
{
    const std::pair<const char *, TColor> idents[] = {
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clMoneyGreen", clMoneyGreen},
        {"clSkyBlue", clSkyBlue},
        {"clCream", clCream},
        {"clMedGray", clMedGray},
        {"clNone", clNone},
        {"clDefault", clDefault},
        {"clScrollBar", clScrollBar},
        {"clBackground", clBackground},
        {"clActiveCaption", clActiveCaption},
        {"clInactiveCaption", clInactiveCaption},
        {"clMenu", clMenu},
        {"clWindow", clWindow},
        {"clWindowFrame", clWindowFrame},
        {"clMenuText", clMenuText},
        {"clWindowText", clWindowText},
        {"clCaptionText", clCaptionText},
        {"clActiveBorder", clActiveBorder},
        {"clInactiveBorder", clInactiveBorder},
        {"clAppWorkSpace", clAppWorkSpace},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clInactiveCaptionText", clInactiveCaptionText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
        {"clInfoText", clInfoText},
        {"clInfoBk", clInfoBk},
        {"clHotLight", clHotLight},
        {"clGradientActiveCaption", clGradientActiveCaption},
        {"clGradientInactiveCaption", clGradientInactiveCaption},
        {"clMenuHighlight", clMenuHighlight},
        {"clMenuBar", clMenuBar},
    };
    for (auto [name, value] : idents) {
        // The start value shows that the lookup really writes its result and does not just return
        // true.
        TColor color = 12345;
        EXPECT_TRUE(IdentToColor(QString::fromLatin1(name), color)) << name;
        EXPECT_EQ(color, value) << name;
        EXPECT_TRUE(IdentToColor(QString::fromLatin1(name).toUpper(), color)) << "any case: " << name;
        QString ident;
        EXPECT_TRUE(ColorToIdent(value, ident)) << name;
        // The name comes back in its listed spelling. Since each value must give its own name, no
        // two entries of this table can share a value.
        EXPECT_EQ(ident.toStdString(), name);
        EXPECT_EQ(StringToColor(QString::fromLatin1(name)), value);
        EXPECT_EQ(ColorToString(value).toStdString(), name);
    }
}

TEST(CompatColor, UnknownIdentifiersAreRefused)
{
    TColor color = 12345;
    // The whole identifier must match, prefix included: a bare "Red" or one letter too many is
    // refused.
    for (const char *name : {"", "cl", "Red", "clRedd", "clWebRed", "clLtGray"})
        EXPECT_FALSE(IdentToColor(QString::fromLatin1(name), color)) << name;
    // A failed lookup leaves the caller's variable as it was; the same holds for the text below.
    EXPECT_EQ(color, 12345);
    QString ident = QStringLiteral("unchanged");
    EXPECT_FALSE(ColorToIdent(RGB(1, 2, 3), ident));
    EXPECT_EQ(ident, QStringLiteral("unchanged"));
}

TEST(CompatColor, NumbersAsText)
{
    // Red is in the lowest byte, so the hexadecimal text reads blue, green, red: 0x12, 0x34, 0x56
    // is written as 563412.
    EXPECT_EQ(ColorToString(RGB(0x12, 0x34, 0x56)), QStringLiteral("$00563412"));
    EXPECT_EQ(ColorToString(RGB(0xAB, 0, 0xCD)), QStringLiteral("$00CD00AB"));
    // 99 is 0x63. No name belongs to that system colour, so the number is written with its high
    // byte kept.
    EXPECT_EQ(ColorToString(clSystemColor | 99), QStringLiteral("$FF000063"));
    EXPECT_EQ(StringToColor(QStringLiteral("$00563412")), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    // This is $FF00000F read as a signed 32-bit number: -16777216 + 15.
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201")), clBtnFace);
    // The value is above the largest signed 32-bit number, so it is taken by its bits and turns
    // negative instead of being refused.
    EXPECT_EQ(StringToColor(QStringLiteral("$8000000F")), TColor(0x8000000F));
    try {
        StringToColor(QStringLiteral("reddish"));
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'reddish' is not a valid integer value"));
    }
}

TEST(CompatColor, SystemColoursOfEitherHighByteResolve)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
    // Both forms carry the index 0x0F, and the index picks the colour.
    EXPECT_EQ(ColorToRGB(TColor(0x8000000F)), RGB(0xF0, 0xF0, 0xF0));  // the older $80 form
    EXPECT_EQ(ColorToRGB(clHighlight), RGB(0x00, 0x78, 0xD7));
    // clNone and clDefault are markers without a colour of their own, so they pass through
    // unchanged.
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ColorToRGB(clDefault), clDefault);
}

TEST(CompatColor, WebColourNames)
{
    // Case is ignored, and the spelling "grey" is accepted alone as well as inside a longer name.
    const std::pair<const char *, TColor> names[] = {
        {"Red", RGB(255, 0, 0)},
        {"snow", RGB(0xFF, 0xFA, 0xFA)},
        {"LavenderBlush", RGB(0xFF, 0xF0, 0xF5)},
        {"LIGHTGOLDENRODYELLOW", RGB(0xFA, 0xFA, 0xD2)},
        {"aliceblue", RGB(0xF0, 0xF8, 0xFF)},
        {"YellowGreen", RGB(0x9A, 0xCD, 0x32)},
        {"grey", RGB(0x80, 0x80, 0x80)},
        {"DarkSlateGrey", RGB(0x2F, 0x4F, 0x4F)},
        {"rebeccapurple", RGB(0x66, 0x33, 0x99)},
        {"Green", RGB(0, 0x80, 0)},  // CSS green is half intensity
        {"Lime", RGB(0, 0xFF, 0)},
        {"Navy", clNavy},
    };
    for (auto [name, expected] : names) {
        TColor color = 12345;
        EXPECT_TRUE(WebColorNameToColor(QString::fromLatin1(name), color)) << name;
        EXPECT_EQ(color, expected) << name;
    }
    // The cl prefix, which IdentToColor requires, is refused here, as are hexadecimal notation and
    // names with a space. The variable keeps its value each time.
    for (const char *name : {"", "clRed", "#FF0000", "redd", "light gray", "zzzzzz"}) {
        TColor color = 12345;
        EXPECT_FALSE(WebColorNameToColor(QString::fromLatin1(name), color)) << name;
        EXPECT_EQ(color, 12345);
    }
    TColor color = 0;
    // A letter outside ASCII is simply no match; it is not taken for the plain "e" of "red".
    EXPECT_FALSE(WebColorNameToColor(QStringLiteral("r\u00E9d"), color));
}

}  // namespace
