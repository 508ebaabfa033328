// The look checks between windows and of the texts a window shows, each on
// a small pair of windows that has one of the faults seen in the pictures.

#include "screens/LookConsistency.h"
#include "screens/SiblingLook.h"

#include "exchange/ui/HxWizardHeader.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HXStrings.h"
#include "shell/ui/SettingsLook.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A window of the fixtures' own that the check takes for a data viewer.
class FixtureViewer : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

using Window = std::unique_ptr<QWidget>;

// A wizard: the heading band above, the step buttons below in a button box;
// shape changes what differs.
Window Wizard(const std::function<void(QDialog &, QDialogButtonBox &, THxWizardHeader &)> &shape = {})
{
    auto window = std::make_unique<QDialog>();
    auto *header = new THxWizardHeader(window.get());
    // The heading's fonts are derived from the window's own font, so wizards made here agree
    // unless shape changes something.
    SizeWizardFonts(*header, window->font());
    auto *back = new QPushButton(QStringLiteral("< &Back"));
    auto *next = new QPushButton(QStringLiteral("&Next >"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    auto *help = new QPushButton(QStringLiteral("&Help"));
    // The buttons are made without a parent and handed over with their roles. The cases pick them
    // out of the row again by position, so a change to this list affects them.
    QDialogButtonBox *row = NewDialogButtonRow(window.get(), {{back, QDialogButtonBox::ActionRole},
                                                              {next, QDialogButtonBox::AcceptRole},
                                                              {cancel, QDialogButtonBox::RejectRole},
                                                              {help, QDialogButtonBox::HelpRole}});
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(header);
    layout->addStretch();
    layout->addWidget(row);
    // Runs last, when the header and the row already stand in the layout, so a case can move or
    // restyle finished parts. An empty function leaves the plain wizard.
    if (shape)
        shape(*window, *row, *header);
    return window;
}

// A dialog of labelled fields and its OK and Cancel; shape adds to it.
Window Fields(const QStringList &labels, const std::function<void(QDialog &, QVBoxLayout &)> &shape = {})
{
    auto window = std::make_unique<QDialog>();
    auto *layout = new QVBoxLayout(window.get());
    for (const QString &text : labels)
        layout->addWidget(new QLabel(text));
    layout->addWidget(
        NewDialogButtonRow(window.get(), {{new QPushButton(QStringLiteral("OK")), QDialogButtonBox::AcceptRole},
                                          {new QPushButton(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole}}));
    // What shape adds comes below the OK and Cancel row, since that row is already in the layout.
    // Cases that need only their own controls pass an empty list of labels.
    if (shape)
        shape(*window, *layout);
    return window;
}

// A group of length edits under a title.
std::function<void(QDialog &, QVBoxLayout &)> LengthGroup(const QString &title)
{
    // The title is captured by value because the returned function runs later, when Fields calls
    // it, and the caller's string may be gone by then.
    return [title](QDialog &, QVBoxLayout &layout) {
        auto *group = new QGroupBox(title);
        (new QFormLayout(group))->addRow(QStringLiteral("X"), new QDoubleSpinBox);
        layout.addWidget(group);
    };
}

// A grid of records; stripe paints every other row in its own colour.
std::unique_ptr<QDialog> Viewer(const std::optional<QColor> &stripe)
{
    // Built as a FixtureViewer though returned as a QDialog. The test gives that class name to
    // TSiblingLook, and Q_OBJECT makes it the name the object reports at run time.
    auto window = std::make_unique<FixtureViewer>();
    auto *grid = new QTableWidget(12, 3, window.get());
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            auto *item = new QTableWidgetItem(QStringLiteral("GB-%1").arg(row));
            // Rows 0, 2, 4 and so on get the colour, six of the twelve; the rows between keep the
            // background of the palette.
            if (stripe && row % 2 == 0)
                item->setBackground(*stripe);
            // The text is black with or without a stripe, so two viewers differ in their row
            // colours alone.
            item->setForeground(Qt::black);
            grid->setItem(row, column, item);
        }
    // Exactly one source of striping is on: the palette's alternate colour when no stripe is
    // given, the items' own colour otherwise.
    grid->setAlternatingRowColors(!stripe);
    auto *layout = new QVBoxLayout(window.get());
    layout->addWidget(grid);
    return window;
}

// A case is a set of windows, since the differences sought lie between them; some sets hold a
// single window whose own labels disagree.
struct SiblingCase {
    const char *name;
    // A function and not ready-made windows: the table is set up before main runs, and widgets can
    // be made only once the QApplication exists.
    std::function<std::vector<Window>()> build;
    bool differs;
};

const SiblingCase kSiblingCases[] = {
    {"wizards alike",
     [] {
         // The windows are pushed one by one because a unique_ptr can only be moved, and an
         // initializer list would have to copy it.
         std::vector<Window> w;
         w.push_back(Wizard());
         w.push_back(Wizard());
         return w;
     },
     false},
    {"a wizard with Help apart at the bottom left",
     [] {
         std::vector<Window> w;
         w.push_back(Wizard());
         w.push_back(Wizard());
         w.push_back(Wizard([](QDialog &window, QDialogButtonBox &row, THxWizardHeader &) {
             QAbstractButton *help = row.buttons().last();
             // The button leaves the row alive and without a parent, and the layout added below
             // takes it in again.
             row.removeButton(help);
             auto *bottom = new QHBoxLayout;
             bottom->addWidget(help);
             bottom->addStretch();
             // The cast holds because Wizard installs a QVBoxLayout. Help lands in a row of its
             // own under the other buttons, and the stretch after it keeps it at the left.
             static_cast<QVBoxLayout *>(window.layout())->addLayout(bottom);
         }));
         return w;
     },
     true},
    {"a wizard whose Next carries an icon and a drop-down",
     [] {
         std::vector<Window> w;
         w.push_back(Wizard());
         w.push_back(Wizard());
         w.push_back(Wizard([](QDialog &window, QDialogButtonBox &row, THxWizardHeader &) {
             auto *next = static_cast<QPushButton *>(row.buttons().at(1));
             next->setIcon(window.style()->standardIcon(QStyle::SP_ArrowRight));
             // setMenu does not pass ownership, so the menu is made a child of the button and goes
             // with it.
             next->setMenu(new QMenu(next));
         }));
         return w;
     },
     true},
    {"a wizard with a larger heading",
     [] {
         std::vector<Window> w;
         w.push_back(Wizard());
         w.push_back(Wizard());
         w.push_back(Wizard([](QDialog &, QDialogButtonBox &, THxWizardHeader &header) {
             QFont larger = header.CommentFont();
             // Two wizards keep the usual size and the third is 4 points larger, so it is clear
             // which one departs.
             larger.setPointSizeF(larger.pointSizeF() + 4);
             header.SetCommentFont(larger);
         }));
         return w;
     },
     true},
    {"a heading shown alone with a comment larger than the dialogs' font",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({QStringLiteral("Depth")}));
         w.push_back(Fields({QStringLiteral("Depth")}));
         // Without a parent the heading is a window itself, with no dialog around it to compare
         // with. Its font has to be held against that of the two dialogs before it.
         auto header = std::make_unique<THxWizardHeader>();
         ApplyWizardLook(*header);
         QFont larger = header->CommentFont();
         larger.setPointSizeF(w.front()->font().pointSizeF() + 4);
         header->SetCommentFont(larger);
         w.push_back(std::move(header));
         return w;
     },
     true},
    {"a heading shown alone in the dialogs' font",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({QStringLiteral("Depth")}));
         w.push_back(Fields({QStringLiteral("Depth")}));
         auto header = std::make_unique<THxWizardHeader>();
         ApplyWizardLook(*header);
         // The only real difference from the case before: the fonts follow the dialogs' font
         // instead of being 4 points larger, so nothing may be reported.
         SizeWizardFonts(*header, w.front()->font());
         w.push_back(std::move(header));
         return w;
     },
     false},
    {"a dialog in a smaller font",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({QStringLiteral("Depth")}));
         w.push_back(Fields({QStringLiteral("Depth")}));
         w.push_back(Fields({QStringLiteral("Depth")}, [](QDialog &window, QVBoxLayout &) {
             QFont smaller = window.font();
             smaller.setPointSizeF(smaller.pointSizeF() - 2);
             // Set on the window, the smaller font passes down to the labels and buttons that have
             // set none of their own.
             window.setFont(smaller);
         }));
         return w;
     },
     true},
    {"data viewers striped alike in the palette's colours",
     [] {
         std::vector<Window> w;
         w.push_back(Viewer(std::nullopt));
         w.push_back(Viewer(std::nullopt));
         return w;
     },
     false},
    {"a data viewer striped grey-blue",
     [] {
         std::vector<Window> w;
         w.push_back(Viewer(std::nullopt));
         // One viewer of each kind is enough; no majority is needed for the check to report that
         // they differ.
         w.push_back(Viewer(QColor(0xc8, 0xd0, 0xe0)));
         return w;
     },
     true},
    {"Min Value beside Max. Value",
     [] {
         std::vector<Window> w;
         // The fault lies within one dialog: "Min" has no full stop and "Max." has one. In the
         // next case both have it, each in its own dialog, and nothing is to be reported.
         w.push_back(Fields({QStringLiteral("Min Value"), QStringLiteral("Max. Value")}));
         return w;
     },
     true},
    {"Min. and Max. alike in two dialogs",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({QStringLiteral("Min. Value")}));
         w.push_back(Fields({QStringLiteral("Max. Value")}));
         return w;
     },
     false},
    {"Low and High as push buttons in one dialog and radio buttons in another",
     [] {
         std::vector<Window> w;
         // The captions are not the same, "Low to High" here and "High to Low" in the second
         // dialog, so the check must see one kind of choice in both and not just compare texts.
         w.push_back(Fields({}, [](QDialog &, QVBoxLayout &layout) {
             layout.addWidget(new QPushButton(QStringLiteral("Low to High Values")));
         }));
         w.push_back(Fields({}, [](QDialog &, QVBoxLayout &layout) {
             layout.addWidget(new QRadioButton(QStringLiteral("High to Low Values")));
         }));
         return w;
     },
     true},
    {"a unit in one dialog's field name and not in another's",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({}, LengthGroup(QStringLiteral("Position (in)"))));
         // The names agree only once the ampersand and the unit in brackets are set aside. Both
         // groups hold a number field, so a missing unit counts.
         w.push_back(Fields({}, LengthGroup(QStringLiteral("&Position"))));
         return w;
     },
     true},
    {"a unit beside lengths and none beside a choice of the same name",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({}, LengthGroup(QStringLiteral("Position (in)"))));
         w.push_back(Fields({}, [](QDialog &, QVBoxLayout &layout) {
             // This group holds a radio button and no number, so it needs no unit although another
             // dialog writes "Position (in)".
             auto *choice = new QGroupBox(QStringLiteral("Position"));
             (new QVBoxLayout(choice))->addWidget(new QRadioButton(QStringLiteral("Left of bar")));
             layout.addWidget(choice);
         }));
         return w;
     },
     false},
    {"icons on the standard buttons of one dialog only",
     [] {
         std::vector<Window> w;
         w.push_back(Fields({QStringLiteral("Depth")}));
         w.push_back(Fields({QStringLiteral("Depth")}, [](QDialog &window, QVBoxLayout &) {
             // This finds OK and Cancel because shape runs after the button row has become part of
             // the window.
             for (QPushButton *button : window.findChildren<QPushButton *>())
                 button->setIcon(window.style()->standardIcon(QStyle::SP_DialogOkButton));
         }));
         return w;
     },
     true},
};

