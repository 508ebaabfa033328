// The static text and edit text dialogs: what each control writes into the
// item, Close and undo, the refusals, the macro list, the group check, the
// compiled log and the double click.

#include "ItemDialogTestSupport.h"

#include "design/ldHeaderTextObjs.h"
#include "designer/ui/EdTxtDlg.h"
#include "designer/ui/STxtSetupDlg.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "shell/QdDna.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class TextItemDlgTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    }
    TldStaticText &StaticText() { return *static_cast<TldStaticText *>(FirstOf(ldStatText)); }
    TldEditText &EditText() { return *static_cast<TldEditText *>(FirstOf(ldEdText)); }
    // The n-th item of the kind: each row of a control table edits an item of its own.
    template <class T>
    T &NthOf(DesignType kind, int n)
    {
        for (TldBase *item : window->OList())
            if (item->ldID == kind && n-- == 0)
                return *static_cast<T *>(item);
        ADD_FAILURE() << "the sample holds too few items of kind " << int(kind);
        return *static_cast<T *>(FirstOf(kind));
    }

    // The texts a compiled MW-3 log draws.
    QStringList CompiledTexts()
    {
        std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("MW-3.ldat8"));
        QStringList texts;
        if (!log)
            return texts;
        auto recording = DrawLog(*log);
        for (const TTextOp *op : recording->canvas.Texts())
            texts << op->Text;
        return texts;
    }
};

struct StaticTextCase {
    const char *controls;
    std::function<void(TSTxtSetupDlg &)> change;
    std::function<void(const TldStaticText &)> expect;
};

TEST_F(TextItemDlgTest, EachControlOfTheStaticTextWritesItsField)
{
    const std::vector<StaticTextCase> cases = {
        {"text", [](TSTxtSetupDlg &d) { d.StaticText->setText(QStringLiteral("Page #p of #t")); },
         [](const TldStaticText &t) { EXPECT_EQ(t.Text, QStringLiteral("Page #p of #t")); }},
        {"anchor",
         [](TSTxtSetupDlg &d) {
             d.XEd->setValue(1.2346);
             d.YEd->setValue(0.5);
         },
         [](const TldStaticText &t) {
             EXPECT_EQ(t.Location.Left, 1235);  // typed to the thousandth, not to the pixel
             EXPECT_EQ(t.Location.Top, 500);
             EXPECT_EQ(t.Location.Right, 1235);
         }},
        {"angle", [](TSTxtSetupDlg &d) { d.AngleIe->setValue(-45); },
         [](const TldStaticText &t) { EXPECT_EQ(t.Angle, -45); }},
        {"right and bottom",
         [](TSTxtSetupDlg &d) {
             d.SetHorzIndex(2);
             d.SetVertIndex(1);
         },
         [](const TldStaticText &t) { EXPECT_EQ(t.TextAlign, 10); }},
        {"centre and top",
         [](TSTxtSetupDlg &d) {
             d.SetHorzIndex(1);
             d.SetVertIndex(0);
         },
         [](const TldStaticText &t) { EXPECT_EQ(t.TextAlign, 1); }},
        {"opaque background",
         [](TSTxtSetupDlg &d) {
             d.OpaqueRb->setChecked(true);
             d.FillColorBtn->SetColor(clAqua);
         },
         [](const TldStaticText &t) {
             EXPECT_TRUE(t.FillBG);
             EXPECT_EQ(t.Background, clAqua);
         }},
        {"font colour", [](TSTxtSetupDlg &d) { d.ColorBtn->SetColor(clRed); },
         [](const TldStaticText &t) { EXPECT_EQ(t.Font.Color, clRed); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].controls);
        auto &text = NthOf<TldStaticText>(ldStatText, int(i));
        TSTxtSetupDlg dialog(text);
        cases[i].change(dialog);
        ASSERT_TRUE(dialog.Apply());
        cases[i].expect(text);
    }
}

