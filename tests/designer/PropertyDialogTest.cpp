// The property dialog base (Apply / Close / Help, refusals that bring their
// control forward, the result of the entry), its small routines, the kind
// table, and the generic dialog that edits an item's name and rectangle.

#include "../design/DesignTestSupport.h"

#include "designer/ui/GenericItemDlg.h"
#include "designer/ui/PropertyDialog.h"
#include "shell/QdDna.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A dialog of two pages: a name on the first, a width on the second that
// must be positive.
class TwoPageDialog final : public TPropertyDialog {
public:
    // The controls must exist before LoadItem fills them, so that call comes last. It is made here
    // because a base class constructor cannot reach an override of the derived class. The two
    // pages are created without a parent, and the tab widget takes them over in addTab.
    explicit TwoPageDialog(TldBase &item)
        : TPropertyDialog(item, QStringLiteral("Two Pages"), QStringLiteral("two_pages"))
    {
        Pages = new QTabWidget(this);
        auto *main = new QWidget;
        auto *mainLayout = new QVBoxLayout(main);
        NameEd = new QLineEdit(main);
        mainLayout->addWidget(NameEd);
        auto *size = new QWidget;
        auto *sizeLayout = new QVBoxLayout(size);
        WidthEd = new QLineEdit(size);
        sizeLayout->addWidget(WidthEd);
        Pages->addTab(main, QStringLiteral("Main"));
        Pages->addTab(size, QStringLiteral("Size"));
        Body()->addWidget(Pages);
        LoadItem();
    }

    QTabWidget *Pages;
    QLineEdit *NameEd;
    QLineEdit *WidthEd;

protected:
    void LoadItem() override
    {
        NameEd->setText(Item().EntName);
        // The item holds edges, but the page shows the width. SaveItem turns it back into a right
        // edge.
        WidthEd->setText(QString::number(Item().Location.Width()));
    }
    // The checks run in page order and stop at the first failure, so with both fields bad only the
    // name is reported. Refuse supplies the false result as well as the warning. Text that is not
    // a number converts to 0 and so fails the width check.
    bool Validate() override
    {
        if (NameEd->text().isEmpty())
            return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
        if (WidthEd->text().toInt() <= 0)
            return Refuse(WidthEd, QStringLiteral("The width must be greater than 0."));
        return true;
    }
    // Relies on Validate having passed, since the text is converted without another check. The
    // left edge stays where it is and the right one moves: left 0 and width 750 give right 750.
    void SaveItem() override
    {
        Item().EntName = NameEd->text();
        Item().Location.Right = Item().Location.Left + WidthEd->text().toInt();
    }
};

class PropertyDialogTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
        // The callback holds this fixture, which is one reason the controller is released in
        // TearDown, while the fixture is still whole.
        c->OnRepaint = [this](TldSurface &) { ++repaints; };
    }
    void TearDown() override { c.reset(); }

    // Runs the dialog through its entry; act works on it while it is shown.
    template <class D>
    static bool RunWith(D &dialog, const std::function<void(D &)> &act)
    {
        // The entry below blocks while the dialog is open, so the actions are queued first and run
        // in the dialog's event loop. The action is copied into the timer, and the dialog is held
        // by reference because it outlives the call. Clicking Close at the end is what lets the
        // entry return.
        QTimer::singleShot(0, [&dialog, act] {
            act(dialog);
            dialog.CloseBtn->click();
        });
        return RunPropertyDialogFor(dialog);
    }

    std::unique_ptr<TldController> c;
    int repaints = 0;
};

