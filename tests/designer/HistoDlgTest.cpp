// The bargraph and bargraph value dialogs on Geotechnical1's columns: what
// each group of controls writes into the item, what an Apply refuses (and
// where it puts the focus), that Close and undo leave the item as it was,
// that the compiled log follows an Apply, and that editing an item opens
// its own dialog.

#include "ItemDialogTestSupport.h"

#include "compile/LogDocument.h"

#include "design/ldBarColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FHistValDlg.h"
#include "designer/ui/FillPatternStrip.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/LogScaleRules.h"
#include "designer/ui/TypedNameCombo.h"
#include "designer/ui/fHistogramDlg.h"
#include "log/LVHeader.h"
#include "support/RecordingCanvas.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "shell/QdDna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// Clicks a cell (1..9) of the strip, 9 being the pixels right of the eighth.
void ClickStripCell(TFillPatternStrip &strip, int cell)
{
    const int cellWidth = strip.width() / 8;
    const int x = cell <= 8 ? (cell - 1) * cellWidth + cellWidth / 2 : strip.width() - 1;
    ASSERT_EQ(strip.CellAt(x), cell) << "the strip is too narrow for this click";
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(x, strip.height() / 2));
}

bool HasFocus(const QWidget &dialog, const QWidget *control)
{
    const QWidget *focus = dialog.focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

class HistoDlgTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
        histogram = static_cast<TldHistogram *>(FirstOf(ldHistogram));
        values = static_cast<TldHistText *>(FirstOf(ldHistValues));
        ASSERT_NE(histogram, nullptr);
        ASSERT_NE(values, nullptr);
        // The sample's value grid has 2 minor divisions across 5 major ones,
        // which the grid page shows as 0 per major interval and refuses; whole
        // minor divisions per major one let untouched controls apply.
        histogram->HorzGrid.min = 10;
    }

    TldHistogram *histogram = nullptr;
    TldHistText *values = nullptr;
};

// --- bargraph -----------------------------------------------------------------------------

struct BargraphCase {
    const char *name;
    std::function<void(THistoDlg &)> change;
    std::function<void(const TldHistogram &)> check;
};