class SiblingLook : public testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingLook, ReportsOnlyWhatSetsAWindowApart)
{
    TestHome home;
    // The vector keeps all windows of the case alive until the differences have been read, unlike
    // a loop that builds and drops them one at a time.
    std::vector<Window> windows = GetParam().build();
    TSiblingLook look({QStringLiteral("FixtureViewer")});
    int number = 0;
    for (Window &window : windows) {
        // All windows get the same size, so nothing that follows from size can set one apart.
        window->resize(420, 320);
        window->show();
        QApplication::processEvents();
        look.Add(*window, QStringLiteral("window %1").arg(++number));
    }
    // Asked for once, after the last window is added, as a window can be seen to depart only when
    // the others are known.
    const QStringList found = look.Differences();
    EXPECT_EQ(!found.isEmpty(), GetParam().differs) << found.join(u'\n').toStdString();
}

std::string CaseName(const char *text)
{
    std::string name;
    // Every character but letters and digits gives one underscore, so "Min Value beside Max.
    // Value" becomes "Min_Value_beside_Max__Value". Two cases in one table must not end up with
    // the same name, which GoogleTest rejects.
    for (const char c : std::string(text))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Windows, SiblingLook, testing::ValuesIn(kSiblingCases),
                         [](const auto &info) { return CaseName(info.param.name); });

