#include "platform/CodePageChoice.h"

#include "platform/Encoding.h"

#include <gtest/gtest.h>

namespace {

// Each family of locales proposes the code page its Windows machines write
// files in; languages of two scripts go by the script.
TEST(CodePageChoiceTest, EveryLocaleProposesItsWindowsCodePage)
{
    const struct {
        const char *locale;
        int codePage;
    } cases[] = {
        {"en_US", 1252}, {"de_DE", 1252}, {"fr_FR", 1252}, {"ru_RU", 1251},      {"uk_UA", 1251},
        {"bg_BG", 1251}, {"kk_KZ", 1251}, {"sr_RS", 1251}, {"sr_Latn_RS", 1250}, {"pl_PL", 1250},
        {"cs_CZ", 1250}, {"hu_HU", 1250}, {"el_GR", 1253}, {"tr_TR", 1254},      {"he_IL", 1255},
        {"ar_SA", 1256}, {"fa_IR", 1256}, {"lt_LT", 1257}, {"lv_LV", 1257},      {"vi_VN", 1258},
        {"th_TH", 874},  {"ja_JP", 932},  {"zh_CN", 936},  {"zh_TW", 950},       {"ko_KR", 949},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(AnsiCodePageOfLocale(QLocale(QString::fromLatin1(c.locale))), c.codePage);
    }
}

// What is proposed and offered can be read: every choice decodes, and the
// system's proposal is among them or added by the chooser.
TEST(CodePageChoiceTest, EveryChoiceIsACodePageTheProgramDecodes)
{
    for (const CodePageChoice &choice : CodePageChoices()) {
        SCOPED_TRACE(choice.codePage);
        EXPECT_TRUE(IsCodePageSupported(choice.codePage));
        EXPECT_EQ(CodePageCaption(choice.codePage), QString::fromLatin1(choice.caption));
    }
    EXPECT_TRUE(IsCodePageSupported(SystemAnsiCodePage()));
    EXPECT_EQ(CodePageCaption(28595), QStringLiteral("code page 28595"));
}

}  // namespace
