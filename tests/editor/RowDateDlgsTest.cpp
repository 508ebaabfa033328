/*
 * Drives the dialog that asks for rows and the one that asks for a date through their own
 * controls. For the row dialog, SetPersonality must come before the dialog is shown, as it chooses
 * the texts and whether the start row appears. ShowGetRowsCntDlg then passes start and count in
 * and out by reference, while a scripted runner acts as the user. For the date dialog, a date must
 * survive the way into the field and back, and the user's format settings are translated into a Qt
 * format string.
 */
#include "editor/ui/RowDateDlgs.h"

#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

TEST(RowsDialog, PersonalityOfEachOperation)
{
    struct Case {
        TGridOp op;
        const char *caption;
        bool startShown;
        // Null where the start row is hidden, so it may be read only after startShown has been
        // checked.
        const char *startLabel;
        const char *countLabel;
    };
    const Case cases[] = {
        {goAppend, "Append Rows to Grid", false, nullptr, "Number of Rows:"},
        {goInsert, "Insert Rows to Grid", true, "Before Row:", "Number of Rows:"},
        {goDelete, "Delete Rows from Grid", true, "Starting at Row:", "Number of Rows:"},
        {goGoTo, "Go To Grid Row", false, nullptr, "Go To Row"},
    };
    for (const Case &c : cases) {
        // A fresh dialog for each operation, so a row hidden for one cannot affect the next.
        TdlgGetRowsCnt dialog;
        dialog.SetPersonality(c.op);
        // Needed before the visibility checks: a child widget reports isVisible() as false as long
        // as its window is not shown.
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dialog.lblStartRow()->isVisible(), c.startShown) << c.caption;
        EXPECT_EQ(dialog.edtStartRow()->isVisible(), c.startShown) << c.caption;
        if (c.startShown) {
            EXPECT_EQ(dialog.lblStartRow()->text(), QString::fromLatin1(c.startLabel));
        }
        EXPECT_EQ(dialog.lblRowCnt()->text(), QString::fromLatin1(c.countLabel));
        EXPECT_TRUE(dialog.edtRowCnt()->isVisible());
    }
}

TEST(RowsDialog, HiddenStartRowMovesTheCountUp)
{
    // Insert shows the start row and append hides it. With both dialogs on screen, their laid-out
    // positions can be compared without fixed pixel numbers.
    TdlgGetRowsCnt shown;
    shown.SetPersonality(goInsert);
    shown.show();
    TdlgGetRowsCnt hidden;
    hidden.SetPersonality(goAppend);
    hidden.show();
    // The count takes the place the start row had.
    EXPECT_EQ(hidden.lblRowCnt()->y(), shown.lblStartRow()->y());
    EXPECT_LT(hidden.edtRowCnt()->y(), shown.edtRowCnt()->y());
    EXPECT_LT(hidden.height(), shown.height());
}

TEST(RowsDialog, OkTakesTheFieldsAndCancelLeavesTheValues)
{
    struct Case {
        TGridOp op;
        int start, count;          // passed in
        int typedStart, typedCnt;  // typed by the user
        bool ok;
        int wantStart, wantCnt;
    };
    const Case cases[] = {
        {goInsert, 4, 2, 7, 3, true, 7, 3},
        {goDelete, 4, 2, 7, 3, false, 4, 2},
        {goAppend, 1, 50, 1, 12, true, 1, 12},
        // Going to a row beyond the last one: the field stops at the count passed in.
        {goGoTo, 1, 30, 1, 99, true, 1, 30},
    };
    for (const Case &c : cases) {
        // No case passes -1, so the comparisons below also fail if the runner was never called.
        int seenStart = -1;
        int seenCount = -1;
        ScopedDialogRunner runner([&](QDialog &dialog) {
            // Casting to a reference throws if some other dialog was opened, instead of going on
            // with a null pointer.
            auto &rows = dynamic_cast<TdlgGetRowsCnt &>(dialog);
            seenStart = rows.edtStartRow()->value();
            seenCount = rows.edtRowCnt()->value();
            // The spin box enforces its own range here. When going to a row, the count passed in
            // is both the first value and the maximum, so 99 typed against 30 becomes 30.
            rows.edtStartRow()->setValue(c.typedStart);
            rows.edtRowCnt()->setValue(c.typedCnt);
            return int(c.ok ? QDialog::Accepted : QDialog::Rejected);
        });
        int start = c.start;
        int count = c.count;
        // On Cancel the function returns false and leaves both variables alone, although the
        // fields were changed: 4 and 2 stay despite 7 and 3 having been typed.
        EXPECT_EQ(ShowGetRowsCntDlg(c.op, start, count), c.ok);
        EXPECT_EQ(seenStart, c.start);
        EXPECT_EQ(seenCount, c.count);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(count, c.wantCnt);
    }
}

TEST(DateDialog, RoundTripOfDateAndTime)
{
    // The field's text depends on the format settings, so they are fixed before the dialog is
    // created.
    TestHome home;
    SetLocalFormatSettings(TFormatSettings::Invariant());
    TdlgDate dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Date"));
    // A TDateTime counts days, with the time as the fraction, so date and time can simply be
    // added. The tolerance of 1e-9 days used below is less than a tenth of a millisecond.
    const TDateTime stamp = EncodeDate(2023, 11, 7) + EncodeTime(16, 45, 30, 0);
    dialog.SetDate(stamp);
    EXPECT_NEAR(dialog.Date(), stamp, 1e-9);
    EXPECT_EQ(dialog.edtDate()->text(), QStringLiteral("11/7/2023 4:45:30 PM"));
    // Typed by the user through the picker.
    dialog.edtDate()->setDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_NEAR(dialog.Date(), EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0), 1e-9);
}

TEST(DateDialog, DisplayFormatFollowsTheUserSettings)
{
    // The same letters mean different things in the two notations. In a date "mm" is the month and
    // becomes MM. In a time "nn" is minutes and becomes mm, and so does "mm" after the hours. A
    // slash stands for the date separator, so "yyyy/mm/dd" with '-' gives yyyy-MM-dd.
    TFormatSettings german;
    german.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    german.DateSeparator = u'.';
    german.LongTimeFormat = QStringLiteral("hh:nn:ss");
    TFormatSettings iso;
    iso.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    iso.DateSeparator = u'-';
    iso.LongTimeFormat = QStringLiteral("h:mm:ss am/pm");
    const TFormatSettings invariant = TFormatSettings::Invariant();
    struct Case {
        // Refers to the settings without copying them, so they must outlive the cases. Here they
        // are locals of the same test.
        const TFormatSettings &settings;
        const char *qt;
    };
    for (const Case &c : {Case{invariant, "M/d/yyyy h:mm:ss AP"}, Case{german, "dd.MM.yyyy hh:mm:ss"},
                          Case{iso, "yyyy-MM-dd h:mm:ss AP"}})
        EXPECT_EQ(QtDateTimeFormat(c.settings), QString::fromLatin1(c.qt));
}

}  // namespace
