// The log settings dialog driven offscreen: what Process hands to the
// compile, what Cancel leaves alone, and the checks that keep it open.

#include "compile/DataCompile.h"
#include "compile/LogReceiver.h"
#include "shell/ui/DialogEdits.h"
#include "compile/ui/LogSettingFrm.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "shell/DateFilter.h"
#include "shell/HXStrings.h"

#include "compile/OutputTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Fills in the log settings dialog without a user and checks where its choices end up. SetUp
// copies the sample files, gives the shared settings in DNA() known values and loads the callers'
// design; those values are the baseline for checks that something stayed unchanged. A test builds
// a date filter and a design choice, hands both to the dialog, sets its edits and ends it with
// ProcessClick or reject, or runs it through ExecuteLogSettings. Accepted choices are then read
// back from DNA(), the design choice and the dialog, and one test carries them on into a compile.
class LogSettingFrmTest : public OutputTest {
protected:
    void SetUp() override
    {
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        UseShippedLibraries();
        samples = CopySamples();
        DNA().DesignFile = Sample("Lithology1.LDFX8");
        DNA().Inches = true;
        DNA().ScaleY = 20;
        DNA().PageHeight = 11000;
        ASSERT_TRUE(callers.LoadFromXMLFile(DNA().DesignFile));
        // Set again after the load, so that the tests start from this height whatever loading a
        // design does to the page size. It is in thousandths of an inch: 11000 is the 11 inches
        // the calculator test divides by.
        DNA().PageHeight = 11000;
    }
    QString Sample(const char *name) const { return samples + u'/' + QString::fromUtf8(name); }
    // The last message the user was shown.
    QString LastMessage() const
    {
        // With no message shown the answer is an empty string, so a check for a text fails
        // normally instead of calling last() on an empty list.
        const QStringList texts = ui->messages();
        return texts.isEmpty() ? QString() : texts.last();
    }

    ScriptedUiServices *ui = nullptr;
    QString samples;
    // A TLogDesignChoice refers to this very list until another design is chosen, so it must
    // outlive the choices built on it.
    TldBaseList callers{true};
};

// A viewer page that keeps what it is given.
struct HolderPages {
    HolderPages()
    {
        // The lambda ignores its argument and returns the same holder for either kind of view. It
        // captures this, so the object must stay in place while a compile may ask for a page.
        AppContext::instance().install(
            std::make_unique<TLogViewPages>(TLogViewPages{[this](bool) -> TLogReceiver * { return &holder; }}));
    }
    TLogHolder holder;
};

TEST_F(LogSettingFrmTest, ProcessHandsTheChoicesToTheCompiledLog)
{
    HolderPages pages;
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(Sample("Kestrel-1.ldat8"), data) && data);
    TTimeDateFilter filter(DNA());
    TLogDesignChoice choice(callers);
    // A second, independent load of the chosen file, to compare the dialog's design with.
    TldBaseList deep(true);
    ASSERT_TRUE(deep.LoadFromXMLFile(Sample("DeepWell1.LDFX8")));

    TLogSettingFrm dialog(0, 100, 0, 100, choice, filter, false);
    dialog.StartDepthEd->setText(QStringLiteral("12.5"));
    dialog.EndDepthEd->setText(QStringLiteral("37.5"));
    // Index 1 means centimetres here and continuous paging in the next combo box; the header
    // checks below rest on both.
    dialog.UnitsCmb->setCurrentIndex(1);
    dialog.PageCmb->setCurrentIndex(1);
    dialog.LdfxEd->setText(Sample("DeepWell1.LDFX8"));
    // Typed after the design was chosen: a design chosen first fits its own scale.
    dialog.ScaleEd->setText(QStringLiteral("8"));
    dialog.ProcessClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << LastMessage().toStdString();
    // KB and TD carry the start and end depths out of the dialog.
    EXPECT_EQ(dialog.KB, 12.5);
    EXPECT_EQ(dialog.TD, 37.5);
    EXPECT_EQ(DNA().DesignFile, Sample("DeepWell1.LDFX8"));
    EXPECT_EQ(DNA().ScaleY, 8);

    ASSERT_NE(&choice.Design(), &callers);
    EXPECT_EQ(choice.Design().Count(), deep.Count());
    // The compile settings are taken from DNA() here, so this has to follow ProcessClick, which
    // stores the choices there.
    TQDCompiler compiler(*data, choice.Design(), LogCompileSettingsOf(DNA()), Sample("Kestrel-1.ldat8"), &filter);
    ASSERT_TRUE(compiler.Process());
    ASSERT_EQ(compiler.DisplayFromList(DNA().SeparateLogView), &pages.holder);
    ASSERT_TRUE(pages.holder.Log);
    const TLVHeader &header = pages.holder.Log->Header();
    EXPECT_EQ(header.TopDepth, 12.5);
    EXPECT_EQ(header.BaseDepth, 37.5);
    EXPECT_EQ(header.PageStyle, psContinuous);
    // The header holds inches per unit shown, and the scale per inch.
    EXPECT_NEAR(header.UnitScalar, 1 / 2.54, 1e-12);
    // The scale was typed per centimetre: 8 * 2.54 gives 20.32 units per inch.
    EXPECT_NEAR(header.YScale, 8 * 2.54, 1e-9);
    // The design chosen in the dialog is the one compiled.
    EXPECT_EQ(header.Header1Ht, deep.Hdr1Ht / 1000.0);
    // Designs keep heights in thousandths of an inch and the log header in inches, so 2000 becomes
    // 2.0.
    EXPECT_EQ(header.Footer1Ht, deep.Ftr1Ht / 1000.0);
}

