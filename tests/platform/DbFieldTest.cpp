/*
 * Checks how TDbField converts a stored QVariant to text, numbers, booleans and TDateTime, and
 * which type a null from DbNull carries. The conversion tests wrap a value with FieldOf and call
 * an As method on it, so no database is opened. Readable input is compared with an expected value,
 * unreadable text must raise EConvertError, and nulls give an empty string, zero or false instead
 * of an error.
 */
#include "platform/db/DbConnection.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

// The field type stays Unknown, so the result has to follow from the variant alone and not from a
// declared column type.
TDbField FieldOf(const QVariant &value)
{
    return TDbField(QStringLiteral("F"), TDbFieldType::Unknown, value);
}

// Values as the engines hand them over: native types, or texts SQLite kept.
struct ConversionCase {
    QVariant value;
    const char *asString;
    double asFloat;
    qint64 asInteger;
};

class DbFieldConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DbFieldConversionTest, ConvertsInTheInvariantForm)
{
    const ConversionCase &c = GetParam();
    const TDbField field = FieldOf(c.value);
    EXPECT_EQ(field.AsString(), QString::fromUtf8(c.asString));
    EXPECT_DOUBLE_EQ(field.AsFloat(), c.asFloat);
    EXPECT_EQ(field.AsInteger(), c.asInteger);
}

// The pair 2.5 and 3.5 pins the rounding: cutting off would turn 3.5 into 3, and rounding halves
// up would turn 2.5 into 3. The text " 12 " keeps its blanks as a string but still reads as the
// number 12. A typed null and an invalid variant convert alike.
INSTANTIATE_TEST_SUITE_P(Values, DbFieldConversionTest,
                         ::testing::Values(ConversionCase{QVariant(2.5), "2.5", 2.5, 2},  // halves to even
                                           ConversionCase{QVariant(3.5), "3.5", 3.5, 4},
                                           ConversionCase{QVariant(1e-5), "1E-5", 1e-5, 0},
                                           ConversionCase{QVariant(qlonglong(-42)), "-42", -42, -42},
                                           ConversionCase{QVariant(QStringLiteral(" 12 ")), " 12 ", 12, 12},
                                           ConversionCase{QVariant(true), "True", 1, 1},
                                           ConversionCase{QVariant(QMetaType::fromType<double>()), "", 0, 0},
                                           ConversionCase{QVariant(), "", 0, 0}));

TEST(DbFieldConversion, TextThatIsNotANumberRaisesConvertError)
{
    EXPECT_THROW(FieldOf(QStringLiteral("12,5")).AsFloat(), EConvertError);
    EXPECT_THROW(FieldOf(QStringLiteral("abc")).AsFloat(), EConvertError);
    // A double of 1.5 would be rounded, but the text "1.5" is refused as an integer. The decimal
    // comma above fails because numbers are read in the invariant form, whatever the locale.
    EXPECT_THROW(FieldOf(QStringLiteral("1.5")).AsInteger(), EConvertError);
    EXPECT_DOUBLE_EQ(FieldOf(QStringLiteral("-1.25e2")).AsFloat(), -125.0);
    EXPECT_THROW(FieldOf(QStringLiteral("maybe")).AsBoolean(), EConvertError);
}

// Nonzero numbers count as true, -1 included, and a typed null reads as false without raising.
TEST(DbFieldConversion, BooleansFromNumbersAndTexts)
{
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(qlonglong(1)), true},
        {QVariant(qlonglong(-1)), true},
        {QVariant(qlonglong(0)), false},
        {QVariant(QStringLiteral("True")), true},
        {QVariant(QStringLiteral("yes")), true},
        {QVariant(QStringLiteral("0")), false},
        {QVariant(QStringLiteral("false")), false},
        {QVariant(QMetaType::fromType<bool>()), false},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(FieldOf(value).AsBoolean(), expected) << value.toString().toStdString();
}

TEST(DbFieldConversion, DateTimesFromEveryStoredForm)
{
    const TDateTime expected = QDateTimeToDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 890)));
    const TDateTime whole = QDateTimeToDateTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));
    // A TDateTime counts days from 1899-12-30, so 1899-12-31 is 1.0 and 2021-03-04 is day 44259;
    // the text "44259.5" is therefore noon of that day. Text without a time part means midnight.
    const std::pair<QVariant, TDateTime> cases[] = {
        {QVariant(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 890))), expected},
        {QVariant(QStringLiteral("2021-03-04 05:06:07.890")), expected},
        {QVariant(QStringLiteral("2021-03-04T05:06:07.890")), expected},
        {QVariant(QStringLiteral("2021-03-04 05:06:07")), whole},
        {QVariant(QStringLiteral("2021-03-04")), QDateTimeToDateTime(QDateTime(QDate(2021, 3, 4), QTime(0, 0)))},
        {QVariant(expected), expected},
        {QVariant(QStringLiteral("44259.5")), 44259.5},
        {QVariant(QDate(1899, 12, 31)), 1.0},
    };
    for (const auto &[value, wanted] : cases)
        EXPECT_DOUBLE_EQ(FieldOf(value).AsDateTime(), wanted) << value.toString().toStdString();
    // Day and month could be swapped in this form, so it must raise and not be guessed.
    EXPECT_THROW(FieldOf(QStringLiteral("04/03/2021")).AsDateTime(), EConvertError);
}

TEST(DbNull, NullsCarryTheirType)
{
    const std::pair<TDbFieldType, QMetaType> cases[] = {
        {TDbFieldType::Boolean, QMetaType::fromType<bool>()},
        {TDbFieldType::Integer, QMetaType::fromType<qlonglong>()},
        {TDbFieldType::Float, QMetaType::fromType<double>()},
        {TDbFieldType::String, QMetaType::fromType<QString>()},
        {TDbFieldType::Memo, QMetaType::fromType<QString>()},
        {TDbFieldType::DateTime, QMetaType::fromType<QDateTime>()},
        {TDbFieldType::Blob, QMetaType::fromType<QByteArray>()},
    };
    for (const auto &[type, meta] : cases) {
        // The null must still report its type: String and Memo share QString, the other kinds have
        // one each.
        const QVariant null = DbNull(type);
        EXPECT_TRUE(null.isNull());
        EXPECT_EQ(null.metaType(), meta);
    }
}

}  // namespace
