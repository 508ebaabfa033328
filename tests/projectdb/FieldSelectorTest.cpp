// The mapping grid driven through its controls, offscreen: ticking rows,
// cells that cannot be selected, the target list shown over the target cell,
// picking targets (none, a name, a new one), a target two rows want, and the
// band of every other row.

#include "projectdb/ui/UFieldSelector.h"

#include "support/ScriptedHome.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kAdd = QStringLiteral("<add a new track>");
const QString kNone = QStringLiteral("<none>");

class FieldSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.fAddStr = kAdd;
        model.Items = {kAdd, kNone, QStringLiteral("Moisture"), QStringLiteral("Blow Count"), QStringLiteral("PID")};
        model.Rows = {{true, QStringLiteral("Moisture"), QStringLiteral("Moisture")},
                      {false, QStringLiteral("Porosity"), QString()},
                      {true, QStringLiteral("Density"), QStringLiteral("Gamma")},
                      {false, QStringLiteral("Sonic"), QString()}};
        selector.SetCaptions(QStringLiteral("QD Entity"), QStringLiteral("HX Track"));
        selector.SetModel(&model);
        selector.resize(360, 240);
        selector.show();
    }

    QTableWidget *grd() const { return selector.Grd(); }
    QComboBox *cbx() const { return selector.Cbx(); }
    QRect Cell(int row, int column) const { return grd()->visualRect(grd()->model()->index(row, column)); }
    void ClickCell(int row, int column) { ClickWidget(grd()->viewport(), Cell(row, column).center()); }
    // Picks an item of the shown list as the user would: chosen, then closed up.
    void Pick(const QString &text)
    {
        const int index = cbx()->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        cbx()->setCurrentIndex(index);
        emit cbx()->activated(index);
    }
    std::vector<std::pair<bool, QString>> Marks() const
    {
        std::vector<std::pair<bool, QString>> marks;
        for (const TSelectorRow &row : model.Rows)
            marks.emplace_back(row.Include, row.HxField);
        return marks;
    }

    ScriptedHome home;
    TFieldSelectorModel model{dttPData};
    TFieldSelector selector;
};

TEST_F(FieldSelectorTest, AClickOnTheMarkTogglesAndUntickingEmptiesTheTarget)
{
    ClickCell(0, 0);
    EXPECT_FALSE(model.Rows[0].Include);
    EXPECT_EQ(model.Rows[0].HxField, QString());
    EXPECT_EQ(grd()->item(0, 2)->text(), QString());

    // Ticked again, the target stays empty until one is picked.
    ClickCell(0, 0);
    EXPECT_TRUE(model.Rows[0].Include);
    EXPECT_EQ(model.Rows[0].HxField, QString());

    ClickCell(1, 0);
    EXPECT_TRUE(model.Rows[1].Include);
}

TEST_F(FieldSelectorTest, TheCaptionRowAndTheEntityColumnNeitherToggleNorSelect)
{
    const auto before = Marks();
    const struct {
        const char *Where;
        std::function<void()> Act;
    } cases[] = {
        {"caption of the marks", [&] { ClickWidget(grd()->horizontalHeader(), QPoint(10, 5)); }},
        {"caption of the targets",
         [&] { ClickWidget(grd()->horizontalHeader(), QPoint(grd()->columnViewportPosition(2) + 10, 5)); }},
        {"entity cell", [&] { ClickCell(0, 1); }},
        {"entity cell, twice",
         [&] {
             ClickCell(2, 1);
             ClickCell(2, 1);
         }},
    };
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.Where);
        kase.Act();
        EXPECT_EQ(Marks(), before);
        EXPECT_FALSE(cbx()->isVisible());
        EXPECT_TRUE(grd()->selectedItems().isEmpty());
    }
}

TEST_F(FieldSelectorTest, AKeyTogglesTheFirstCellButTabMovesOn)
{
    // Before anything is selected the first mark is the current cell.
    QTest::keyClick(grd(), Qt::Key_Tab);
    EXPECT_TRUE(model.Rows[0].Include);
    QTest::keyClick(grd(), Qt::Key_Space);
    EXPECT_FALSE(model.Rows[0].Include);
    EXPECT_EQ(model.Rows[0].HxField, QString());
    QTest::keyClick(grd(), Qt::Key_X);
    EXPECT_TRUE(model.Rows[0].Include);

    // Once a target cell is current, keys toggle nothing.
    const auto before = Marks();
    ClickCell(1, 2);
    QTest::keyClick(grd(), Qt::Key_Space);
    EXPECT_EQ(Marks(), before);
}

