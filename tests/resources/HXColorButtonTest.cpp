/*
 * Tests a colour button through simulated clicks and grabbed pixels. A scoped runner stands in for
 * the user of the modal dialog: it reads the colour the dialog opened with, sets another and
 * returns the answer held in a local variable. Signals append to one event list, so the checks
 * cover their order as well as their number.
 */
#include "resources/ui/HXColorButton.h"

#include "resources/ColorButtonPainter.h"
#include "resources/ui/DialogRunner.h"
#include "support/WidgetInput.h"

#include <QColorDialog>

#include <gtest/gtest.h>

namespace {

TEST(HXColorButton, ClickRunsItsDialogAndChangesTheColourOnOk)
{
    ThxColorButton button;
    button.resize(75, 23);
    EXPECT_EQ(button.Color(), clBlue);
    EXPECT_EQ(button.BackgroundColor(), ColorButtonDefaultBackground);
    EXPECT_EQ(button.CustomColors().size(), size_t(QColorDialog::customCount()));

    std::vector<QString> events;
    QObject::connect(&button, &ThxColorButton::OnBeforeDisplay, [&] { events.push_back("before"); });
    QObject::connect(&button, &ThxColorButton::OnChange, [&] { events.push_back("change"); });
    QObject::connect(&button, &ThxColorButton::OnAfterDisplay, [&] { events.push_back("after"); });

    // The runner captures this by reference, so assigning Rejected later changes the reply without
    // installing a second runner.
    int answer = QDialog::Accepted;
    QColor shown;
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        EXPECT_EQ(&dialog, &button.ColorDlg());
        shown = button.ColorDlg().currentColor();
        button.ColorDlg().setCurrentColor(QColor(0x40, 0x80, 0xC0));
        return answer;
    });

    ClickWidget(&button);
    EXPECT_EQ(shown, QColor(0, 0, 255));
    EXPECT_EQ(button.Color(), RGB(0x40, 0x80, 0xC0));
    EXPECT_EQ(events, (std::vector<QString>{"before", "change", "after"}));

    // The same colour again changes nothing; Cancel changes nothing but still
    // reports the dialog closed.
    events.clear();
    button.Click();
    answer = QDialog::Rejected;
    button.Click();
    EXPECT_EQ(events, (std::vector<QString>{"before", "after", "before", "after"}));

    // Setting the current colour again from code must emit nothing, so the list keeps its four
    // entries.
    button.SetColor(RGB(0x40, 0x80, 0xC0));
    EXPECT_EQ(events.size(), 4u);
}

TEST(HXColorButton, PaintsItsColourAndGreysWhenDisabled)
{
    ThxColorButton button;
    button.resize(75, 23);
    button.SetColor(RGB(0, 200, 100));
    QImage face = button.grab().toImage();
    EXPECT_EQ(FromQColor(face.pixelColor(30, 11)), RGB(0, 200, 100));
    // This pixel does not show the chosen colour: it is black while enabled and silver once
    // disabled.
    EXPECT_EQ(FromQColor(face.pixelColor(67, 11)), clBlack);

    button.setEnabled(false);
    face = button.grab().toImage();
    EXPECT_EQ(FromQColor(face.pixelColor(67, 11)), clSilver);
}

}  // namespace