TEST_F(LogSettingFrmTest, CancelChangesNothing)
{
    const int items = callers.Count();
    const double hdr1 = callers.Hdr1Ht;
    DNA().DateFilterType = ftNone;
    TTimeDateFilter filter(DNA());
    TLogDesignChoice choice(callers);
    {
        // The inner block destroys the dialog before the checks, so anything its destructor wrote
        // would show too.
        TLogSettingFrm dialog(0, 100, 0, 100, choice, filter, false);
        dialog.LdfxEd->setText(Sample("DeepWell1.LDFX8"));
        dialog.ScaleEd->setText(QStringLiteral("3"));
        dialog.DateFilterCb->setChecked(true);
        dialog.reject();
    }
    // Comparing addresses also catches a fresh copy of the same design, which the item count would
    // not.
    EXPECT_EQ(&choice.Design(), &callers);
    EXPECT_EQ(callers.Count(), items);
    EXPECT_EQ(callers.Hdr1Ht, hdr1);
    EXPECT_EQ(DNA().DesignFile, Sample("Lithology1.LDFX8"));
    EXPECT_EQ(DNA().ScaleY, 20);
    // The design typed above may bring its own page size, which must not reach the settings
    // either.
    EXPECT_EQ(DNA().PageHeight, 11000);
    EXPECT_EQ(filter.FilterType, ftNone);
}

TEST_F(LogSettingFrmTest, FailedChecksKeepTheDialogOpen)
{
    // Each row has a single fault, so the message shown can be matched to its check. The depths
    // row uses 10 and 10 because equal depths are refused as well.
    struct Case {
        const char *name;
        const char *design;
        const char *start;
        const char *end;
        const char *scale;
        const char *message;
    } const cases[] = {
        {"no design", "missing.LDFX8", "0", "10", "20", "Missing Log Design file."},
        {"depths", "Lithology1.LDFX8", "10", "10", "20", "The End Depth must be greater than the Start Depth."},
        {"scale", "Lithology1.LDFX8", "0", "10", "0", "The Scale must be greater than 0."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTimeDateFilter filter(DNA());
        TLogDesignChoice choice(callers);
        TLogSettingFrm dialog(0, 100, 0, 100, choice, filter, false);
        dialog.LdfxEd->setText(Sample(c.design));
        dialog.StartDepthEd->setText(QString::fromUtf8(c.start));
        dialog.EndDepthEd->setText(QString::fromUtf8(c.end));
        dialog.ScaleEd->setText(QString::fromUtf8(c.scale));
        // Queued first, because the message is shown, and needs its answer, inside ProcessClick.
        ui->reply(mrOk);
        dialog.ProcessClick();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(LastMessage().contains(QString::fromUtf8(c.message))) << LastMessage().toStdString();
        // The scale row typed 0, so finding 20 here shows that a refused scale is not stored.
        EXPECT_EQ(DNA().ScaleY, 20);
    }
}

TEST_F(LogSettingFrmTest, HiddenDepthsComeBackUnchanged)
{
    // The settings get 3 and 4 and the caller's variables 1 and 2, so a depth copied either way
    // would show.
    DNA().StartDepth = 3;
    DNA().EndDepth = 4;
    TTimeDateFilter filter(DNA());
    TLogDesignChoice choice(callers);
    double start = 1;
    double end = 2;
    // The modal entry routine, answered as soon as it shows.
    QTimer::singleShot(0, [] {
        // The timer fires once ExecuteLogSettings runs the dialog's event loop, so the dialog is
        // the active modal window by then.
        auto *dialog = qobject_cast<TLogSettingFrm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->StartEndPnl->isHidden());
        EXPECT_FALSE(dialog->CalcScaleGb->isEnabled());
        dialog->ScaleEd->setText(QStringLiteral("50"));
        dialog->ProcessClick();
    });
    ASSERT_TRUE(ExecuteLogSettings(start, end, 0, 0, choice, filter, true));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(DNA().StartDepth, 3);
    EXPECT_EQ(DNA().EndDepth, 4);
    EXPECT_EQ(DNA().ScaleY, 50);
}

