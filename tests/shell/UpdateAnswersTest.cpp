/*
 * Runs tables of sample texts through the functions that read update answers and compares the
 * results. Version answers go through ParseVersionText, which yields a name, a size, an optional
 * date and a Usable() verdict; download pages go through FindInstallerAddress, which turns the
 * quoted address around a file name into a full one. AddressRefusal then judges single addresses,
 * an empty text meaning accepted. The first two tables are parameterised suites, so a new case is
 * one more row whose name field also becomes part of the test name.
 */
#include "shell/UpdateAnswers.h"

#include <gtest/gtest.h>

namespace {

// Serves both as the base that relative addresses in a page are resolved against and as the host
// that onSiteOnly compares with.
const QString kSite = QStringLiteral("https://updates.halvorix.example/");

struct VersionCase {
    const char *name;
    const char *answer;
    const char *fileName;
    qint64 fileSize;
    // Only year is looked at to decide whether a date is expected; with year 0 the month and day
    // are ignored.
    int year, month, day;  // 0: no date
    bool usable;
};

class VersionAnswerTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionAnswerTest, ReadsNameSizeAndDate)
{
    const VersionCase &c = GetParam();
    const TVersionAnswer answer = ParseVersionText(QString::fromLatin1(c.answer));
    EXPECT_EQ(answer.FileName, QString::fromLatin1(c.fileName));
    EXPECT_EQ(answer.FileSize, c.fileSize);
    if (c.year == 0) {
        EXPECT_FALSE(answer.FileDate.has_value());
    } else {
        // Stops the test here when there is no date, because the next line dereferences the
        // optional.
        ASSERT_TRUE(answer.FileDate.has_value());
        EXPECT_EQ(*answer.FileDate, EncodeDate(c.year, c.month, c.day));
    }
    EXPECT_EQ(answer.Usable(), c.usable);
}