// One dialog whose shown texts or controls either read well or have one fault; differs says
// whether the check must find anything.
struct TextCase {
    const char *name;
    std::function<void(QDialog &window, QVBoxLayout &layout)> build;
    bool differs;
};

// A view of a fixed-size picture in a scroll area.
QScrollArea *PictureView(QVBoxLayout &layout, QSize picture)
{
    auto *area = new QScrollArea;
    auto *content = new QLabel;
    // The label holds no image, only the size of one. Against a window 420 pixels wide, a width of
    // 100 leaves much of the view empty, while 600 is wider than the view.
    content->setFixedSize(picture);
    area->setWidget(content);
    layout.addWidget(area);
    return area;
}

QTableWidget *GridOf(QVBoxLayout &layout, const QString &cell)
{
    auto *grid = new QTableWidget(1, 1);
    grid->setItem(0, 0, new QTableWidgetItem(cell));
    // Wide enough that the cell's text is not cut, so a report concerns what the text says and not
    // its room.
    grid->setColumnWidth(0, 300);
    layout.addWidget(grid);
    return grid;
}

// Rows three lines high, and rows as high as a string grid's.
int HighRows(int lineHeight)
{
    // The height is worked out from the line height, which depends on the window's font and is
    // known only when the case is built. With a line of 16 pixels this gives 48, and
    // StringGridRows gives 25.
    return 3 * lineHeight;
}