TEST_F(PropertyDialogTest, TheEntryTellsWhetherAnyApplySucceeded)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 500});
    item.EntName = QStringLiteral("Box");
    {
        TwoPageDialog dialog(item);
        // The name is typed but never applied, so the entry reports false and the item keeps its
        // old name.
        EXPECT_FALSE(
            RunWith<TwoPageDialog>(dialog, [](TwoPageDialog &d) { d.NameEd->setText(QStringLiteral("Changed")); }));
        EXPECT_EQ(item.EntName, QStringLiteral("Box"));
    }
    {
        // One answer for the one refusal in this session, queued before the dialog runs.
        ui->reply(MessageAnswer{mrOk});
        TwoPageDialog dialog(item);
        // Two Applies succeed, the third is refused, and one more edit is never applied. The entry
        // still returns true, because an earlier success is not cancelled by a later refusal, and
        // the item keeps "Second" and 750.
        EXPECT_TRUE(RunWith<TwoPageDialog>(dialog, [](TwoPageDialog &d) {
            d.NameEd->setText(QStringLiteral("First"));
            d.ApplyBtn->click();
            d.NameEd->setText(QStringLiteral("Second"));
            d.WidthEd->setText(QStringLiteral("750"));
            d.ApplyBtn->click();
            d.WidthEd->setText(QStringLiteral("0"));  // refused: the last good Apply stays
            d.ApplyBtn->click();
            d.NameEd->setText(QStringLiteral("Not applied"));
        }));
        EXPECT_EQ(item.EntName, QStringLiteral("Second"));
        EXPECT_EQ(item.Location.Right, 750);
        // At least one repaint for each of the two successful Applies. More are allowed, so this
        // does not fix how often the surface is redrawn.
        EXPECT_GE(repaints, 2);
        // The item list row follows each Apply.
        EXPECT_EQ(listView.Rows[0].Caption, QStringLiteral("Second"));
    }
}

TEST_F(PropertyDialogTest, TheFirstFailingCheckShowsItsPageAndFocusesItsControl)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 500});
    TwoPageDialog dialog(item);
    dialog.show();
    struct Case {
        const char *name;
        QString text, width;
        int page;
        // A pointer to member lets the table name a control without being tied to a dialog object.
        // It is resolved against the dialog in the loop.
        QLineEdit *TwoPageDialog::*control;
        QString message;
    } const cases[] = {
        {"empty name on the first page", QString(), QStringLiteral("0"), 0, &TwoPageDialog::NameEd,
         QStringLiteral("The Entity Name can't be blank.")},
        {"width on the second page", QStringLiteral("A"), QStringLiteral("-5"), 1, &TwoPageDialog::WidthEd,
         QStringLiteral("The width must be greater than 0.")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The other page is opened first, so the page check below passes only if the refusal
        // itself switches pages. In the first case the width is bad too, which proves that the
        // name is checked before it.
        dialog.Pages->setCurrentIndex(1 - k.page);
        dialog.NameEd->setText(k.text);
        dialog.WidthEd->setText(k.width);
        ui->reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        ASSERT_FALSE(ui->messages().isEmpty());
        // The warning notice adds its rule line below the text.
        EXPECT_TRUE(ui->messages().last().startsWith(k.message + u'\n')) << ui->messages().last().toStdString();
        EXPECT_EQ(dialog.Pages->currentIndex(), k.page);
        QLineEdit *control = dialog.*k.control;
        EXPECT_EQ(dialog.focusWidget(), control);
        // The refused control has its whole text selected, so typing replaces it. For the empty
        // name both sides are empty.
        EXPECT_EQ(control->selectedText(), control->text());
    }
    // The same dialog has been refused twice, and neither attempt may count as applied or move the
    // item's right edge.
    EXPECT_FALSE(dialog.Applied());
    EXPECT_EQ(item.Location.Right, 1000);
}

