// The controls the item dialogs share: names and groups offered from the
// design and from the data editors open in the main window, and the
// position edits in the current unit.

#include "ItemDialogTestSupport.h"

#include "designer/ui/DialogControls.h"
#include "editor/ui/DataEditor.h"
#include "mainwindow/ui/Qd8MainFrm.h"

#include <QComboBox>
#include <QDoubleSpinBox>

namespace {

class DialogControlsTest : public ItemDialogTest {
protected:
    // A main window with the sample data file of point tables open.
    void OpenDataInMainWindow()
    {
        RegisterDataEditorPage();
        main = std::make_unique<TQd8MainFrm>();
        main->show();
        ASSERT_EQ(main->OpenAnyFile(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("Kestrel-1.ldat8"))),
                  ftDat8);
    }
    void TearDown() override
    {
        main.reset();
        ItemDialogTest::TearDown();
    }

    static QStringList Entries(const QComboBox &combo)
    {
        QStringList entries;
        for (int i = 0; i < combo.count(); ++i)
            entries << combo.itemText(i);
        return entries;
    }

    std::unique_ptr<TQd8MainFrm> main;
};

TEST_F(DialogControlsTest, NamesAndGroupsComeFromTheDesignAndTheOpenDataEditors)
{
    OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    TldBase *curve = FirstOf(ldCurve);
    ASSERT_NE(curve, nullptr);

    // Without a main window only the design speaks.
    EXPECT_TRUE(GetDataNames(qdPoint).isEmpty());
    QComboBox names;
    names.setEditable(true);
    LoadNameCombo(names, *curve, TDesignTypes{ldCurve}, curve->EntName, qdPoint);
    const QStringList designNames = Entries(names);
    EXPECT_TRUE(designNames.contains(curve->EntName));
    EXPECT_EQ(names.currentText(), curve->EntName);

    OpenDataInMainWindow();
    const QStringList tables = GetDataNames(qdPoint);
    EXPECT_EQ(tables, (QStringList{"GR", "ILD", "NPHI", "RHOB", "SFL"}));
    LoadNameCombo(names, *curve, TDesignTypes{ldCurve}, QStringLiteral("Typed"), qdPoint);
    QStringList expected = designNames;
    for (const QString &table : tables)
        if (!std::any_of(expected.begin(), expected.end(),
                         [&table](const QString &n) { return n.compare(table, Qt::CaseInsensitive) == 0; }))
            expected << table;
    EXPECT_EQ(Entries(names), expected);
    EXPECT_EQ(names.currentText(), QStringLiteral("Typed"));

    // Groups: the design's groups of the curve family and "Default", sorted
    // once each whatever their case; an empty group selects the first entry.
    curve->Group = QStringLiteral("logs");
    QComboBox groups;
    groups.setEditable(true);
    LoadGroupCombo(groups, *curve, qdPoint, QString());
    const QStringList entries = Entries(groups);
    EXPECT_TRUE(entries.contains(QStringLiteral("Default")));
    EXPECT_TRUE(entries.contains(QStringLiteral("logs")));
    EXPECT_EQ(QStringList(entries).removeDuplicates(), 0);
    QStringList sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(entries, sorted);
    EXPECT_EQ(groups.currentIndex(), 0);
    LoadGroupCombo(groups, *curve, qdPoint, QStringLiteral("Elsewhere"));
    EXPECT_EQ(groups.currentText(), QStringLiteral("Elsewhere"));
}

TEST_F(DialogControlsTest, PositionEditsKeepTypedValuesInEitherUnit)
{
    OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    TldBase *curve = FirstOf(ldCurve);
    TldBase *header = nullptr;
    for (TldBase *item : window->OList())
        if (item->LocID == liHeader1 && !header)
            header = item;
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(header, nullptr);

    struct Case {
        const char *name;
        bool inches;
        double left, right;
        int storedLeft, storedRight;
    } const cases[] = {
        {"inches, three decimals kept", true, 1.234, 2.5, 1234, 2500},
        {"centimetres", false, 2.54, 5.08, 1000, 2000},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DNA().Inches = k.inches;
        const int top = curve->Location.Top;
        TPositionEdits body(*curve, TPositionEdits::LeftRight, nullptr);
        EXPECT_EQ(body.TopIe, nullptr);
        // A body column goes at most one and a half page widths to the right.
        EXPECT_DOUBLE_EQ(body.RightIe->maximum(), Controller().RightGutter() * 1.5);
        body.Load();
        body.LeftIe->setValue(k.left);
        body.RightIe->setValue(k.right);
        EXPECT_TRUE(body.LeftBeforeRight());
        body.Save();
        EXPECT_EQ(curve->Location.Left, k.storedLeft);
        EXPECT_EQ(curve->Location.Right, k.storedRight);
        EXPECT_EQ(curve->Location.Top, top);  // a column's depth range is the log's
        body.Load();
        EXPECT_DOUBLE_EQ(body.LeftIe->value(), k.left);
        body.RightIe->setValue(k.left);
        EXPECT_FALSE(body.LeftBeforeRight());
    }
    DNA().Inches = true;
    TPositionEdits edges(*header, TPositionEdits::AllFour, nullptr);
    ASSERT_NE(edges.TopIe, nullptr);
    edges.Load();
    edges.TopIe->setValue(0.125);
    edges.BottomIe->setValue(0.75);
    edges.Save();
    EXPECT_EQ(header->Location.Top, 125);
    EXPECT_EQ(header->Location.Bottom, 750);
}

}  // namespace
