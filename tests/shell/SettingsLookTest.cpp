// The settings every window obeys alike: each dialog takes the settings' base
// font size when first shown, even one that never restyled itself, no hint
// shows anywhere while hints are off, and a number field entered other than by
// the mouse holds its value selected.

#include "shell/ui/SettingsLook.h"

#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "shell/ui/Font_Crud.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

class SettingsLookTest : public ::testing::Test {
protected:
    SettingsLookTest()
    {
        ScreenMetrics::setScreenPpi(96);
        qApp->installEventFilter(&look);
    }
    ~SettingsLookTest() override
    {
        QToolTip::hideText();
        QApplication::setFont(savedMenuFont, "QMenu");
    }

    TestHome home;
    QFont savedMenuFont = QApplication::font("QMenu");
    TSettingsLook look;  // removed from the application when destroyed
};

// A dialog that never restyles itself.
class PlainDialog : public QDialog {
public:
    PlainDialog()
    {
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("Depth"), this);
        layout->addWidget(label);
    }
    QLabel *label;
};

TEST_F(SettingsLookTest, EveryDialogTakesTheBaseFontSizeWhenShown)
{
    for (const int size : {9, 14}) {
        SCOPED_TRACE(size);
        DNA().MasterFontSize = size;
        PlainDialog dialog;
        EXPECT_FALSE(HasDialogLook(dialog));
        dialog.show();
        EXPECT_TRUE(HasDialogLook(dialog));
        EXPECT_EQ(dialog.font().pointSize(), size);
        EXPECT_EQ(dialog.label->font().pointSize(), size);
    }
}

TEST_F(SettingsLookTest, ADialogThatRestyledItselfKeepsItsLook)
{
    DNA().MasterFontSize = 12;
    PlainDialog dialog;
    NormalizeFormFonts(&dialog);
    QFont own = dialog.label->font();
    own.setPointSize(20);
    dialog.label->setFont(own);
    dialog.show();
    EXPECT_EQ(dialog.label->font().pointSize(), 20);
}

TEST_F(SettingsLookTest, HintsShowOnlyWhileTheSettingIsOn)
{
    QLabel label(QStringLiteral("Depth"));
    label.setToolTip(QStringLiteral("The depth of the top"));
    label.show();
    const struct {
        bool showHints;
        const char *shown;
    } cases[] = {{false, ""}, {true, "The depth of the top"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.showHints);
        DNA().ShowHints = c.showHints;
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&label, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), QString::fromLatin1(c.shown));
    }
}

// Each way a field is entered, in order on one window: whether the field's
// value is then selected, ready to be typed over.
TEST_F(SettingsLookTest, ANumberFieldEnteredOtherThanByTheMouseHoldsItsValueSelected)
{
    const struct {
        Qt::FocusReason reason;
        bool selected;
        bool windowLeftBefore = false;  // the user had gone to another window
    } entries[] = {
        {Qt::ActiveWindowFocusReason, true},  // the window's first focus
        {Qt::MouseFocusReason, false},        // the caret goes where the user clicked
        {Qt::TabFocusReason, true},
        {Qt::BacktabFocusReason, true},
        {Qt::ShortcutFocusReason, true},
        {Qt::OtherFocusReason, true},                // the program moves the focus
        {Qt::PopupFocusReason, false},               // a closed menu returns to the caret
        {Qt::ActiveWindowFocusReason, true},         // the dialog still on its first activation
        {Qt::ActiveWindowFocusReason, false, true},  // the window back in front keeps the caret
    };
    const auto check = [&](QAbstractSpinBox &field, const char *kind) {
        QDialog window;
        (new QVBoxLayout(&window))->addWidget(&field);
        QLineEdit *edit = field.findChild<QLineEdit *>();
        for (const auto &entry : entries) {
            SCOPED_TRACE(testing::Message() << kind << " entered for reason " << entry.reason);
            edit->deselect();
            edit->setCursorPosition(0);
            if (entry.windowLeftBefore) {
                QEvent leftWindow(QEvent::WindowDeactivate);
                QApplication::sendEvent(&window, &leftWindow);
            }
            QFocusEvent focus(QEvent::FocusIn, entry.reason);
            QApplication::sendEvent(&field, &focus);
            EXPECT_EQ(edit->hasSelectedText(), entry.selected);
            QFocusEvent leave(QEvent::FocusOut, entry.reason);
            QApplication::sendEvent(&field, &leave);
        }
        field.setParent(nullptr);
    };
    QSpinBox rows;
    rows.setValue(25);
    check(rows, "a count");
    QDoubleSpinBox shift;
    shift.setValue(0.25);
    check(shift, "a length");
}

}  // namespace