TEST_F(PropertyDialogTest, ButtonStripAndHelp)
{
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 500});
    TwoPageDialog dialog(item);
    EXPECT_TRUE(dialog.ApplyBtn->isDefault());
    EXPECT_EQ(dialog.ApplyBtn->toolTip(), QStringLiteral("Save the current settings and continue."));
    EXPECT_EQ(dialog.CloseBtn->toolTip(), QStringLiteral("Close the dialog."));
    EXPECT_EQ(dialog.HelpBtn->text(), QStringLiteral("&Help"));
    EXPECT_EQ(dialog.HelpBtn->toolTip(), QStringLiteral("Help on these settings."));
    // The catcher has to be in place before Help is clicked.
    UrlCatcher urls;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/");
    dialog.HelpBtn->click();
    // Fatal on failure, because the next check reads the first entry.
    ASSERT_EQ(urls.urls.size(), 1);
    // The topic given to the dialog's constructor has to appear in the address that is opened.
    EXPECT_TRUE(urls.urls[0].toString().contains(QStringLiteral("two_pages"))) << urls.urls[0].toString().toStdString();
}

TEST(PropertyDialogPlacementTest, BesideTheItemOrWhereDesigned)
{
    // The right side is tried first: 100 + 200 + 48 = 348. At 452 the dialog would start at 700
    // and end exactly at 1000, which already counts as no room, so it goes left to 452 - 300 - 48
    // = 104. With the item at 340 the left side would give -8, so the designed 7 is used. The top
    // is (800 - 200) / 2 = 300 throughout, and the designed 9 is not used.
    struct Case {
        const char *name;
        int itemLeft, itemWidth;
        QPoint expected;
    } const cases[] = {
        // Screen 1000 x 800, dialog 300 x 200, half an inch 48 px.
        {"room on the right", 100, 200, {348, 300}},
        {"just no room on the right", 452, 200, {104, 300}},
        {"near the right edge: on the left", 800, 150, {452, 300}},
        {"room on neither side", 340, 400, {7, 300}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(DialogPlacement(k.itemLeft, k.itemWidth, QSize(300, 200), QSize(1000, 800), 96, QPoint(7, 9)),
                  k.expected)
            << k.name;
    // The top centres the dialog on the screen, whatever the side.
    EXPECT_EQ(DialogPlacement(0, 10, QSize(100, 601), QSize(1000, 800), 97, QPoint()).y(), 99);
}

TEST(PropertyDialogRoutinesTest, AddMissingStringsAsTheComboFinds)
{
    TestHome home;
    struct Case {
        const char *name;
        QStringList source, target, expected;
    } const cases[] = {
        {"other case is found", {QStringLiteral("Gamma")}, {QStringLiteral("gamma")}, {QStringLiteral("gamma")}},
        {"empty source", {}, {QStringLiteral("a")}, {QStringLiteral("a")}},
        {"source order kept, duplicates once",
         {QStringLiteral("Zeta"), QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("zeta")},
         {QStringLiteral("Alpha")},
         {QStringLiteral("Alpha"), QStringLiteral("Zeta"), QStringLiteral("Beta")}},
    };
    for (const Case &k : cases) {
        QComboBox combo;
        combo.addItems(k.target);
        // Each string is looked up in the combo as it stands at that moment, ignoring case. In the
        // last case "Zeta" is added, "alpha" is found as "Alpha", "Beta" is added, and "zeta" is
        // then found as the "Zeta" just added.
        AddMissingStrings(k.source, &combo);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items, k.expected) << k.name;
    }
}

TEST(PropertyDialogRoutinesTest, EnableGroupBoxGreysTheCaption)
{
    TestHome home;
    QGroupBox box(QStringLiteral("Scale"));
    auto *inside = new QLineEdit(&box);
    EnableGroupBox(&box, false);
    EXPECT_FALSE(box.isEnabled());
    // The edit is never disabled itself. It follows its parent box.
    EXPECT_FALSE(inside->isEnabled());
    // Disabling alone is not enough for this check: the caption colour has to be the grey of
    // clGrayText, and enabling the box has to bring black back.
    EXPECT_EQ(box.palette().color(QPalette::WindowText), ToQColor(clGrayText));
    EnableGroupBox(&box, true);
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(box.palette().color(QPalette::WindowText), ToQColor(clBlack));
}

TEST(PropertyDialogRoutinesTest, FocusEditAndComboSelectAll)
{
    TestHome home;
    QWidget window;
    auto *edit = new QLineEdit(QStringLiteral("text"), &window);
    auto *combo = new QComboBox(&window);
    // Only an editable combo has the inner line edit whose selection is checked below.
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("name"));
    window.show();
    FocusEdit(edit);
    EXPECT_EQ(window.focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("text"));
    FocusCombo(combo);
    // The combo itself is reported as focused, although the text selected is that of its inner
    // edit.
    EXPECT_EQ(window.focusWidget(), combo);
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("name"));
}

