// Point value tables read from a data file keep their rows as columns until
// someone needs the items themselves. Whatever is done with such a table, it
// must answer as the same table filled item by item does: the same rows,
// IDs, texts, depth range, sort orders and saved file.

#include "data/DataLoader.h"

#include "data/DataFixtures.h"
#include "support/ScriptedUiServices.h"
#include "platform/UiServices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using namespace datatest;

namespace {

// Rows as a file holds them, depth and value TAB-separated: numbers in this
// program's form and in the fixed decimals of others, empty cells, text
// cells and numbers written in forms of their own, unsorted and repeated
// depths.
struct RowsCase {
    const char *what;
    std::vector<const char *> rows;
};

const RowsCase kRows[] = {
    {"numbers as written here", {"10.5\t85.25", "10.75\t-3", "11\t0", "11.25\t1E-5", "11.5\t2.5E+20"}},
    {"fixed decimals", {"10.50\t85.2500", "10.75\t-3.000", "11.00\t0.0", "11.25\t7."}},
    {"empty cells", {"10.5\t", "\t7", "12", "13\t1"}},
    {"a text cell among numbers", {"1\t4", "2\tn/d", "3\t6", "4\t7"}},
    {"numbers in forms of their own", {"1\t+4", "2\t1,234.5", "3\t 6 ", "4\t0007"}},
    {"unsorted with missing and repeated depths", {"5\t1", "3\t2", "\t3", "5\t4", "1\t5", "3\t6", "n/d\t7"}},
};

void PrintTo(const RowsCase &c, std::ostream *os)
{
    *os << c.what;
}

class PointColumnsTest : public ::testing::TestWithParam<RowsCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        installUiServices(std::make_unique<ScriptedUiServices>());
    }
    void TearDown() override { installUiServices(nullptr); }

    // The rows read from a data file.
    std::unique_ptr<TQDDataModule> Read(const std::vector<const char *> &rows)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuendalData><version>1</version>"
                          "<point><name>Gamma</name><group>Logs</group><rowData><![CDATA[";
        for (const char *row : rows)
            text += QByteArray(row) + "\r\n";
        text += "]]></rowData></point></QuendalData>";
        const QString file = m_dir.filePath(QStringLiteral("read.ldat8"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        std::unique_ptr<TQDDataModule> module;
        EXPECT_TRUE(LoadDataFile(file, module));
        return module;
    }

    // The same rows set item by item, as a file's cells are read.
    static std::unique_ptr<TQDDataModule> Built(const std::vector<const char *> &rows)
    {
        auto module = std::make_unique<TQDDataModule>();
        TBaseDataList *table = module->AddNewList(QStringLiteral("Gamma"), QStringLiteral("Logs"), qdPoint);
        table->Columns = {80, 80};
        for (const char *row : rows) {
            // A line loses the blanks and control characters at its ends.
            QByteArray line(row);
            auto trimmed = [](char ch) { return static_cast<unsigned char>(ch) <= ' ' && ch != '\t'; };
            while (!line.isEmpty() && trimmed(line.front()))
                line.remove(0, 1);
            while (!line.isEmpty() && trimmed(line.back()))
                line.chop(1);
            if (line.isEmpty())
                continue;
            const QList<QByteArray> cells = line.split('\t');
            auto item = std::make_unique<TPointData>();
            item->Depth.USSetValue(std::string_view(cells[0].constData(), size_t(cells[0].size())));
            const QByteArray value = cells.size() > 1 ? cells[1] : QByteArray();
            item->Value.USSetValue(std::string_view(value.constData(), size_t(value.size())));
            table->AddData(std::move(item));
        }
        return module;
    }

    // The rows with their IDs, texts and numbers, and the table's depth range.
    static std::string Dump(const TBaseDataList &table)
    {
        QStringList lines;
        for (const TBaseData *item : table) {
            const auto &point = static_cast<const TPointData &>(*item);
            lines << QStringLiteral("%1: %2 '%3' '%4'")
                         .arg(item->xID)
                         .arg(itemDump(point), point.Depth.Text(), point.Value.Text());
        }
        double top = 0, base = 0;
        table.GetMinMaxDepth(top, base);
        lines << QStringLiteral("depths %1 .. %2").arg(top).arg(base);
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    QByteArray Saved(const TQDDataModule &module)
    {
        const QString file = m_dir.filePath(QStringLiteral("saved.ldat8"));
        SaveDataFile(file, &module);
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_P(PointColumnsTest, ReadRowsAreTheRowsOfATableFilledItemByItem)
{
    const RowsCase &c = GetParam();
    const std::unique_ptr<TQDDataModule> read = Read(c.rows);
    const std::unique_ptr<TQDDataModule> built = Built(c.rows);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Count(), 1);
    EXPECT_EQ(read->Items(0)->Count(), built->Items(0)->Count());
    EXPECT_EQ(Dump(*read->Items(0)), Dump(*built->Items(0)));
    EXPECT_EQ(Saved(*read), Saved(*built));
}

// What is done to a table, the same to both.
struct Operation {
    const char *what;
    std::function<void(TBaseDataList &)> apply;
};

const Operation kOperations[] = {
    {"sorted by depth", [](TBaseDataList &t) { t.DoSort(sfDepth); }},
    {"sorted by value", [](TBaseDataList &t) { t.DoSort(sfValue); }},
    {"sorted by value, then back into reading order",
     [](TBaseDataList &t) {
         t.DoSort(sfValue);
         t.DoSort(sfIndex);
     }},
    {"a cell changed through the item",
     [](TBaseDataList &t) { static_cast<TPointData *>(t.Items(1))->Value.SetValue(QStringLiteral("42.50")); }},
    {"an item held while the table is read and sorted",
     [](TBaseDataList &t) {
         auto *held = static_cast<TPointData *>(t.Items(2));
         int rows = 0;
         for (const TBaseData *item : t)
             rows += item != nullptr;
         t.DoSort(sfDepth);
         held->Depth.SetValue(QStringLiteral("99"));
         EXPECT_EQ(rows, t.Count());
     }},
    {"an item added",
     [](TBaseDataList &t) {
         auto item = std::make_unique<TPointData>();
         item->Depth.SetValue(QStringLiteral("0.5"));
         t.AddData(std::move(item));
     }},
    {"rows deleted, exchanged, moved and taken out",
     [](TBaseDataList &t) {
         t.Delete(0);
         t.Exchange(0, t.Count() - 1);
         t.Move(1, 0);
         std::unique_ptr<TBaseData> out = t.Extract(1);
         EXPECT_TRUE(out);
     }},
    {"depths converted", [](TBaseDataList &t) { t.ConvertDepths(0.3048); }},
    {"every item changed while iterating",
     [](TBaseDataList &t) {
         for (TBaseData *item : t)
             static_cast<TPointData *>(item)->Value.SetValue(1.5, fkReal);
     }},
    {"cleared", [](TBaseDataList &t) { t.Clear(); }},
};

TEST_P(PointColumnsTest, ReadRowsAnswerEveryOperationAsItemsDo)
{
    const RowsCase &c = GetParam();
    for (const Operation &operation : kOperations) {
        const std::unique_ptr<TQDDataModule> read = Read(c.rows);
        const std::unique_ptr<TQDDataModule> built = Built(c.rows);
        ASSERT_TRUE(read);
        operation.apply(*read->Items(0));
        operation.apply(*built->Items(0));
        EXPECT_EQ(Dump(*read->Items(0)), Dump(*built->Items(0))) << operation.what;
        EXPECT_EQ(Saved(*read), Saved(*built)) << operation.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PointColumnsTest, ::testing::ValuesIn(kRows));

TEST(PointColumnsIteration, RowsReadInOnePassAndRowPointersKeptPastTheIteration)
{
    auto module = std::make_unique<TQDDataModule>();
    TBaseDataList *table = module->AddNewList(QStringLiteral("Gamma"), QString(), qdPoint);
    auto rows = std::make_unique<TPointColumns>();
    for (int i = 0; i < 3; ++i) {
        TPointData row;
        row.Depth.SetValue(i, fkReal);
        row.Value.SetValue(10 * i, fkReal);
        ASSERT_TRUE(rows->Append(row.Depth, row.Value));
    }
    static_cast<TPointDataList *>(table)->AddPoints(std::move(rows));
    ASSERT_EQ(table->Count(), 3);

    std::vector<double> values;
    table->ReadRows(
        [&](const TBaseData &row) { values.push_back(static_cast<const TPointData &>(row).Value.Value()); });
    EXPECT_EQ(values, (std::vector<double>{0, 10, 20}));

    // Pointers gathered from an iteration are the items themselves, so they
    // still hold their rows after the iteration (as a sort of them needs).
    const std::vector<const TBaseData *> kept(table->begin(), table->end());
    ASSERT_EQ(kept.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kept[size_t(i)], table->Items(i));
        EXPECT_EQ(static_cast<const TPointData *>(kept[size_t(i)])->Value.Value(), 10 * i);
    }
    EXPECT_EQ(table->end() - table->begin(), 3);
}

}  // namespace
