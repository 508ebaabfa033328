// The consistency check on small windows made for each way a window can
// differ from its siblings, and on windows that agree.

#include "screens/LookConsistency.h"

#include "exchange/ui/HxWizardHeader.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One dialog and whether the check should find something in it. The name becomes the test's name
// once its blanks and signs are underscores, and has to stay unique then.
struct LookCase {
    const char *name;
    // Fills the dialog's layout.
    std::function<void(QDialog &dialog, QVBoxLayout &layout)> build;
    bool differs;
};

// The button starts as a child of the dialog; a button box or layout that takes it in may give it
// another parent.
QPushButton *Button(QDialog &dialog, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), &dialog);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and one of them would
    // then become the default button by itself.
    button->setAutoDefault(false);
    return button;
}

// A wizard's row: Back, Next, Cancel and Help in one button box.
QDialogButtonBox *WizardRow(QDialog &dialog, QVBoxLayout &layout)
{
    // The roles, not the order of the calls, decide where the box puts each button, following the
    // style in use. The sibling test relies on Help being the last of the box's buttons.
    auto *box = new QDialogButtonBox(&dialog);
    box->addButton(Button(dialog, "&Back"), QDialogButtonBox::AcceptRole);
    box->addButton(Button(dialog, "&Next"), QDialogButtonBox::AcceptRole);
    box->addButton(Button(dialog, "Cancel"), QDialogButtonBox::RejectRole);
    box->addButton(Button(dialog, "&Help"), QDialogButtonBox::HelpRole);
    // The stretch takes the spare height, so the row stands at the bottom of the dialog whatever
    // is above it.
    layout.addStretch(1);
    layout.addWidget(box);
    return box;
}

QTableView *Grid(QDialog &dialog, QVBoxLayout &layout, const QStringList &cells)
{
    // One row for each text, in the first of two columns; the second stays empty. The model
    // belongs to the dialog because the view does not own it.
    auto *model = new QStandardItemModel(int(cells.size()), 2, &dialog);
    for (int row = 0; row < cells.size(); ++row)
        model->setItem(row, 0, new QStandardItem(cells[row]));
    auto *view = new QTableView(&dialog);
    view->setModel(model);
    layout.addWidget(view);
    return view;
}

QString UserDate()
{
    // The half adds half a day, so the text carries a time of noon beside the date. It is
    // formatted with the user's settings at run time, so the case that uses it holds under any
    // regional format.
    return DateTimeToStr(EncodeDate(2024, 6, 18) + 0.5, LocalFormatSettings());
}