// ---------------------------------------------------------------------------
// The generic dialog and the kind table
// ---------------------------------------------------------------------------

// Property dialogs opened through the UI services really show (as in the program).
class ShowingUiServices : public ScriptedUiServices {
public:
    // Runs the callback that shows the dialog and passes on its result. A request without a
    // callback counts as cancelled.
    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override
    {
        return request.show ? request.show() : mrCancel;
    }
};

TEST_F(PropertyDialogTest, GenericDialogEditsNameAndRectangleOfAHeaderItem)
{
    TDesignSettings centimetres;
    centimetres.Inches = false;
    // The unit is set before the dialog is built, so the edges load in centimetres: 1000
    // thousandths show as 2.54 and 1500 as 3.81.
    c->SetSettings(centimetres);
    auto &item = AddItem<TldRectangle>(*c, liHeader1, {1000, 500, 2000, 1500});
    TGenericItemDlg dialog(item);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Header/Footer Rectangle Setup"));
    EXPECT_DOUBLE_EQ(dialog.LeftEd->value(), 2.54);
    EXPECT_DOUBLE_EQ(dialog.BottomEd->value(), 3.81);
    dialog.NameEd->setText(QStringLiteral("  Frame "));
    dialog.LeftEd->setValue(0.5);
    dialog.TopEd->setValue(0);
    dialog.RightEd->setValue(5.08);
    dialog.BottomEd->setValue(1.27);
    ASSERT_TRUE(dialog.Apply());  // a rectangle needs no name
    EXPECT_EQ(item.EntName, QStringLiteral("Frame"));
    // Back from centimetres, 0.5 / 2.54 is 0.19685 inches and is stored as 197, while 5.08 gives
    // 2000 and 1.27 gives 500.
    EXPECT_EQ(item.Location, (TRect{197, 0, 2000, 500}));
    // On screen at 96 pixels per inch, 197 thousandths are 18.9 pixels, rounded to 19, and 2000
    // are 192.
    EXPECT_EQ(item.GetScreenBounds(), (TRect{19, 0, 192, 48}));
    const TldEntRow &row = listView.Rows[size_t(listView.Find(&item))];
    EXPECT_EQ(row.Caption, QStringLiteral("Frame"));
    // The list row shows the edge in the chosen unit, so the right edge reads 5.08 rather than 2
    // inches.
    EXPECT_TRUE(row.SubItems.join(u'|').contains(QStringLiteral("5.08"))) << row.SubItems.join(u'|').toStdString();
}

