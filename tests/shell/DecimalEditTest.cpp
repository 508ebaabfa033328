// The dialogs' number edit shows a value with the decimals that count only,
// in the edit's own locale, and reads back what it shows.

#include "shell/ui/DecimalEdit.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct Shown {
    double value;
    int decimals;
    const char *english;
    const char *german;
};

TEST(DecimalEdit, ShowsTheDecimalsThatCountAndReadsThemBack)
{
    const Shown cases[] = {
        {150.0, 9, "150", "150"},     {0.125, 9, "0.125", "0,125"},     {-2.5, 9, "-2.5", "-2,5"},
        {0.0, 9, "0", "0"},           {1.0 / 3.0, 3, "0.333", "0,333"}, {1000000.0, 2, "1000000", "1000000"},
        {-0.0000000001, 9, "0", "0"}, {2.0500, 4, "2.05", "2,05"},
    };
    for (const Shown &k : cases) {
        for (const auto &[language, expected] :
             {std::pair{QLocale::English, k.english}, std::pair{QLocale::German, k.german}}) {
            SCOPED_TRACE(testing::Message() << k.value << " in " << QLocale::languageToString(language).toStdString());
            TDecimalEdit edit(nullptr, k.decimals);
            edit.setLocale(QLocale(language));
            edit.setRange(-1e9, 1e9);
            edit.setValue(k.value);
            EXPECT_EQ(edit.text(), QString::fromLatin1(expected));
            EXPECT_DOUBLE_EQ(edit.valueFromText(edit.text()), edit.value());
        }
    }
}

}  // namespace