TEST_F(HistoDlgTest, BargraphControlsWriteTheirFields)
{
    const std::vector<BargraphCase> cases{
        {"name and group are trimmed",
         [](THistoDlg &d) {
             d.NameCmb->setCurrentText(QStringLiteral("  Cone Resistance "));
             d.GroupCmb->setCurrentText(QStringLiteral(" Strength  "));
         },
         [](const TldHistogram &h) {
             EXPECT_EQ(h.EntName, QStringLiteral("Cone Resistance"));
             EXPECT_EQ(h.Group, QStringLiteral("Strength"));
         }},
        {"position in inches",
         [](THistoDlg &d) {
             d.Position->LeftIe->setValue(4.5);
             d.Position->RightIe->setValue(6.25);
         },
         [](const TldHistogram &h) {
             EXPECT_EQ(h.Location.Left, 4500);
             EXPECT_EQ(h.Location.Right, 6250);
         }},
        {"automatic scale, range, high values left, no truncation",
         [](THistoDlg &d) {
             d.AutomaticRb->setChecked(true);
             d.MinValueRe->setValue(10);
             d.MaxValueRe->setValue(90);
             d.HighLowBtn->click();
             d.TruncateCb->setChecked(false);
         },
         [](const TldHistogram &h) {
             EXPECT_EQ(h.ScaleStyle, ssAutomatic);
             EXPECT_DOUBLE_EQ(h.minVal, 10);
             EXPECT_DOUBLE_EQ(h.maxVal, 90);
             EXPECT_FALSE(h.minLeft);
             EXPECT_FALSE(h.Truncate);
             EXPECT_TRUE(h.linear);
         }},
        {"logarithmic snaps the maximum to whole decades",
         [](THistoDlg &d) {
             d.MinValueRe->setValue(2);
             d.LogarithmicCb->setChecked(true);  // 2 .. 50: Round(1.4) = 1 decade
         },
         [](const TldHistogram &h) {
             EXPECT_FALSE(h.linear);
             EXPECT_FALSE(h.HorzGrid.linear);
             EXPECT_DOUBLE_EQ(h.minVal, 2);
             EXPECT_DOUBLE_EQ(h.maxVal, 20);
         }},
        {"frame, background and outline",
         [](THistoDlg &d) {
             d.FrameCb->setChecked(false);
             d.FillBGCb->setChecked(true);
             d.BGColorBtn->SetColor(clAqua);
             d.OutlineColorBtn->SetColor(clMaroon);
         },
         [](const TldHistogram &h) {
             EXPECT_FALSE(h.Border);
             EXPECT_TRUE(h.FillBG);
             EXPECT_EQ(h.Background, clAqua);
             EXPECT_EQ(h.ldPen.Color, clMaroon);
         }},
        {"single colour fill from the strip",
         [](THistoDlg &d) {
             d.Pages->setCurrentIndex(1);
             d.PatternColorBtn->SetColor(clRed);
             ClickStripCell(*d.HistFillPb, 4);
         },
         [](const TldHistogram &h) {
             EXPECT_FALSE(h.ValueColor);
             EXPECT_EQ(h.ldBrush.Style, bsCross);
             EXPECT_EQ(h.ldBrush.Color, clRed);
         }},
        {"value based colour ramp",
         [](THistoDlg &d) {
             d.ValueColorRb->click();
             d.MinColorBtn->SetColor(clGreen);
             d.MaxColorBtn->SetColor(clYellow);
             d.OneColorCb->setChecked(true);
         },
         [](const TldHistogram &h) {
             EXPECT_TRUE(h.ValueColor);
             EXPECT_EQ(h.minColor, clGreen);
             EXPECT_EQ(h.maxColor, clYellow);
             EXPECT_TRUE(h.OneColor);
         }},
        {"grids and grids on top",
         [](THistoDlg &d) {
             d.GridPage->GridOnTopCb->setChecked(true);
             d.GridPage->MajValueEd->setValue(4);
             d.GridPage->MinValueEd->setValue(3);
             d.GridPage->MajDepthEd->setValue(2.5);
         },
         [](const TldHistogram &h) {
             EXPECT_TRUE(h.Grid_On_Top);
             EXPECT_EQ(h.HorzGrid.maj, 4);
             EXPECT_EQ(h.HorzGrid.min, 12);  // three minor divisions in each of four major ones
             EXPECT_DOUBLE_EQ(h.VertGrid.maj, 2.5);
             EXPECT_TRUE(h.VertGrid.plotted);
         }},
    };
    const QByteArray original = Snapshot(*histogram);
    for (const BargraphCase &k : cases) {
        SCOPED_TRACE(k.name);
        histogram->LoadFromXML(XmlDoc::fromBytes(original).root().firstChild());
        THistoDlg dialog(*histogram);
        dialog.show();
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        k.check(*histogram);
    }
}