TEST_F(PropertyDialogTest, GenericDialogOnABodyColumn)
{
    auto &column = AddItem<TestColumn>(*c, liBody, {1000, 0, 2000, 0});
    column.EntName = QStringLiteral("GR");
    TGenericItemDlg dialog(column);
    // Every control counts as not visible until its window is shown, so without this the two
    // checks below would pass for the wrong reason.
    dialog.show();
    EXPECT_FALSE(dialog.TopEd->isVisible());
    EXPECT_FALSE(dialog.BottomEd->isVisible());
    EXPECT_DOUBLE_EQ(dialog.LeftEd->maximum(), c->RightGutter() * 1.5);

    // Equal edges are refused just as crossed ones are, so a column must have some width. The
    // accepted case comes last because the cases share one dialog and one column, and it is the
    // only one that changes the column.
    struct Case {
        const char *name;
        QString entName;
        double left, right;
        QString message;  // empty: accepted
        QWidget *focus;
    } const cases[] = {
        {"blank name", QStringLiteral("  "), 1, 2, QStringLiteral("The Entity Name can't be blank."), dialog.NameEd},
        {"equal edges", QStringLiteral("GR"), 2, 2,
         QStringLiteral("The left edge value cannot be greater than the right edge value."), dialog.LeftEd},
        {"crossed edges", QStringLiteral("GR"), 3, 2,
         QStringLiteral("The left edge value cannot be greater than the right edge value."), dialog.LeftEd},
        {"accepted", QStringLiteral("Gamma"), 0.25, 1.5, QString(), nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        dialog.NameEd->setText(k.entName);
        dialog.LeftEd->setValue(k.left);
        dialog.RightEd->setValue(k.right);
        if (!k.message.isEmpty())
            ui->reply(MessageAnswer{mrOk});
        // An empty message stands for success, so the same row decides both the expected result
        // and whether a warning is looked for.
        EXPECT_EQ(dialog.Apply(), k.message.isEmpty());
        if (!k.message.isEmpty()) {
            EXPECT_TRUE(ui->messages().last().startsWith(k.message + u'\n')) << ui->messages().last().toStdString();
            EXPECT_EQ(dialog.focusWidget(), k.focus);
        }
    }
    EXPECT_EQ(column.EntName, QStringLiteral("Gamma"));
    // The edges 0.25 and 1.5 become 250 and 1500. The hidden top and bottom keep their 0.
    EXPECT_EQ(column.Location, (TRect{250, 0, 1500, 0}));
}

TEST_F(PropertyDialogTest, ADialogRegisteredLaterReplacesTheKindsAndTheGenericOneEditsAnyItem)
{
    // With these services ModifyProperties really opens a dialog, which the timers below then find
    // as the active modal widget.
    installUiServices(std::make_unique<ShowingUiServices>());
    // The standard kinds are registered first, because a later registration for the same kind
    // takes the place of an earlier one.
    RegisterPropertyDialogs();
    int own = 0;
    RegisterDesignDialog(ldHeadLine, [&own](TldBase &item) -> std::unique_ptr<TPropertyDialog> {
        ++own;
        return std::make_unique<TwoPageDialog>(item);
    });
    // The test column is no fill bar: it takes the generic dialog.
    RegisterDesignDialog(ldFillCol, &MakeGenericItemDlg);

    auto &line = AddItem<TldLine>(*c, liHeader1, {0, 0, 1000, 0});
    // Queued before ModifyProperties blocks. The dialog is closed without an Apply, so the edit
    // reports no change, and the counter shows that the replacement factory built it.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(c->ModifyProperties(line));
    EXPECT_EQ(own, 1);

    auto &column = AddItem<TestColumn>(*c, liBody, {1000, 0, 2000, 0});
    column.EntName = QStringLiteral("GR");
    QTimer::singleShot(0, [] {
        // The cast doubles as the check that the generic dialog was chosen for the column.
        auto *dialog = qobject_cast<TGenericItemDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->NameEd->setText(QStringLiteral("Density"));
        // Apply has to come before Close, since only an Apply makes ModifyProperties return true
        // and renames the column and its list row.
        dialog->ApplyBtn->click();
        dialog->CloseBtn->click();
    });
    EXPECT_TRUE(c->ModifyProperties(column));
    EXPECT_EQ(column.EntName, QStringLiteral("Density"));
    EXPECT_EQ(listView.Rows[size_t(listView.Find(&column))].Caption, QStringLiteral("Density"));
    EXPECT_EQ(c->Undo->Count(), 2);
}

}  // namespace