TEST_F(FieldSelectorTest, SelectingATargetCellShowsTheListOverItWithTheCellsTextChosen)
{
    const struct {
        int Row;
        QString Chosen;
    } cases[] = {
        {0, QStringLiteral("Moisture")},
        {1, QString()},  // no target: nothing chosen
        {2, QString()},  // a target the list does not hold: nothing chosen, the text stays
    };
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.Row);
        ClickCell(kase.Row, 2);
        ASSERT_TRUE(cbx()->isVisible());
        const QRect cell = Cell(kase.Row, 2);
        EXPECT_EQ(cbx()->geometry(), QRect(grd()->viewport()->mapTo(&selector, cell.topLeft()), cell.size()));
        EXPECT_EQ(cbx()->currentText(), kase.Chosen);
    }
    EXPECT_EQ(grd()->item(2, 2)->text(), QStringLiteral("Gamma"));

    // A click outside the target column hides the list.
    ClickCell(3, 1);
    EXPECT_FALSE(cbx()->isVisible());
}

TEST_F(FieldSelectorTest, PickingAnItemSetsTheRow)
{
    QStringList asked;
    bool accept = true;
    selector.OnAddField = [&](TFieldSelectorModel &, QString &name, QString &description) {
        asked << name + u'|' + description;
        name = name.toUpper();
        return accept;
    };
    const struct {
        int Row;
        QString Item;
        bool Accept;
        bool Include;
        QString Target;
    } cases[] = {
        {0, kNone, true, false, QString()},
        {1, QStringLiteral("PID"), true, true, QStringLiteral("PID")},
        {3, kAdd, true, true, QStringLiteral("SONIC")},  // named after the entity, as the handler changed it
        {2, kAdd, false, false, QString()},              // refused: no target, not included
    };
    for (const auto &kase : cases) {
        SCOPED_TRACE(kase.Item.toStdString());
        accept = kase.Accept;
        ClickCell(kase.Row, 2);
        Pick(kase.Item);
        EXPECT_EQ(model.Rows[size_t(kase.Row)].Include, kase.Include);
        EXPECT_EQ(model.Rows[size_t(kase.Row)].HxField, kase.Target);
        EXPECT_EQ(grd()->item(kase.Row, 2)->text(), kase.Target);
    }
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Sonic|Sonic"), QStringLiteral("Density|Density")}));
    // The accepted name is offered from now on.
    EXPECT_GE(cbx()->findText(QStringLiteral("SONIC")), 0);
    EXPECT_TRUE(model.Items.contains(QStringLiteral("SONIC")));
}

TEST_F(FieldSelectorTest, ATargetAnotherRowHoldsIsRefusedWithAWarning)
{
    home.ui.reply(mrOk);
    ClickCell(1, 2);
    Pick(QStringLiteral("Moisture"));

    ASSERT_EQ(home.ui.messages().size(), 1);
    const QString warning = home.ui.messages().first();
    for (const char *name : {"Moisture", "Porosity"})
        EXPECT_TRUE(warning.contains(QString::fromLatin1(name))) << warning.toStdString();
    const auto &request = std::get<MessageRequest>(home.ui.requests().front());
    EXPECT_EQ(request.kind, MessageKind::Warning);
    EXPECT_FALSE(model.Rows[1].Include);
    EXPECT_EQ(model.Rows[1].HxField, QString());
    // The row holding it keeps it.
    EXPECT_TRUE(model.Rows[0].Include);
    EXPECT_EQ(model.Rows[0].HxField, QStringLiteral("Moisture"));
}

TEST_F(FieldSelectorTest, EveryOtherRowIsBanded)
{
    const QImage image = selector.grab().toImage();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // A corner of the entity cell, away from its text.
        const QRect cell = Cell(row, 1);
        const QPoint at = grd()->viewport()->mapTo(&selector, QPoint(cell.right() - 4, cell.bottom() - 3));
        const QColor expected = row % 2 == 0 ? TFieldSelector::BandColor() : grd()->palette().color(QPalette::Base);
        EXPECT_EQ(image.pixelColor(at).name(), expected.name());
    }
}

}  // namespace