TEST_F(HistoDlgTest, BargraphLoadsAndStoresTheOddValuesItMeets)
{
    {
        SCOPED_TRACE("a diagonal cross brush selects cell 5; cell 8 stores a clear brush");
        histogram->ldBrush.Style = bsDiagCross;
        THistoDlg dialog(*histogram);
        dialog.show();
        EXPECT_EQ(dialog.HistFillPb->SelectedPat(), 5);
        dialog.Pages->setCurrentIndex(1);
        ClickStripCell(*dialog.HistFillPb, 8);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(histogram->ldBrush.Style, bsClear);
    }
    {
        SCOPED_TRACE("a click past the eighth cell leaves the style");
        histogram->ldBrush.Style = bsVertical;
        THistoDlg dialog(*histogram);
        dialog.show();
        dialog.Pages->setCurrentIndex(1);
        ClickStripCell(*dialog.HistFillPb, 9);
        EXPECT_EQ(dialog.HistFillPb->SelectedPat(), 9);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(histogram->ldBrush.Style, bsVertical);
    }
    {
        SCOPED_TRACE("a scale table checks neither button and is stored automatic");
        histogram->ScaleStyle = ssTable;
        THistoDlg dialog(*histogram);
        EXPECT_FALSE(dialog.ManualRb->isChecked());
        EXPECT_FALSE(dialog.AutomaticRb->isChecked());
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(histogram->ScaleStyle, ssAutomatic);
    }
    {
        SCOPED_TRACE("a logarithmic minimum of 0 opens as 1 and passes the checks");
        histogram->linear = false;
        histogram->minVal = 0;
        histogram->maxVal = 100;
        THistoDlg dialog(*histogram);
        EXPECT_DOUBLE_EQ(dialog.MinValueRe->value(), 1);
        EXPECT_TRUE(dialog.MaxValueRe->isReadOnly());
        ASSERT_TRUE(dialog.Apply());
        EXPECT_DOUBLE_EQ(histogram->minVal, 1);
        EXPECT_DOUBLE_EQ(histogram->maxVal, 100);

        // A maximum typed as 0 is snapped again from the minimum by the next
        // update (a click on a fill type runs it).
        dialog.MaxValueRe->setValue(0);
        dialog.SingleColorRb->click();
        EXPECT_DOUBLE_EQ(dialog.MaxValueRe->value(), 10);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
}

TEST_F(HistoDlgTest, BargraphEnablesTheFillControlsOfTheChosenFillType)
{
    THistoDlg dialog(*histogram);
    dialog.show();
    for (bool ramp : {true, false}) {
        SCOPED_TRACE(ramp);
        (ramp ? dialog.ValueColorRb : dialog.SingleColorRb)->click();
        for (QWidget *w : std::initializer_list<QWidget *>{dialog.MinColorBtn, dialog.MaxColorBtn, dialog.OneColorCb})
            EXPECT_EQ(w->isEnabled(), ramp) << w->objectName().toStdString();
        EXPECT_EQ(dialog.PatternColorBtn->isEnabled(), !ramp);
        EXPECT_EQ(dialog.HistFillPb->isEnabled(), !ramp);
    }
}

struct RefusalCase {
    const char *name;
    std::function<void(THistoDlg &)> change;
    QString message;
    MessageKind kind;
    QString page;
    std::function<QWidget *(THistoDlg &)> focus;
};

TEST_F(HistoDlgTest, BargraphRefusesWhatTheColumnCannotUse)
{
    const QString main = QStringLiteral("Main");
    const std::vector<RefusalCase> cases{
        {"blank name", [](THistoDlg &d) { d.NameCmb->setCurrentText(QStringLiteral("   ")); },
         QStringLiteral("The Entity Name can't be blank."), MessageKind::Warning, main,
         [](THistoDlg &d) { return d.NameCmb; }},
        {"logarithmic minimum of 0",
         [](THistoDlg &d) {
             d.LogarithmicCb->setChecked(true);
             d.MinValueRe->setValue(0);
         },
         QStringLiteral("The Minimum Value must be greater than 0 with Logarithmic Scaling"), MessageKind::Error, main,
         [](THistoDlg &d) { return d.MinValueRe; }},
        {"logarithmic maximum of 0",
         [](THistoDlg &d) {
             d.LogarithmicCb->setChecked(true);
             d.MaxValueRe->setValue(0);
         },
         QStringLiteral("The Maximum Value must be greater than 0 with Logarithmic Scaling"), MessageKind::Error, main,
         [](THistoDlg &d) { return d.MaxValueRe; }},
        {"minimum not below the maximum",
         [](THistoDlg &d) {
             d.MinValueRe->setValue(50);
             d.MaxValueRe->setValue(50);
         },
         QStringLiteral("The maximum value must be greater than the minimum value."), MessageKind::Warning, main,
         [](THistoDlg &d) { return d.MinValueRe; }},
        {"left edge not before the right one",
         [](THistoDlg &d) { d.Position->LeftIe->setValue(d.Position->RightIe->value()); },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), MessageKind::Warning, main,
         [](THistoDlg &d) { return d.Position->LeftIe; }},
        {"switched-on depth grid of no interval",
         [](THistoDlg &d) {
             d.GridPage->DepthGridCb->setChecked(true);
             d.GridPage->MajDepthCb->setChecked(true);
             d.GridPage->MajDepthEd->setValue(0);
         },
         QStringLiteral("The major depth grid interval must be greater than 0."), MessageKind::Warning,
         QStringLiteral("Grids"), [](THistoDlg &d) { return d.GridPage->MajDepthEd; }},
    };
    const QByteArray before = Snapshot(*histogram);
    for (const RefusalCase &k : cases) {
        SCOPED_TRACE(k.name);
        THistoDlg dialog(*histogram);
        dialog.show();
        // Start on another page: the refusal must bring its own forward.
        dialog.Pages->setCurrentIndex(k.page == main ? 2 : 0);
        k.change(dialog);
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        ASSERT_FALSE(ui.requests().empty());
        const auto *asked = std::get_if<MessageRequest>(&ui.requests().back());
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(asked->text.startsWith(k.message)) << asked->text.toStdString();
        EXPECT_EQ(asked->kind, k.kind);
        EXPECT_EQ(dialog.Pages->tabText(dialog.Pages->currentIndex()), k.page);
        EXPECT_TRUE(HasFocus(dialog, k.focus(dialog)));
        EXPECT_FALSE(dialog.Applied());
        EXPECT_EQ(Snapshot(*histogram), before);
    }
}