// The date is taken from the last three numbers as day, month, year: "aaaa bbbb 5 6 2019" gives 5
// June, whatever stands in front. A name is cut down to the part after its last slash or backslash
// and loses a trailing blank. A size that is missing or not a number becomes 0 and does not make
// the answer unusable; a missing or impossible date (31 February) does, and so does the name
// unknown.exe even beside a good date.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionAnswerTest,
    ::testing::Values(VersionCase{"html",
                                  "<html><body>FileName: Quendal8Setup.exe<br>FileSize: 48213504<br>"
                                  "FileDate: 2017-03-16 10:22 16 3 2017<br></body></html>",
                                  "Quendal8Setup.exe", 48213504, 2017, 3, 16, true},
                      VersionCase{"date to the end", "FileName: Q8.exe<br>FileDate: Thu Mar 16 3 2017", "Q8.exe", 0,
                                  2017, 3, 16, true},
                      VersionCase{"full address as name",
                                  "FileName: https://updates.halvorix.example/files/Q8Setup.exe<br>FileSize: 1<br>"
                                  "FileDate: 2020-01-02 xx 2 1 2020<br>",
                                  "Q8Setup.exe", 1, 2020, 1, 2, true},
                      VersionCase{"windows path as name",
                                  "FileName: C:\\dist\\Q8.exe <br>FileDate: aaaa bbbb 5 6 2019<br>", "Q8.exe", 0, 2019,
                                  6, 5, true},
                      VersionCase{"date value too short", "FileName: Q8.exe<br>FileDate: 1 1 16 3 17<br>", "Q8.exe", 0,
                                  0, 0, 0, false},
                      VersionCase{"not a date", "FileName: Q8.exe<br>FileDate: 2017-03-16 10:22 31 2 2017<br>",
                                  "Q8.exe", 0, 0, 0, 0, false},
                      VersionCase{"unknown name",
                                  "FileName: unknown.exe<br>FileSize: x<br>FileDate: 2017-03-16 10:22 16 3 2017",
                                  "unknown.exe", 0, 2017, 3, 16, false},
                      VersionCase{"empty answer", "", "", 0, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<VersionCase> &info) {
        // gtest accepts only letters, digits and underscores in a parameterised test name, so
        // blanks are replaced; the names must also stay unique within the suite.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(VersionAnswerFields, DateFieldsCountFromTheCharacterAfterTheKey)
{
    // Twelve characters give no date; a blank right after the key is an empty first field.
    EXPECT_FALSE(FileDateOf(QStringLiteral(" a 16 3 2017")).has_value());
    // Split at blanks this gives an empty field, a, b, 16, 3 and 2017: three fields are passed
    // over and the fourth to sixth are day, month and year. Without the leading blank, a, b and c
    // fill the first three places and the date is the same.
    EXPECT_EQ(FileDateOf(QStringLiteral(" a b 16 3 2017")), EncodeDate(2017, 3, 16));
    EXPECT_EQ(FileDateOf(QStringLiteral("a b c 16 3 2017")), EncodeDate(2017, 3, 16));
}

struct LocationCase {
    const char *name;
    const char *page;
    const char *fileName;
    const char *address;
};

class LocationAnswerTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationAnswerTest, FindsTheInstallerAddress)
{
    const LocationCase &c = GetParam();
    EXPECT_EQ(FindInstallerAddress(QString::fromLatin1(c.page), QString::fromLatin1(c.fileName), kSite),
              QString::fromLatin1(c.address));
}

// The name is found without regard to case, but the address keeps the spelling of the page. It
// begins after the nearest quote of either kind before the name, so the title attribute in
// "nearest quote" is passed over. A quote that only follows the name does not count, and the
// result is then empty.
INSTANTIATE_TEST_SUITE_P(
    Pages, LocationAnswerTest,
    ::testing::Values(LocationCase{"absolute", "<a href=\"https://updates.halvorix.example/files/Q8Setup.exe\">get</a>",
                                   "Q8Setup.exe", "https://updates.halvorix.example/files/Q8Setup.exe"},
                      LocationCase{"other case in page",
                                   "<a href='https://updates.halvorix.example/f/q8setup.EXE'>get</a>", "Q8Setup.exe",
                                   "https://updates.halvorix.example/f/q8setup.EXE"},
                      LocationCase{"rooted relative", "<a href=\"/files/Q8Setup.exe\">", "Q8Setup.exe",
                                   "https://updates.halvorix.example/files/Q8Setup.exe"},
                      LocationCase{"relative", "<a href=\"files/Q8Setup.exe\">", "Q8Setup.exe",
                                   "https://updates.halvorix.example/files/Q8Setup.exe"},
                      LocationCase{"nearest quote", "<a title=\"x\" href='dl/Q8Setup.exe'>", "Q8Setup.exe",
                                   "https://updates.halvorix.example/dl/Q8Setup.exe"},
                      LocationCase{"name missing", "<a href=\"files/Other.exe\">", "Q8Setup.exe", ""},
                      LocationCase{"no quote before", "Q8Setup.exe \"", "Q8Setup.exe", ""}),
    [](const ::testing::TestParamInfo<LocationCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

struct AddressCase {
    const char *address;
    bool onSiteOnly;
    bool accepted;
};

TEST(UpdateAddresses, OnlyHttpsAndOnlyTheSiteHostForFoundAddresses)
{
    // With onSiteOnly the host must equal that of kSite as a whole: capitals do not matter, but a
    // longer host that merely begins with it is refused, and so is another port. Without
    // onSiteOnly another host is accepted, yet the scheme must still be https and a host must be
    // present.
    const AddressCase cases[] = {
        {"https://updates.halvorix.example/files/Q8.exe", true, true},
        {"https://UPDATES.halvorix.example/files/Q8.exe", true, true},
        {"http://updates.halvorix.example/files/Q8.exe", true, false},
        {"http://mirror.example/Q8.exe", false, false},
        {"ftp://updates.halvorix.example/Q8.exe", false, false},
        {"https://evil.example/Q8.exe", true, false},
        {"https://updates.halvorix.example.evil.example/Q8.exe", true, false},
        {"https://updates.halvorix.example:8443/Q8.exe", true, false},
        {"https://mirror.example/help.zip", false, true},
        {"file:///etc/passwd", false, false},
        {"https:///nohost", false, false},
    };
    for (const AddressCase &c : cases)
        EXPECT_EQ(AddressRefusal(QString::fromLatin1(c.address), kSite, c.onSiteOnly).isEmpty(), c.accepted)
            << c.address;
}

}  // namespace
