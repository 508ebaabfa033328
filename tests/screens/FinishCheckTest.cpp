// The signs of an unfinished dialog, each on a small dialog that has one of
// the faults seen in the pictures, beside one that is finished.

#include "screens/FinishCheck.h"

#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

// One dialog to build and the verdict expected for it. The name also becomes part of the test's
// name, where all but letters and digits turn into underscores, so two names must differ in more
// than punctuation.
struct FinishCase {
    const char *name;
    // Fills the dialog's layout above its buttons; buttons lists the
    // standard buttons of its button box.
    std::function<void(QVBoxLayout &layout)> build;
    QDialogButtonBox::StandardButtons buttons;
    bool unfinished;
};

constexpr auto kOkCancel = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;

// A grid across the dialog, so that the page itself is full.
void FullGrid(QVBoxLayout &layout)
{
    // The stretch factor lets the grid take all spare height. Without it the dialog would look
    // empty, and a case meant to show another fault would be reported for that reason.
    auto *grid = new QTableWidget(12, 4);
    layout.addWidget(grid, 1);
}

// A grid and, beneath it, a number field named caption; unit, when given,
// stands beside the field as a text of its own.
std::function<void(QVBoxLayout &)> NumberField(const QString &caption, const QString &suffix = {},
                                               const QString &unit = {})
{
    // The texts are captured by value because the function runs long after this call has returned.
    // The table of cases is built before main starts, when no QApplication exists, so widgets may
    // be created only inside the function.
    return [=](QVBoxLayout &layout) {
        FullGrid(layout);
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(caption);
        auto *field = new QDoubleSpinBox;
        field->setSuffix(suffix);
        // The buddy ties the caption to its field, so the field has a name that does not depend on
        // where the label stands.
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        if (!unit.isEmpty())
            row->addWidget(new QLabel(unit));
        row->addStretch();
        layout.addLayout(row);
    };
}