TEST_F(TextItemDlgTest, StoredAlignmentFlagsShowAsTheirRadioButtons)
{
    struct Case {
        int flags, horz, vert;
    };
    for (const Case &c : std::vector<Case>{{0, 0, 0}, {9, 1, 1}, {10, 2, 1}, {3, 2, 0}, {8, 0, 1}}) {
        SCOPED_TRACE(c.flags);
        StaticText().TextAlign = c.flags;
        TSTxtSetupDlg dialog(StaticText());
        EXPECT_EQ(dialog.HorzIndex(), c.horz);
        EXPECT_EQ(dialog.VertIndex(), c.vert);
    }
}

TEST_F(TextItemDlgTest, AMacroGoesInAtTheCaretAndTheCaretEndsAtTheEnd)
{
    TSTxtSetupDlg dialog(StaticText());
    ASSERT_EQ(dialog.MacroLb->count(), 10);
    EXPECT_EQ(dialog.MacroLb->item(8)->text(), QStringLiteral("#f  = Data source with path"));

    dialog.StaticText->setText(QStringLiteral("ABCD"));
    dialog.StaticText->setCursorPosition(2);
    dialog.MacroLb->setCurrentRow(5);  // "#d = Today's date."
    dialog.MacroBtn->click();
    EXPECT_EQ(dialog.StaticText->text(), QStringLiteral("AB#dCD"));
    EXPECT_EQ(dialog.StaticText->cursorPosition(), 6);

    // A selection only marks the caret: nothing typed is replaced.
    dialog.StaticText->setSelection(1, 2);  // "B#", caret after it
    dialog.MacroLb->setCurrentRow(0);
    emit dialog.MacroLb->itemClicked(dialog.MacroLb->item(0));
    EXPECT_EQ(dialog.StaticText->text(), QStringLiteral("AB##pdCD"));
}

TEST_F(TextItemDlgTest, AddMacroWithoutASelectedEntryWarnsAndInsertsNothing)
{
    TSTxtSetupDlg dialog(StaticText());
    dialog.StaticText->setText(QStringLiteral("Well"));
    ui.reply(MessageAnswer{mrOk});
    dialog.MacroBtn->click();
    EXPECT_EQ(dialog.StaticText->text(), QStringLiteral("Well"));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last(), QStringLiteral("You must first select a macro item."));
}

TEST_F(TextItemDlgTest, BlanksAreTrimmedWhenTheTextIsLeftAndABlankTextIsRefused)
{
    TldStaticText &text = StaticText();
    const QByteArray before = Snapshot(text);
    TSTxtSetupDlg dialog(text);
    dialog.StaticText->setText(QStringLiteral("   "));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(dialog.StaticText, &leave);
    EXPECT_EQ(dialog.StaticText->text(), QString());

    ui.reply(MessageAnswer{mrOk});
    EXPECT_FALSE(dialog.Apply());
    EXPECT_TRUE(ui.messages().last().startsWith(QStringLiteral("The Text field can't be blank.")));
    EXPECT_EQ(dialog.focusWidget(), dialog.StaticText);
    EXPECT_EQ(Snapshot(text), before);
    EXPECT_FALSE(dialog.Applied());
}

