/*
 * Checks the pattern choice dialog both as a bare form and through the chooser the type table
 * asks. The direct tests build a form each and read its widgets for captions, geometry, fonts and
 * preview pixels. The last test goes the whole way: a request passes into Choose, a dialog runner
 * plays the user, and the answer returns as a choice plus a for-all flag. Registration comes
 * before the first question, and the window is kept between questions until the chooser is freed.
 */
#include "projectdb/ui/QDPatternCompare.h"

#include "platform/UiServices.h"
#include "projectdb/DbTypeTables.h"
#include "resources/ui/DialogRunner.h"
#include "support/ShippedLibraries.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <functional>

namespace {

// Colours hold red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. Both colours of a
// record are equal, so a preview has one colour at every pixel whatever the pattern draws, and
// single pixels can be compared.
const Pattern_Rec kRed = MakePatternRec(1, 3.0, 0x0000FF, 0x0000FF, 1);  // red on red
const Pattern_Rec kBlue = MakePatternRec(1, 3.0, 0xFF0000, 0xFF0000, 1);

class ChoosePattern : public ::testing::Test {
protected:
    TestHome home;
    ShippedLibraries libraries;
};

TEST_F(ChoosePattern, FormHasItsCaptionsAndSize)
{
    TfrmChoosePattern form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose Pattern"));
    EXPECT_EQ(form.size(), QSize(421, 330));
    EXPECT_EQ(form.pnlTitle()->text(), QStringLiteral("Which pattern do you prefer?"));
    EXPECT_EQ(form.pnlKeyword()->text(), QStringLiteral("Keyword:"));
    EXPECT_EQ(form.gbDBPreview()->title(), QStringLiteral("Pattern Preview"));
    EXPECT_EQ(form.btnUseDB()->text(), QStringLiteral("Use Current Database Value"));
    EXPECT_EQ(form.btnUseQD()->text(), QStringLiteral("Replace With Imported Value"));
    EXPECT_EQ(form.cbForAll()->text(), QStringLiteral("Do this for all cases where the keyword already exists."));
    EXPECT_EQ(form.btnCancel()->toolTip(), QStringLiteral("Cancel the import"));
    EXPECT_EQ(form.imgDBPattern()->size(), QSize(91, 61));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    // Every control lies inside the client area and the two previews do not overlap.
    for (QWidget *w : std::initializer_list<QWidget *>{form.gbDBPreview(), form.gbQDPreview(), form.cbForAll(),
                                                       form.btnUseDB(), form.btnUseQD()})
        EXPECT_TRUE(form.rect().contains(QRect(w->mapTo(&form, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
    // geometry() is relative to the parent widget, so this works as an overlap test only while
    // both boxes share a parent.
    EXPECT_FALSE(form.gbDBPreview()->geometry().intersects(form.gbQDPreview()->geometry()));
}

TEST_F(ChoosePattern, KeywordPanelNamesTheKeyword)
{
    TfrmChoosePattern form;
    form.SetKeywordName(QStringLiteral("Clay"));
    EXPECT_EQ(form.pnlKeyword()->text(), QStringLiteral("Keyword: \"Clay\""));
    form.SetKeywordTitle(QStringLiteral("Unit"));
    form.SetKeywordName(QStringLiteral("Sand"));
    EXPECT_EQ(form.pnlKeyword()->text(), QStringLiteral("Unit: \"Sand\""));
    form.SetCaption(QStringLiteral("Pick one"));
    EXPECT_EQ(form.pnlTitle()->text(), QStringLiteral("Pick one"));
}

TEST_F(ChoosePattern, TitleIsTwoPointsLargerHoweverOftenShown)
{
    TfrmChoosePattern form;
    // Taken before the first show, as the fixed base for each pass. With a 9 point form the title
    // has to be 11 on all three showings; adding 2 to the title's own size each time would give 13
    // on the second.
    const double formSize = form.font().pointSizeF();
    for (int i = 0; i < 3; ++i) {
        form.show();
        EXPECT_DOUBLE_EQ(form.pnlTitle()->font().pointSizeF(), formSize + 2) << "showing " << i + 1;
        EXPECT_TRUE(form.pnlTitle()->font().bold());
        EXPECT_TRUE(form.pnlKeyword()->font().bold());
        EXPECT_TRUE(form.pnlKeyword()->font().italic());
        form.hide();
    }
}

TEST_F(ChoosePattern, ShowPatternFillsTheChosenImage)
{
    TfrmChoosePattern form;
    form.show();
    form.ShowPattern(kRed, 1);
    form.ShowPattern(kBlue, 2);
    const QImage upper = form.imgDBPattern()->pixmap().toImage();
    const QImage lower = form.imgQDPattern()->pixmap().toImage();
    ASSERT_EQ(upper.size(), QSize(91, 61));
    // (45, 30) is the centre of a 91 by 61 image; the corners below, (0, 0) and (90, 60), are its
    // outermost pixels and would reveal a margin or a frame.
    EXPECT_EQ(QColor(upper.pixel(45, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(lower.pixel(45, 30)), QColor(Qt::blue));
    EXPECT_EQ(QColor(upper.pixel(0, 0)), QColor(Qt::red)) << "over the whole area";
    EXPECT_EQ(QColor(lower.pixel(90, 60)), QColor(Qt::blue));
}

// The registered chooser: what the user does in the shared window and what
// the type table gets back.
TEST_F(ChoosePattern, RegisteredChooserAnswersThroughTheSharedWindow)
{
    RegisterChoosePatternForm();
    TPatternChoiceRequest request;
    request.Caption = QStringLiteral("Choose which value to use for: \"Lithology\"");
    request.QuendalButton = QStringLiteral("Use Current Quendal value");
    request.KeywordName = QStringLiteral("Clay");
    request.DatabasePattern = kRed;
    request.QuendalPattern = kBlue;

    struct Case {
        const char *name;
        std::function<void(TfrmChoosePattern &)> act;
        bool tick;
        TPatternChoice expected;
    };
    const Case cases[] = {
        {"database button", [](TfrmChoosePattern &f) { f.btnUseDB()->click(); }, true, TPatternChoice::UseDatabase},
        {"program button", [](TfrmChoosePattern &f) { f.btnUseQD()->click(); }, false, TPatternChoice::UseQuendal},
        {"closed", [](TfrmChoosePattern &f) { f.reject(); }, false, TPatternChoice::Cancel},
    };
    TfrmChoosePattern *shared = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto &form = dynamic_cast<TfrmChoosePattern &>(dialog);
            if (!shared)
                shared = &form;
            EXPECT_EQ(&form, shared) << "one window serves every question";
            // A child widget counts as visible only while its window is shown, so without this
            // call the pnlButton check would pass whatever the form did.
            form.show();
            EXPECT_FALSE(form.pnlButton()->isVisible());
            EXPECT_FALSE(form.cbForAll()->isChecked()) << "unticked before each question";
            EXPECT_EQ(form.pnlTitle()->text(), request.Caption);
            EXPECT_EQ(form.pnlKeyword()->text(), QStringLiteral("Keyword: \"Clay\""));
            EXPECT_EQ(form.btnUseQD()->text(), request.QuendalButton);
            EXPECT_EQ(QColor(form.imgDBPattern()->pixmap().toImage().pixel(45, 30)), QColor(Qt::red));
            EXPECT_EQ(QColor(form.imgQDPattern()->pixmap().toImage().pixel(45, 30)), QColor(Qt::blue));
            form.cbForAll()->setChecked(c.tick);
            c.act(form);
            return form.result();
        });
        // Starts as the opposite of the expected answer, so Choose has to write the flag in each
        // case, cancelling included: there it goes in true and must come back false.
        bool forAll = !c.tick;
        EXPECT_EQ(PatternChooser()->Choose(request, forAll), c.expected);
        EXPECT_EQ(forAll, c.tick);
    }

    // Freed with the loader; the next question makes a new window.
    FreePatternChooser();
    // Only tested for null, not against shared: that window is gone, and a new one may get the
    // same address.
    QDialog *next = nullptr;
    ScopedDialogRunner runner([&](QDialog &dialog) {
        next = &dialog;
        // No button is clicked here: the plain mrOk result alone has to come back as UseDatabase.
        return int(mrOk);
    });
    bool forAll = false;
    EXPECT_EQ(PatternChooser()->Choose(request, forAll), TPatternChoice::UseDatabase);
    EXPECT_NE(next, nullptr);
}

}  // namespace