const LookCase kCases[] = {
    {"wizard row in one button box", [](QDialog &d, QVBoxLayout &l) { WizardRow(d, l); }, false},
    {"Help in a row of its own",
     [](QDialog &d, QVBoxLayout &l) {
         auto *row = new QHBoxLayout;
         // Help gets a button box to itself, beside a second box with Next and Close, so both are
         // in boxes and yet not in the same one.
         auto *help = new QDialogButtonBox(&d);
         help->addButton(Button(d, "&Help"), QDialogButtonBox::HelpRole);
         auto *steps = new QDialogButtonBox(&d);
         steps->addButton(Button(d, "&Next"), QDialogButtonBox::AcceptRole);
         steps->addButton(Button(d, "&Close"), QDialogButtonBox::RejectRole);
         row->addWidget(help);
         row->addWidget(steps);
         l.addLayout(row);
     },
     true},
    {"Next with an icon and a drop-down",
     [](QDialog &d, QVBoxLayout &l) {
         auto *box = new QDialogButtonBox(&d);
         auto *next = new QToolButton(&d);
         next->setText(QStringLiteral("&Next"));
         next->setIcon(d.style()->standardIcon(QStyle::SP_ArrowRight));
         next->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
         // A tool button does not take ownership of its menu, so the dialog is made its parent.
         next->setMenu(new QMenu(&d));
         box->addButton(next, QDialogButtonBox::AcceptRole);
         box->addButton(Button(d, "&Help"), QDialogButtonBox::HelpRole);
         l.addWidget(box);
     },
     true},
    {"Close outside the button box",
     [](QDialog &d, QVBoxLayout &l) {
         // Close stands in a bare layout instead of a button box, and the stretch after it keeps
         // it at the left.
         auto *row = new QHBoxLayout;
         row->addWidget(Button(d, "&Close"));
         row->addStretch(1);
         l.addLayout(row);
     },
     true},
    {"choice made with captioned push buttons",
     [](QDialog &d, QVBoxLayout &l) {
         for (const char *caption : {"Low to High Values", "High to Low Values"}) {
             auto *button = new QToolButton(&d);
             button->setText(QString::fromLatin1(caption));
             button->setCheckable(true);
             // Checkable and auto-exclusive buttons under one parent release each other, so these
             // two act as radio buttons while looking like push buttons. The next case offers the
             // same choice with real radio buttons.
             button->setAutoExclusive(true);
             l.addWidget(button);
         }
     },
     true},
    {"choice made with radio buttons",
     [](QDialog &d, QVBoxLayout &l) {
         l.addWidget(new QRadioButton(QStringLiteral("Low to High Values"), &d));
         l.addWidget(new QRadioButton(QStringLiteral("High to Low Values"), &d));
     },
     false},
    {"caption with two blanks between words",
     [](QDialog &d, QVBoxLayout &l) {
         auto *tabs = new QTabWidget(&d);
         tabs->addTab(new QWidget, QStringLiteral("Point Data  1"));
         l.addWidget(tabs);
     },
     true},
    {"label with a blank before its colon",
     [](QDialog &d, QVBoxLayout &l) { l.addWidget(new QLabel(QStringLiteral("Starting Value :"), &d)); }, true},
    {"caption in quotation marks",
     [](QDialog &d, QVBoxLayout &l) { l.addWidget(new QLabel(QStringLiteral("\"Location Details\""), &d)); }, true},
    {"plain captions",
     [](QDialog &d, QVBoxLayout &l) {
         l.addWidget(new QLabel(QStringLiteral("Starting Value"), &d));
         // A colon right after its word and a code in brackets are both accepted; the cases above
         // differ by a blank before the colon and by quotation marks round the whole caption.
         l.addWidget(new QLabel(QStringLiteral("Entity Name:"), &d));
         l.addWidget(new QLabel(QStringLiteral("Location Details (LOCA)"), &d));
     },
     false},
    {"date of another format in a grid",
     [](QDialog &d, QVBoxLayout &l) { Grid(d, l, {QStringLiteral("2007-02-14 00:00:00")}); }, true},
    {"date of the user's format in a grid", [](QDialog &d, QVBoxLayout &l) { Grid(d, l, {UserDate()}); }, false},
    {"version and depth range are no dates",
     [](QDialog &d, QVBoxLayout &l) {
         // Both "8.0.1" and "0-15.5" have digits joined by signs that dates use too, so this
         // guards against a date pattern that is too loose.
         l.addWidget(new QLabel(QStringLiteral("Version 8.0.1, 0-15.5 m"), &d));
     },
     false},
    {"grid in colours of its own",
     [](QDialog &d, QVBoxLayout &l) {
         QTableView *view = Grid(d, l, {QStringLiteral("a"), QStringLiteral("b")});
         QPalette palette = view->palette();
         // Base is the role an item view fills its background with; the rest of the palette stays
         // as the view had it.
         palette.setColor(QPalette::Base, QColor(191, 205, 219));
         view->setPalette(palette);
     },
     true},
    {"grid in the desktop's row colours",
     [](QDialog &d, QVBoxLayout &l) {
         // The alternate colour comes from the palette, not from the grid, and three rows are
         // enough to show both colours.
         Grid(d, l, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})->setAlternatingRowColors(true);
     },
     false},
};