// Most faults stand next to a similar dialog that is finished, so that a rule which reports too
// much fails as surely as one that reports too little. Each case should contain one fault only, as
// the test does not ask which one was found.
const FinishCase kCases[] = {
    {"a full dialog with OK and Cancel", FullGrid, kOkCancel, false},
    {"a full dialog with Close alone", FullGrid, QDialogButtonBox::Close, false},
    {"a dialog asking for a name with OK alone",
     [](QVBoxLayout &layout) {
         // The line edit is the only difference from the notice below: with something to enter, OK
         // alone gives the user no way to back out.
         FullGrid(layout);
         layout.addWidget(new QLineEdit);
     },
     QDialogButtonBox::Ok, true},
    {"a notice with OK alone", FullGrid, QDialogButtonBox::Ok, false},
    {"a question answered by its buttons",
     [](QVBoxLayout &layout) {
         // The two push buttons give the answers themselves, so the empty button box is no fault
         // here, while a box with Help alone is one.
         FullGrid(layout);
         layout.addWidget(new QPushButton(QStringLiteral("Use Current Database Value")));
         layout.addWidget(new QPushButton(QStringLiteral("Replace with the Quendal pattern")));
     },
     QDialogButtonBox::NoButton, false},
    {"a viewer of nothing but its grid", FullGrid, QDialogButtonBox::NoButton, false},
    {"a dialog with OK beside Close", FullGrid, QDialogButtonBox::Ok | QDialogButtonBox::Close, true},
    {"a dialog with Help alone", FullGrid, QDialogButtonBox::Help, true},
    {"a width without a unit", NumberField(QStringLiteral("&Width:")), kOkCancel, true},
    {"a margin without a unit", NumberField(QStringLiteral("Description Margin")), kOkCancel, true},
    {"a width with its unit in brackets", NumberField(QStringLiteral("&Width (in):")), kOkCancel, false},
    {"a shift with its unit as a suffix", NumberField(QStringLiteral("Shift:"), QStringLiteral(" m")), kOkCancel,
     false},
    {"an interval with its unit beside it", NumberField(QStringLiteral("Interval:"), {}, QStringLiteral("ft")),
     kOkCancel, false},
    {"a width beside a choice of inches or centimetres",
     [](QVBoxLayout &layout) {
         // The field has no unit of its own; the two choices below it supply the unit.
         NumberField(QStringLiteral("Width"))(layout);
         layout.addWidget(new QRadioButton(QStringLiteral("Inches")));
         layout.addWidget(new QRadioButton(QStringLiteral("Centimeters")));
     },
     kOkCancel, false},
    {"a count, which is no length", NumberField(QStringLiteral("Symbols per Row:")), kOkCancel, false},
    {"a size named by its group",
     [](QVBoxLayout &layout) {
         // The spin box has no label, so only the title of its group tells that it is a size and
         // needs a unit.
         FullGrid(layout);
         auto *group = new QGroupBox(QStringLiteral("Tadpole Size"));
         (new QVBoxLayout(group))->addWidget(new QSpinBox);
         layout.addWidget(group);
     },
     kOkCancel, true},
    {"one field at the top of a large dialog",
     [](QVBoxLayout &layout) {
         layout.addWidget(new QLabel(QStringLiteral("Name:")));
         // The stretch pushes the label to the top and leaves the rest of the dialog empty.
         layout.addStretch();
     },
     kOkCancel, true},
    {"a tab holding less than its sibling tab",
     [](QVBoxLayout &layout) {
         // The first tab added is the one shown, so the dialog is judged while its nearly empty
         // page is in front. That page is excused because the sibling with the grid needs the
         // room.
         auto *tabs = new QTabWidget;
         auto *full = new QWidget;
         (new QVBoxLayout(full))->addWidget(new QTableWidget(12, 4));
         auto *small = new QWidget;
         (new QVBoxLayout(small))->addWidget(new QLabel(QStringLiteral("Dip negatively from Horizontal")));
         tabs->addTab(small, QStringLiteral("Survey"));
         tabs->addTab(full, QStringLiteral("Point Data"));
         layout.addWidget(tabs, 1);
     },
     kOkCancel, false},
    {"a few lines of text in a large viewer",
     [](QVBoxLayout &layout) {
         // The text widget fills the dialog, yet three short lines leave most of it blank. The
         // viewer must therefore be judged by its text and not by its frame.
         auto *text = new QPlainTextEdit(QStringLiteral("Column statistics\nRows: 12\nMean: 4.5"));
         text->setReadOnly(true);
         layout.addWidget(text, 1);
     },
     QDialogButtonBox::Close, true},
    {"a viewer full of text",
     [](QVBoxLayout &layout) {
         QStringList lines;
         // Forty long lines are more than the dialog's 360 pixels can show, so no blank area
         // remains.
         for (int i = 0; i < 40; ++i)
             lines << QStringLiteral("Line %1 of a report that runs across the whole viewer").arg(i);
         auto *text = new QPlainTextEdit(lines.join(u'\n'));
         text->setReadOnly(true);
         layout.addWidget(text, 1);
     },
     QDialogButtonBox::Close, false},
};

class FinishCheck : public testing::TestWithParam<FinishCase> {};

TEST_P(FinishCheck, ReportsOnlyUnfinishedDialogs)
{
    // Set up before the window and, being declared first, destroyed after it.
    TestHome home;
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    // The content goes in before the button box, which then stands at the bottom as in a real
    // dialog.
    GetParam().build(*layout);
    layout->addWidget(new QDialogButtonBox(GetParam().buttons));
    // A fixed size makes the empty share comparable between cases; left to itself, a dialog would
    // shrink around its content and hide the gaps.
    window.resize(460, 360);
    window.show();
    // The layout is complete only after the pending events have run, and positions measured
    // earlier would be wrong.
    QApplication::processEvents();
    const QStringList found = FindUnfinishedLooks(window);
    EXPECT_EQ(!found.isEmpty(), GetParam().unfinished) << found.join(u'\n').toStdString();
}

// Test names may hold only letters, digits and underscores, so "a dialog with Help alone" becomes
// a_dialog_with_Help_alone. The cast is needed because isalnum is undefined for negative values.
INSTANTIATE_TEST_SUITE_P(Dialogs, FinishCheck, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// An empty plain window is almost wholly blank, as the share above 0.99 confirms, and still must
// not be reported, because the check applies to dialogs alone.
TEST(FinishCheckWindows, OnlyDialogsAreLookedAt)
{
    TestHome home;
    QWidget window;
    window.resize(460, 360);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(FindUnfinishedLooks(window).isEmpty());
    EXPECT_GT(EmptyShare(window), 0.99);
}

}  // namespace