TEST_F(TextItemDlgTest, CloseWithoutApplyChangesNothingAndUndoRestoresAnApply)
{
    TldStaticText &text = StaticText();
    const QByteArray before = Snapshot(text);
    EXPECT_FALSE(EditThroughController<TSTxtSetupDlg>(text, [](TSTxtSetupDlg &d) {
        d.StaticText->setText(QStringLiteral("never applied"));
        d.AngleIe->setValue(90);
    }));
    EXPECT_EQ(Snapshot(text), before);

    EXPECT_TRUE(EditThroughController<TSTxtSetupDlg>(text, [](TSTxtSetupDlg &d) {
        d.StaticText->setText(QStringLiteral("first"));
        ASSERT_TRUE(d.Apply());
        d.StaticText->setText(QStringLiteral("second"));
        d.XEd->setValue(3.0);
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_EQ(StaticText().Text, QStringLiteral("second"));
    window->Undo();
    EXPECT_EQ(Snapshot(*FirstOf(ldStatText)), before);
}

TEST_F(TextItemDlgTest, ApplyingRemembersTheFontAsTheDefaultTextFont)
{
    TSTxtSetupDlg dialog(StaticText());
    ScopedDialogRunner runner([](QDialog &d) {
        auto *fonts = qobject_cast<QFontDialog *>(&d);
        if (!fonts)
            return int(QDialog::Rejected);
        QFont chosen(QStringLiteral("Courier New"));
        chosen.setPointSize(14);
        chosen.setItalic(true);
        fonts->setCurrentFont(chosen);
        return int(QDialog::Accepted);
    });
    dialog.Button1->click();
    dialog.ColorBtn->SetColor(clGreen);
    ASSERT_TRUE(dialog.Apply());

    const TFont font = StaticText().Font;
    EXPECT_EQ(font.Size(), 14);
    EXPECT_TRUE(font.Style.Contains(fsItalic));
    EXPECT_EQ(font.Color, clGreen);
    const TFont remembered = RememberedTextFont(StaticText().Controller);
    EXPECT_EQ(remembered.Name, font.Name);
    EXPECT_EQ(remembered.Size(), 14);
    EXPECT_EQ(remembered.Color, clGreen);
    EXPECT_TRUE(remembered.Style.Contains(fsItalic));
}

TEST_F(TextItemDlgTest, ANewStaticTextShowsInTheCompiledLog)
{
    const QString text = QStringLiteral("Logged for the survey office");
    EXPECT_FALSE(CompiledTexts().contains(text));
    TSTxtSetupDlg dialog(StaticText());
    dialog.StaticText->setText(text);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(CompiledTexts().contains(text));
}

TEST_F(TextItemDlgTest, DoubleClickingATextOpensItsOwnDialog)
{
    EXPECT_TRUE(EditThroughController<TSTxtSetupDlg>(StaticText(), [](TSTxtSetupDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Static Text Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_header_footer_static_text"));
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_TRUE(EditThroughController<TEdTxtDlg>(EditText(), [](TEdTxtDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Text Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_header_footer_edit_text"));
        ASSERT_TRUE(d.Apply());
    }));
    // An applied edit text's group joins the design's groups.
    EXPECT_TRUE(Controller().GroupList.contains(EditText().Group));
}

// --- edit text ---------------------------------------------------------------

struct EditTextCase {
    const char *controls;
    std::function<void(TEdTxtDlg &)> change;
    std::function<void(const TldEditText &)> expect;
};

TEST_F(TextItemDlgTest, EachControlOfTheEditTextWritesItsField)
{
    const std::vector<EditTextCase> cases = {
        {"name and group, trimmed",
         [](TEdTxtDlg &d) {
             d.NameEd->setCurrentText(QStringLiteral("  Client "));
             d.GroupCmb->setCurrentText(QStringLiteral(" Site "));
         },
         [](const TldEditText &t) {
             EXPECT_EQ(t.EntName, QStringLiteral("Client"));
             EXPECT_EQ(t.Group, QStringLiteral("Site"));
         }},
        {"default text", [](TEdTxtDlg &d) { d.DefaultEd->setText(QStringLiteral("unknown")); },
         [](const TldEditText &t) { EXPECT_EQ(t.Text, QStringLiteral("unknown")); }},
        {"angle, alignment and background",
         [](TEdTxtDlg &d) {
             d.AngleIe->setValue(90);
             d.SetHorzIndex(1);
             d.SetVertIndex(1);
             d.OpaqueRb->setChecked(true);
             d.FillColorBtn->SetColor(clYellow);
         },
         [](const TldEditText &t) {
             EXPECT_EQ(t.Angle, 90);
             EXPECT_EQ(t.TextAlign, 9);
             EXPECT_TRUE(t.FillBG);
             EXPECT_EQ(t.Background, clYellow);
         }},
        {"font colour and anchor",
         [](TEdTxtDlg &d) {
             d.FontColorBtn->SetColor(clMaroon);
             d.XEd->setValue(2.0);
         },
         [](const TldEditText &t) {
             EXPECT_EQ(t.Font.Color, clMaroon);
             EXPECT_EQ(t.Location.Left, 2000);
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].controls);
        auto &text = NthOf<TldEditText>(ldEdText, int(i));
        TEdTxtDlg dialog(text);
        cases[i].change(dialog);
        ASSERT_TRUE(dialog.Apply());
        cases[i].expect(text);
    }
}

TEST_F(TextItemDlgTest, TheEditTextAngleStaysWithinAQuarterTurn)
{
    TEdTxtDlg edit(EditText());
    EXPECT_EQ(edit.AngleIe->minimum(), -90);
    EXPECT_EQ(edit.AngleIe->maximum(), 90);
    TSTxtSetupDlg fixed(StaticText());
    EXPECT_EQ(fixed.AngleIe->minimum(), -360);
    EXPECT_EQ(fixed.AngleIe->maximum(), 360);
}

TEST_F(TextItemDlgTest, ABlankEntityNameIsRefused)
{
    TldEditText &text = EditText();
    const QByteArray before = Snapshot(text);
    for (const QString &name : {QString(), QStringLiteral("   ")}) {
        TEdTxtDlg dialog(text);
        dialog.NameEd->setCurrentText(name);
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        EXPECT_TRUE(ui.messages().last().startsWith(QStringLiteral("The Entity Name can't be blank.")));
        QWidget *focus = dialog.focusWidget();
        EXPECT_TRUE(focus == dialog.NameEd || focus == dialog.NameEd->lineEdit());
        EXPECT_EQ(Snapshot(text), before);
    }
}

TEST_F(TextItemDlgTest, ANewGroupJoinsTheListOnceButTheReservedGroupNever)
{
    TEdTxtDlg dialog(EditText());
    const int groups = dialog.GroupCmb->count();
    dialog.GroupCmb->setCurrentText(QStringLiteral("Permits"));
    dialog.CheckGroup();
    dialog.CheckGroup();
    EXPECT_EQ(dialog.GroupCmb->count(), groups + 1);
    EXPECT_GE(dialog.GroupCmb->findText(QStringLiteral("Permits")), 0);

    for (const QString &reserved : {QStringLiteral("E-TEXT"), QStringLiteral("e-Text")}) {
        SCOPED_TRACE(reserved.toStdString());
        dialog.GroupCmb->setCurrentText(reserved);
        ui.reply(MessageAnswer{mrOk});
        dialog.CheckGroup();
        EXPECT_EQ(ui.messages().last(),
                  QStringLiteral("E-TEXT is reserved for use by Quendal.\r\nChoose another group name."));
        EXPECT_LT(dialog.GroupCmb->findText(reserved, Qt::MatchFixedString), 0);
    }
    // The warning does not stop Apply, which runs the same check first.
    ui.reply(MessageAnswer{mrOk});
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(EditText().Group, QStringLiteral("e-Text"));
    EXPECT_LT(dialog.GroupCmb->findText(QStringLiteral("E-TEXT"), Qt::MatchFixedString), 0);
}

TEST_F(TextItemDlgTest, TheEditTextGroupListHoldsTheDesignGroups)
{
    TEdTxtDlg dialog(EditText());
    EXPECT_GE(dialog.GroupCmb->findText(QStringLiteral("Default")), 0);
    EXPECT_GE(dialog.GroupCmb->findText(QStringLiteral("Edit-Text")), 0);
    EXPECT_EQ(dialog.GroupCmb->currentText(), EditText().Group);
    EXPECT_EQ(dialog.NameEd->currentText(), EditText().EntName);
}

TEST_F(TextItemDlgTest, TheDefaultOfAnEditTextWithoutEntryShowsInTheCompiledLog)
{
    const QString text = QStringLiteral("awaiting the driller's report");
    TEdTxtDlg dialog(EditText());
    dialog.NameEd->setCurrentText(QStringLiteral("No Such Entry"));
    dialog.DefaultEd->setText(text);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(CompiledTexts().contains(text));
}

}  // namespace
