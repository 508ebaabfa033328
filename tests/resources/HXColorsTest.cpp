/*
 * Checks picking a colour through the dialog, by return value and by reference, and how the
 * sixteen custom colours travel between the dialog and a file. The tests first create a TestHome
 * and then install a ColorUser's runner, which answers the dialogs in place of a person. OK stores
 * the custom colours; Cancel leaves the file as it was.
 */
#include "resources/ui/HXColors.h"

#include "resources/CustomColors.h"
#include "resources/ui/DialogRunner.h"
#include "support/TestHome.h"

#include <QColorDialog>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Plays the user of a colour dialog: notes what it opened with, mixes a
// custom colour, picks a colour, and answers OK or Cancel.
struct ColorUser {
    QColor pick;
    QColor custom;
    bool ok = true;
    QColor openedWith{};
    QColor customOnOpen{};
    int runs = 0;

    // The returned function holds a pointer to this object, so the ColorUser must outlive the
    // ScopedDialogRunner; the tests declare it first.
    DialogRunner Runner()
    {
        return [this](QDialog &dialog) {
            auto *colors = qobject_cast<QColorDialog *>(&dialog);
            EXPECT_TRUE(colors);
            ++runs;
            openedWith = colors->currentColor();
            // Read before slot 3 is overwritten below, so it shows what the dialog offered on
            // opening.
            customOnOpen = QColorDialog::customColor(3);
            if (custom.isValid())
                QColorDialog::setCustomColor(3, custom);
            colors->setCurrentColor(pick);
            return ok ? QDialog::Accepted : QDialog::Rejected;
        };
    }
};

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HXColors, OkReturnsTheColourAndKeepsTheCustomColoursForLaterRuns)
{
    TestHome home;
    ColorUser user{QColor(0x11, 0x22, 0x33), QColor(0xAA, 0xBB, 0xCC)};
    const ScopedDialogRunner runner(user.Runner());

    EXPECT_EQ(PickColor(RGB(1, 2, 3)), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(user.openedWith, QColor(1, 2, 3));
    const std::optional<TCustomColors> kept = LoadCustomColors(CustomColorsPath());
    ASSERT_TRUE(kept);
    for (const auto &color : kept->Colors)
        EXPECT_TRUE(color);  // all sixteen
    EXPECT_EQ(kept->Colors[3], RGB(0xAA, 0xBB, 0xCC));
    // Slot 3 counts from A = 0, hence D, and the value is written blue first: RGB(0xAA, 0xBB,
    // 0xCC) gives ccbbaa.
    EXPECT_TRUE(FileBytes(CustomColorsPath()).contains("ColorD=ccbbaa\r\n"));

    // Another list in the file (another run) is what the next dialog offers.
    TCustomColors other = *kept;
    other.Colors[3] = RGB(0x12, 0x34, 0x56);
    SaveCustomColors(CustomColorsPath(), other);
    // An invalid colour makes the runner leave slot 3 alone.
    user.custom = QColor();
    TColor color = clRed;
    EXPECT_TRUE(SelectColor(color));
    EXPECT_EQ(user.customOnOpen, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(color, RGB(0x11, 0x22, 0x33));
}

TEST(HXColors, CancelKeepsTheColourAndTheCustomColoursFile)
{
    TestHome home;
    TCustomColors before;
    before.Colors[0] = RGB(9, 9, 9);
    SaveCustomColors(CustomColorsPath(), before);
    const QByteArray file = FileBytes(CustomColorsPath());

    ColorUser user{QColor(Qt::green), QColor(Qt::yellow), false};
    const ScopedDialogRunner runner(user.Runner());
    EXPECT_EQ(PickColor(RGB(5, 6, 7)), RGB(5, 6, 7));
    TColor color = RGB(5, 6, 7);
    EXPECT_FALSE(SelectColor(color));
    EXPECT_EQ(color, RGB(5, 6, 7));
    EXPECT_EQ(user.runs, 2);
    // The runner set slot 3 to yellow in both dialogs, yet the file's bytes must not change.
    EXPECT_EQ(FileBytes(CustomColorsPath()), file);

    // A system colour never comes back as one.
    EXPECT_EQ(PickColor(clWindowText), clBlack);
}

}  // namespace