// --- bargraph values -----------------------------------------------------------------------

struct ValueCase {
    const char *name;
    std::function<void(THistValueFrm &)> change;
    std::function<void(const TldHistText &)> check;
};

TEST_F(HistoDlgTest, BargraphValueControlsWriteTheirFields)
{
    const std::vector<ValueCase> cases{
        {"name and group are trimmed",
         [](THistValueFrm &d) {
             d.NameCmb->setCurrentText(QStringLiteral(" Moisture "));
             d.GroupCmb->setCurrentText(QStringLiteral(" Lab  "));
         },
         [](const TldHistText &v) {
             EXPECT_EQ(v.EntName, QStringLiteral("Moisture"));
             EXPECT_EQ(v.Group, QStringLiteral("Lab"));
         }},
        {"position in inches",
         [](THistValueFrm &d) {
             d.Position->LeftIe->setValue(7.5);
             d.Position->RightIe->setValue(8.0);
         },
         [](const TldHistText &v) {
             EXPECT_EQ(v.Location.Left, 7500);
             EXPECT_EQ(v.Location.Right, 8000);
         }},
        {"right alignment, opaque background, no outline, decimals",
         [](THistValueFrm &d) {
             d.RightRb->setChecked(true);
             d.OpaqueCb->setChecked(true);
             d.BGColor->SetColor(clSilver);
             d.OutlineCb->setChecked(false);
             d.DecimalEd->setValue(3);
         },
         [](const TldHistText &v) {
             EXPECT_EQ(v.Align, TA_RIGHT);
             EXPECT_TRUE(v.OpaqueBG);
             EXPECT_EQ(v.Background, clSilver);
             EXPECT_FALSE(v.Border);
             EXPECT_EQ(v.Decimals, 3);
         }},
        {"font colour from the colour button", [](THistValueFrm &d) { d.ColorBtn->SetColor(clBlue); },
         [](const TldHistText &v) {
             EXPECT_EQ(v.Font.Color, clBlue);
             EXPECT_EQ(v.Font.Name, QStringLiteral("Arial"));
         }},
    };
    const QByteArray original = Snapshot(*values);
    for (const ValueCase &k : cases) {
        SCOPED_TRACE(k.name);
        values->LoadFromXML(XmlDoc::fromBytes(original).root().firstChild());
        THistValueFrm dialog(*values);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        k.check(*values);
    }
}

TEST_F(HistoDlgTest, BargraphValueFontBecomesTheDefaultTextFont)
{
    THistValueFrm dialog(*values);
    dialog.ColorBtn->SetColor(clPurple);
    QString chosenFamily;
    {
        ScopedDialogRunner runner([&chosenFamily](QDialog &shown) {
            auto &fonts = dynamic_cast<QFontDialog &>(shown);
            QFont font = fonts.currentFont();
            font.setPointSize(14);
            font.setItalic(true);
            fonts.setCurrentFont(font);
            chosenFamily = fonts.currentFont().family();
            return int(QDialog::Accepted);
        });
        dialog.Button1->click();
    }
    EXPECT_EQ(dialog.ColorBtn->Color(), clPurple);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(values->Font.Name, chosenFamily);
    EXPECT_EQ(values->Font.Size(), 14);
    EXPECT_TRUE(values->Font.Style.Contains(fsItalic));
    EXPECT_EQ(values->Font.Color, clPurple);

    TFontDefaults defaults;
    DNA().GetFontDefaults(defaults);
    EXPECT_EQ(defaults.Name, chosenFamily);
    EXPECT_EQ(defaults.Size, 14);
    EXPECT_EQ(defaults.Color, clPurple);
    EXPECT_TRUE(defaults.Style.Contains(fsItalic));
}