TEST_F(LogSettingFrmTest, DepthExtremesAndCalculator)
{
    TTimeDateFilter filter(DNA());
    TLogDesignChoice choice(callers);
    {
        // Equal extremes: nothing to offer.
        TLogSettingFrm dialog(0, 100, 7, 7, choice, filter, false);
        EXPECT_TRUE(dialog.MinDepthLbl->isHidden());
        EXPECT_TRUE(dialog.MaxDepthUpdateBtn->isHidden());
    }
    TLogSettingFrm dialog(0, 100, 2, 90, choice, filter, false);
    EXPECT_FALSE(dialog.MinDepthLbl->isHidden());
    EXPECT_TRUE(dialog.MaxDepthLbl->text().startsWith(QStringLiteral("Maximum Depth: 90")));
    // The two buttons copy the extremes into the depth edits: 0 to 100 becomes 2 to 90, the span
    // of 88 that the calculator fits below.
    dialog.MinDepthUpdateBtn->click();
    dialog.MaxDepthUpdateBtn->click();
    EXPECT_EQ(dialog.StartDepthEd->Value(), 2);
    EXPECT_EQ(dialog.EndDepthEd->Value(), 90);

    dialog.PageCmb->setCurrentIndex(0);  // paged: the first page's footer counts
    dialog.FirstPageHeaderCmb->setCurrentIndex(hNone);
    dialog.FirstPageFooterCmb->setCurrentIndex(fNone);
    dialog.FitToPageBtn->click();
    // Without header and footer the whole 11 inch page is body, so 88 units give 8 per inch.
    EXPECT_NEAR(dialog.ScaleEd->Value(), 88.0 / 11, 1e-8);

    // Continuous: the first page's footer and the middle pages are not used.
    dialog.PageCmb->setCurrentIndex(1);
    EXPECT_FALSE(dialog.FirstPageFooterCmb->isEnabled());
    EXPECT_FALSE(dialog.MidPageGb->isEnabled());
    EXPECT_FALSE(dialog.LastPageHeaderCmb->isEnabled());

    // A margin taller than the page leaves no body: told, scale kept.
    dialog.FirstPageHeaderCmb->setCurrentIndex(hHeader1);
    // The unit is inches, so this margin of 20 exceeds the 11 inch page. A header is chosen first
    // because the margin goes with one.
    dialog.MarginEd->setText(QStringLiteral("20"));
    ui->reply(mrOk);
    dialog.CalcUperPageBtn->click();
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("The page isn't large enough for the current Design.")))
        << LastMessage().toStdString();
    EXPECT_NEAR(dialog.ScaleEd->Value(), 88.0 / 11, 1e-8);
}

// The filter's dates show in the user's format, as the data editor shows them.
TEST_F(LogSettingFrmTest, FilterDatesShowInTheUsersFormat)
{
    const TFormatSettings saved = LocalFormatSettings();
    TFormatSettings european = saved;
    european.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    european.DateSeparator = u'.';
    // In these formats nn is the minutes, as mm is already the month; a mix-up would show 06 in
    // place of 41.
    european.LongTimeFormat = QStringLiteral("hh:nn:ss");
    // Has to come before the dialog is built, so that its date edits are made with this format.
    SetLocalFormatSettings(european);
    TLogDesignChoice design(callers);
    TTimeDateFilter filter(DNA());
    TLogSettingFrm dialog(0, 10, 0, 10, design, filter, false);
    dialog.ExactDateEd->setDateTime(QDateTime(QDate(2024, 6, 18), QTime(9, 41, 7)));
    EXPECT_EQ(dialog.ExactDateEd->text(), QStringLiteral("18.06.2024 09:41:07"));
    // These two edits were given no date, so their display format is compared instead of their
    // text.
    for (const QDateTimeEdit *edit : {dialog.StartDateEd, dialog.EndDateEd})
        EXPECT_EQ(edit->displayFormat(), dialog.ExactDateEd->displayFormat());
    // The format is shared by the whole program. The checks above are EXPECTs, which do not leave
    // the test, so a failed one still gets here.
    SetLocalFormatSettings(saved);
}

}  // namespace