class LookConsistency : public testing::TestWithParam<LookCase> {};

TEST_P(LookConsistency, FindsWhatDiffers)
{
    TestHome home;
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    // The layout is already installed on the dialog, so a case has only to add to it, and what it
    // adds becomes the dialog's child.
    GetParam().build(dialog, *layout);
    dialog.resize(520, 320);
    dialog.show();
    QApplication::processEvents();
    // The second argument is fixed at true here; the test over the program's own windows passes
    // DNA().Inches in its place.
    const QStringList found = FindInconsistencies(dialog, true);
    EXPECT_EQ(!found.isEmpty(), GetParam().differs) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, LookConsistency, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Three sibling wizards, one of which departs in its dialog font, its
// header's subtitle font or where its Help stands.
TEST(SiblingLook, NamesTheWindowThatDepartsFromItsSiblings)
{
    TestHome home;
    struct Sibling {
        const char *name;
        int pointSize;
        int subtitlePixels;
        bool helpAtLeft;
    };
    // Each departing sibling changes one property only, so five of the six agree on every one: 9
    // points, 16 pixels, and Help left in its row. A seventh entry should keep such a clear
    // majority.
    const Sibling siblings[] = {{"las-import", 9, 16, false},
                                {"las-export", 9, 16, false},
                                {"table-import", 9, 16, false},
                                {"ags-small-font", 8, 16, false},
                                {"ags-large-subtitle", 9, 19, false},
                                {"ags-help-left", 9, 16, true}};
    // Each dialog is destroyed at the end of its turn in the loop, so Findings can work only from
    // what Record took from it while it was shown.
    TSiblingLook look;
    for (const Sibling &sibling : siblings) {
        QDialog dialog;
        QFont font = dialog.font();
        font.setPointSize(sibling.pointSize);
        dialog.setFont(font);
        auto *layout = new QVBoxLayout(&dialog);
        auto *header = new THxWizardHeader(&dialog);
        ApplyWizardLook(*header);
        // The wizard look is applied first and only the size is then replaced, so the subtitle
        // fonts of the siblings differ in nothing else.
        QFont subtitle = header->CommentFont();
        subtitle.setPixelSize(sibling.subtitlePixels);
        header->SetCommentFont(subtitle);
        layout->addWidget(header);
        QDialogButtonBox *row = WizardRow(dialog, *layout);
        if (sibling.helpAtLeft) {
            // The help button moved out to the left of the row.
            QAbstractButton *help = row->buttons().last();
            // removeButton takes the button out without deleting it and leaves it without a
            // parent; it gets one again when the new row joins the dialog's layout.
            row->removeButton(help);
            auto *bottom = new QHBoxLayout;
            bottom->addWidget(help);
            // WizardRow has already put the box in the dialog's layout. Adding it here moves it
            // from there, and the stretch factor gives it the width that Help leaves.
            bottom->addWidget(row, 1);
            layout->addLayout(bottom);
        }
        dialog.resize(520, 320);
        dialog.show();
        QApplication::processEvents();
        look.Record(dialog, QString::fromLatin1(sibling.name));
    }
    const QString findings = look.Findings().join(u'\n');
    // Each odd window must be named together with the property it departs in, so a finding for the
    // wrong reason does not pass. The three that agree must not be named at all.
    for (const char *odd : {"ags-small-font: its dialog font", "ags-large-subtitle: its wizard subtitle font",
                            "ags-help-left: its wizard Help button"})
        EXPECT_TRUE(findings.contains(QLatin1String(odd))) << odd << "\n" << findings.toStdString();
    for (const char *agreeing : {"las-import", "las-export", "table-import"})
        EXPECT_FALSE(findings.contains(QLatin1String(agreeing))) << agreeing << "\n" << findings.toStdString();
}

}  // namespace