TEST_F(HistoDlgTest, BargraphValueLoadsAndStoresTheOddValuesItMeets)
{
    {
        SCOPED_TRACE("centred text opens as left and is stored as 0");
        values->Align = 1;
        THistValueFrm dialog(*values);
        EXPECT_TRUE(dialog.LeftRb->isChecked());
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(values->Align, 0u);
    }
    {
        SCOPED_TRACE("a group that is not listed is stored as the first listed one");
        values->Group.clear();
        THistValueFrm dialog(*values);
        ASSERT_GT(dialog.GroupCmb->count(), 0);
        const QString first = dialog.GroupCmb->itemText(0);
        EXPECT_EQ(dialog.GroupCmb->currentText(), first);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(values->Group, first);
    }
    {
        SCOPED_TRACE("a listed group stays selected");
        histogram->Group = QStringLiteral("Strength");
        values->Group = QStringLiteral("strength");
        THistValueFrm dialog(*values);
        EXPECT_EQ(dialog.GroupCmb->currentText(), QStringLiteral("Strength"));
    }
    {
        SCOPED_TRACE("a negative count of decimals is kept");
        THistValueFrm dialog(*values);
        dialog.DecimalEd->setValue(-2);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(values->Decimals, -2);
    }
}

TEST_F(HistoDlgTest, BargraphValueRefusesABlankNameAndCrossedEdges)
{
    struct Case {
        const char *name;
        std::function<void(THistValueFrm &)> change;
        QString message;
        std::function<QWidget *(THistValueFrm &)> focus;
    };
    const std::vector<Case> cases{
        {"blank name", [](THistValueFrm &d) { d.NameCmb->setCurrentText(QString()); },
         QStringLiteral("The Entity Name can't be blank."), [](THistValueFrm &d) { return d.NameCmb; }},
        {"crossed edges", [](THistValueFrm &d) { d.Position->LeftIe->setValue(d.Position->RightIe->value() + 1); },
         QStringLiteral("The left edge value cannot be greater than the right edge value."),
         [](THistValueFrm &d) { return d.Position->LeftIe; }},
    };
    const QByteArray before = Snapshot(*values);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        THistValueFrm dialog(*values);
        dialog.show();
        k.change(dialog);
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_TRUE(ui.messages().last().startsWith(k.message)) << ui.messages().last().toStdString();
        EXPECT_TRUE(HasFocus(dialog, k.focus(dialog)));
        EXPECT_EQ(Snapshot(*values), before);
    }
    EXPECT_EQ(values->Location.Left, 7400);
}

// --- both -----------------------------------------------------------------------------------