int StringGridRows(int lineHeight)
{
    return lineHeight + 9;
}

// A grid of texts under "Moisture", every other row in a band colour of its
// own; bandsAtTop puts the banded rows' texts at the top of their cells.
std::function<void(QDialog &, QVBoxLayout &)> BandedRows(const QStringList &texts, int (*rowHeight)(int),
                                                         bool bandsAtTop)
{
    // Everything is captured by value, since the function is kept in the table and runs long after
    // this call has returned.
    return [=](QDialog &window, QVBoxLayout &layout) {
        QTableWidget *grid = GridOf(layout, QStringLiteral("Moisture"));
        // Row 0 keeps "Moisture", so three texts make four rows and texts[row - 1] belongs to a
        // row.
        grid->setRowCount(int(texts.size()) + 1);
        grid->verticalHeader()->setDefaultSectionSize(rowHeight(window.fontMetrics().height()));
        for (int row = 1; row <= texts.size(); ++row) {
            auto *item = new QTableWidgetItem(texts[row - 1]);
            // Rows 1 and 3 are banded, while row 0 and row 2 are not, so banded and plain rows
            // stand next to each other for comparison.
            if (row % 2 == 1) {
                item->setBackground(QColor(0xe0, 0xe8, 0xf0));
                // Without this the item keeps the default alignment, centred in height, like the
                // rows that have no band; the cases with bandsAtTop false expect no report.
                if (bandsAtTop)
                    item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            grid->setItem(row, 0, item);
        }
    };
}

const TextCase kTextCases[] = {
    {"plain captions",
     [](QDialog &, QVBoxLayout &layout) {
         layout.addWidget(new QLabel(QStringLiteral("Starting Value")));
         layout.addWidget(new QGroupBox(QStringLiteral("Location Details")));
     },
     false},
    {"a space before the colon",
     [](QDialog &, QVBoxLayout &layout) { layout.addWidget(new QLabel(QStringLiteral("Starting Value :"))); }, true},
    {"a double space in a page tab",
     [](QDialog &, QVBoxLayout &layout) {
         auto *tabs = new QTabWidget;
         tabs->addTab(new QWidget, QStringLiteral("Point Data  1"));
         layout.addWidget(tabs);
     },
     true},
    {"a caption in quotes",
     [](QDialog &, QVBoxLayout &layout) { layout.addWidget(new QGroupBox(QStringLiteral("\"Location Details\""))); },
     true},
    {"a date in the user's format",
     [](QDialog &, QVBoxLayout &layout) {
         // Date and time both come from the user's settings at run time, so the expected answer
         // does not depend on the machine's region.
         GridOf(layout, DateTimeToStr(EncodeDate(2007, 2, 14) + EncodeTime(9, 41, 7, 0), LocalFormatSettings()));
     },
     false},
    {"a date in a format of its own",
     [](QDialog &, QVBoxLayout &layout) { GridOf(layout, QStringLiteral("2007-02-14 00:00:00")); }, true},
    {"Close at the end of its row",
     [](QDialog &, QVBoxLayout &layout) {
         auto *row = new QHBoxLayout;
         row->addWidget(new QPushButton(QStringLiteral("Structure")));
         row->addWidget(new QPushButton(QStringLiteral("&Close")));
         layout.addLayout(row);
     },
     false},
    {"Close at the left of its row",
     [](QDialog &, QVBoxLayout &layout) {
         auto *row = new QHBoxLayout;
         row->addWidget(new QPushButton(QStringLiteral("&Close")));
         // The stretch holds Close at the left and Structure at the right; in the case before,
         // Close is the last button of its row.
         row->addStretch();
         row->addWidget(new QPushButton(QStringLiteral("Structure")));
         layout.addLayout(row);
     },
     true},
    {"banded rows with their text at the top of high cells",
     BandedRows({"Blow Count", "Blow Count", "Blow Count"}, HighRows, true), true},
    {"banded rows of a string grid's height with their text at the top",
     BandedRows({"Blow Count", "Porosity", "Density"}, StringGridRows, true), true},
    {"rows of a string grid's height with all their texts centred",
     BandedRows({"Blow Count", "porosity", "0.25", "gypsy"}, StringGridRows, false), false},
    {"banded rows with their text centred as the others'",
     BandedRows({"Blow Count", "Blow Count", "Blow Count"}, HighRows, false), false},
    {"a wizard heading whose text runs into its glyph",
     [](QDialog &, QVBoxLayout &layout) {
         auto *header = new THxWizardHeader;
         QImage wide(110, 48, QImage::Format_RGB32);
         // A new QImage has undefined pixels, so it is filled before use. Its 110 pixels of width
         // are what bring the glyph into the heading's text.
         wide.fill(Qt::darkBlue);
         header->SetGlyph(wide);
         layout.addWidget(header);
     },
     true},
    {"a wizard heading grown for a long comment beside its glyph",
     [](QDialog &, QVBoxLayout &layout) {
         auto *header = new THxWizardHeader;
         header->SetGlyph(WizardGlyph());
         // The literals join into a single comment, long enough to need several lines. The heading
         // is expected to grow for it and keep clear of the glyph, so no report is wanted.
         header->SetComments({QStringLiteral("Choose the file to read, the sheet that holds the boreholes, the row "
                                             "of the column titles and the first row of data; every column is then "
                                             "matched to a field of the data file.")});
         header->SetPageNo(0);
         layout.addWidget(header);
     },
     false},
    {"a number field opening with its caret on its first digit",
     [](QDialog &window, QVBoxLayout &layout) {
         auto *field = new QSpinBox;
         field->setValue(25);
         layout.addWidget(field);
         // The focus comes once the window is shown and finds the caret
         // where the value was set: the window takes it as one the user came
         // back to, for which no selection is made on the way in.
         QEvent left(QEvent::WindowDeactivate);
         QApplication::sendEvent(&window, &left);
         // A timer of zero fires when events are processed after the window is shown, so the focus
         // comes after the show. With the field as context the call is dropped if the field is
         // gone.
         QTimer::singleShot(0, field, [field] {
             field->setFocus();
             // Taking the focus may select the value; the selection is cleared and the caret set
             // before the first digit, the state the check has to report.
             field->findChild<QLineEdit *>()->deselect();
             field->findChild<QLineEdit *>()->setCursorPosition(0);
         });
     },
     true},
    {"a number field opening with its value selected",
     [](QDialog &, QVBoxLayout &layout) {
         auto *field = new QSpinBox;
         field->setValue(25);
         layout.addWidget(field);
         // Focus asked for before the window is shown is remembered and given once the window
         // becomes active. The whole value is selected, so typing replaces it.
         field->setFocus();
         field->selectAll();
     },
     false},
    {"a name box keeping an empty drop area without its arrow",
     [](QDialog &, QVBoxLayout &layout) {
         auto *box = new QComboBox;
         box->setEditable(true);
         box->addItem(QStringLiteral("Point Data 1"));
         // The style sheet takes the drop-down part down to no width, so the box can still be
         // opened by key but shows no arrow.
         box->setStyleSheet(QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"));
         layout.addWidget(box);
     },
     true},
    {"name boxes showing their arrows",
     [](QDialog &, QVBoxLayout &layout) {
         // One editable box and one plain box, both unstyled, so the check is shown to accept
         // either kind.
         auto *box = new QComboBox;
         box->setEditable(true);
         box->addItem(QStringLiteral("Point Data 1"));
         layout.addWidget(box);
         auto *choice = new QComboBox;
         choice->addItem(QStringLiteral("Downhole Geophysics"));
         layout.addWidget(choice);
     },
     false},
    {"a grid in a smaller font than its dialog",
     [](QDialog &window, QVBoxLayout &layout) {
         QTableWidget *grid = GridOf(layout, QStringLiteral("GEOL_TOP"));
         QFont smaller = window.font();
         // Only the grid gets the font 1.5 points smaller; the dialog and its other texts stay as
         // they were, which makes the difference one within a single window.
         smaller.setPointSizeF(smaller.pointSizeF() - 1.5);
         grid->setFont(smaller);
     },
     true},
    {"a picture in a third of its view", [](QDialog &, QVBoxLayout &layout) { PictureView(layout, QSize(100, 1200)); },
     true},
    {"a picture across its view", [](QDialog &, QVBoxLayout &layout) { PictureView(layout, QSize(600, 1200)); }, false},
    {"a unit box showing a stray character",
     [](QDialog &, QVBoxLayout &layout) {
         auto *units = new QComboBox;
         // The first letter is an i with an acute accent, so the entry looks much like "in" but is
         // not a unit. The next case has the plain letters.
         units->addItem(QStringLiteral("\u00edn"));
         layout.addWidget(units);
     },
     true},
    {"a unit box showing its unit",
     [](QDialog &, QVBoxLayout &layout) {
         auto *units = new QComboBox;
         units->addItem(QStringLiteral("in"));
         layout.addWidget(units);
     },
     false},
    {"dates of one column in one form, times in another",
     [](QDialog &, QVBoxLayout &layout) {
         const TFormatSettings &format = LocalFormatSettings();
         QTableWidget *grid = GridOf(layout, DateToStr(EncodeDate(2024, 4, 12), format));
         // The second column must exist before an item is set in it. The first then holds a date
         // alone and the second a date with a time, and differing forms are accepted because each
         // column keeps to one.
         grid->setColumnCount(2);
         grid->setItem(0, 1,
                       new QTableWidgetItem(DateTimeToStr(EncodeDate(2024, 4, 13) + EncodeTime(14, 30, 0, 0), format)));
     },
     false},
    {"a value to its measured decimals",
     [](QDialog &, QVBoxLayout &layout) { GridOf(layout, QStringLiteral("0.5814")); }, false},
    {"a value with the last digits of its binary fraction",
     [](QDialog &, QVBoxLayout &layout) { GridOf(layout, QStringLiteral("0.581395349837209")); }, true},
};

class ShownTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ShownTexts, ReportOnlyTextsThatReadWrong)
{
    TestHome home;
    QDialog window;
    // Drawn as the case built it: the program's dialog look would give every
    // text the base font size when the window shows.
    MarkDialogLook(window);
    // Drawn afresh: the style keeps pictures of the controls it drew for
    // earlier cases, a box without its arrow among them.
    QPixmapCache::clear();
    // The layout is made before the case runs, so the case can hand it widgets without a parent;
    // the window takes them as children.
    auto *layout = new QVBoxLayout(&window);
    GetParam().build(window, *layout);
    // The picture cases depend on this width, since they compare a picture with the view that
    // fills the window.
    window.resize(420, 320);
    window.show();
    // Besides laying out the window, this runs the zero timer of the caret case, which must have
    // fired before the check looks at the field.
    QApplication::processEvents();
    const QStringList found = FindInconsistencies(window, true);
    EXPECT_EQ(!found.isEmpty(), GetParam().differs) << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Captions, ShownTexts, testing::ValuesIn(kTextCases),
                         [](const auto &info) { return CaseName(info.param.name); });

}  // namespace

#include "SiblingLookTest.moc"