TEST_F(HistoDlgTest, NameListsOfferTheBargraphColumnsAndTakeATypedName)
{
    values->EntName = QStringLiteral("Moisture");
    THistValueFrm dialog(*values);
    dialog.show();
    TTypedNameCombo &names = *dialog.NameCmb;
    EXPECT_GE(names.findText(QStringLiteral("SPT N")), 0);     // the bargraph's name
    EXPECT_GE(names.findText(QStringLiteral("Moisture")), 0);  // its own, added
    EXPECT_EQ(names.currentText(), QStringLiteral("Moisture"));

    struct Case {
        QString typed;
        bool added;
    } const cases[] = {{QStringLiteral("Cone Tip"), true}, {QStringLiteral("spt n"), false}, {QString(), false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        const int before = names.count();
        names.setCurrentText(k.typed);
        names.showPopup();
        names.hidePopup();
        EXPECT_EQ(names.count(), before + (k.added ? 1 : 0));
        EXPECT_EQ(names.currentText(), k.typed);
    }
}

TEST_F(HistoDlgTest, CloseKeepsTheItemAndUndoRestoresItAfterApplies)
{
    struct Case {
        const char *name;
        TldBase *item;
        std::function<bool(TldBase &, bool apply)> edit;  // returns whether an Apply succeeded
    };
    const std::vector<Case> cases{
        {"bargraph", histogram,
         [this](TldBase &item, bool apply) {
             return EditThroughController<THistoDlg>(item, [apply](THistoDlg &d) {
                 d.NameCmb->setCurrentText(QStringLiteral("Renamed"));
                 d.PatternColorBtn->SetColor(clLime);
                 d.GridPage->MajDepthEd->setValue(3);
                 if (apply) {
                     d.Apply();
                     d.Position->LeftIe->setValue(1);
                     d.Apply();
                 }
             });
         }},
        {"bargraph values", values,
         [this](TldBase &item, bool apply) {
             return EditThroughController<THistValueFrm>(item, [apply](THistValueFrm &d) {
                 d.NameCmb->setCurrentText(QStringLiteral("Renamed"));
                 d.DecimalEd->setValue(4);
                 d.ColorBtn->SetColor(clLime);
                 if (apply) {
                     d.Apply();
                     d.RightRb->setChecked(true);
                     d.Apply();
                 }
             });
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const QByteArray before = Snapshot(*k.item);
        EXPECT_FALSE(k.edit(*k.item, false));
        EXPECT_EQ(Snapshot(*k.item), before);

        EXPECT_TRUE(k.edit(*k.item, true));
        EXPECT_EQ(k.item->EntName, QStringLiteral("Renamed"));
        window->Undo();
        TldBase *restored = k.item->ldID == ldHistogram ? FirstOf(ldHistogram) : FirstOf(ldHistValues);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(Snapshot(*restored), before);
    }
}

TEST_F(HistoDlgTest, ApplyingANewBarFillChangesTheCompiledBars)
{
    // The brushes of every rectangle the compiled log's pages draw.
    auto rectangleBrushes = [this] {
        std::vector<TBrush> brushes;
        if (const auto canvas = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8"))))
            for (const TCanvasRecord *r : canvas->Shapes(TShapeKind::Rectangle))
                brushes.push_back(r->State.Brush);
        return brushes;
    };
    auto count = [](const std::vector<TBrush> &brushes, TColor color, TBrushStyle style) {
        return std::count_if(brushes.begin(), brushes.end(),
                             [&](const TBrush &b) { return b.Color == color && b.Style == style; });
    };
    const TColor fill = histogram->ldBrush.Color;
    const std::vector<TBrush> before = rectangleBrushes();
    ASSERT_GT(count(before, fill, bsSolid), 0) << "the sample draws no bars";
    EXPECT_EQ(count(before, clFuchsia, bsDiagCross), 0);

    THistoDlg dialog(*histogram);
    dialog.show();
    dialog.Pages->setCurrentIndex(1);
    dialog.PatternColorBtn->SetColor(clFuchsia);
    ClickStripCell(*dialog.HistFillPb, 5);
    ASSERT_TRUE(dialog.Apply());

    const std::vector<TBrush> after = rectangleBrushes();
    EXPECT_EQ(count(after, fill, bsSolid), 0);
    EXPECT_EQ(count(after, clFuchsia, bsDiagCross), count(before, fill, bsSolid));
}

TEST_F(HistoDlgTest, EditingTheColumnsOpensTheirOwnDialogs)
{
    bool sawBargraph = false;
    EditThroughController<THistoDlg>(*histogram, [&](THistoDlg &d) {
        sawBargraph = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bargraph Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_body_bargraph"));
        EXPECT_EQ(d.Pages->currentIndex(), 0);
    });
    bool sawValues = false;
    EditThroughController<THistValueFrm>(*values, [&](THistValueFrm &d) {
        sawValues = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bargraph Value Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_body_bargraph_values"));
    });
    EXPECT_TRUE(sawBargraph);
    EXPECT_TRUE(sawValues);
}

}  // namespace
