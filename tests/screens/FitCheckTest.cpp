/*
 * Builds small windows by hand, shows them, and checks whether FindUnfitTexts reports a text in
 * them as cut. Each row of the table pairs a function that fills a window with the answer expected
 * of it, and many kinds of control appear both with too little room and with enough. The
 * parameterized test runs a row in a fixed order: fill, show, let pending events run, then ask for
 * the reports. Only the presence of a report is compared; the descriptions are printed when a case
 * fails. A separate test covers the window title, which belongs to no child widget.
 */
#include "screens/FitCheck.h"

#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Cases that expect a cut count on this text being far wider than the 50 to 120 pixels they give
// it. A much shorter one could fit and turn their expected answer round.
const QString kLong = QStringLiteral("Fixed Column Width of every exported curve");

// The name also becomes the test's name, with every character other than a letter or digit turned
// into an underscore, so two names must still differ after that change.
struct FitCase {
    const char *name;
    // Builds the window's content; the window itself is 300 x 200.
    std::function<void(QWidget &window)> build;
    // True when at least one report is expected; how many there are and which widget they name is
    // not compared.
    bool cut;
};

// Places a child by hand, so that no layout grows it to its text.
template <class W, class... Args>
W *Place(QWidget &window, QRect at, Args &&...args)
{
    // The window goes last as the parent, so the arguments given must suit a constructor of W that
    // ends in its parent. The window then owns the widget and deletes it.
    auto *widget = new W(std::forward<Args>(args)..., &window);
    // The rectangle is in the window's coordinates and may reach past its 300 x 200, which is how
    // the cases at the window's edge are made.
    widget->setGeometry(at);
    return widget;
}

// Paints a text of its own that needs 90 pixels of height at any width.
class SelfPaintedText : public QWidget {
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    // The width is ignored, so the two cases that use this class stand on either side of one
    // limit: 60 pixels of height fall 30 short, 90 are just enough.
    int heightForWidth(int) const override { return 90; }
};

QTableView *TableWithHeaders(QWidget &window, QRect at, const QStringList &headers)
{
    // A view does not take ownership of its model, so the model is made a child of the window. It
    // has two rows without items and one column for each header; cases that need a cell add it
    // afterwards.
    auto *model = new QStandardItemModel(2, int(headers.size()), &window);
    model->setHorizontalHeaderLabels(headers);
    auto *view = Place<QTableView>(window, at);
    view->setModel(model);
    return view;
}

const FitCase kCases[] = {
    {"label wider than its room",
     [](QWidget &w) {
         Place<QLabel>(w, {0, 0, 60, 20}, kLong);
     },
     true},
    {"label with room",
     [](QWidget &w) {
         Place<QLabel>(w, {0, 0, 300, 20}, QStringLiteral("Depth"));
     },
     false},
    {"label cut by the window edge",
     [](QWidget &w) {
         // The label spans 250 to 550 while the window ends at 300, so 50 pixels of it show. Its
         // own width is no measure of what can be read.
         Place<QLabel>(w, {250, 0, 300, 20}, kLong);
     },
     true},
    {"label with a line below its height",
     [](QWidget &w) {
         Place<QLabel>(w, {0, 0, 300, 16}, QStringLiteral("one\ntwo\nthree"));
     },
     true},
    {"wrapping label with room for its lines",
     [](QWidget &w) {
         Place<QLabel>(w, {0, 0, 120, 120}, kLong)->setWordWrap(true);
     },
     false},
    {"wrapping label short of its last line",
     [](QWidget &w) {
         // At 120 pixels of width the text breaks into several lines, of which 18 pixels of height
         // cannot hold all; the case before gives the same width with enough height.
         Place<QLabel>(w, {0, 0, 120, 18}, kLong)->setWordWrap(true);
     },
     true},
    {"label elided by the program",
     [](QWidget &w) {
         auto *label = Place<QLabel>(w, {0, 0, 80, 20});
         // Shortened to 70 pixels and shown in 80, the text has room as it stands. A report is
         // expected all the same, because the middle of the caption is already lost.
         label->setText(label->fontMetrics().elidedText(kLong, Qt::ElideMiddle, 70));
     },
     true},
    {"push button shorter than its caption",
     [](QWidget &w) {
         Place<QPushButton>(w, {0, 0, 50, 24}, kLong);
     },
     true},
    {"push button caption with a mnemonic",
     [](QWidget &w) {
         // The ampersand marks the shortcut letter and is not drawn as a character, so the caption
         // to be measured is "Help".
         Place<QPushButton>(w, {0, 0, 90, 24}, QStringLiteral("&Help"));
     },
     false},
    {"check box shorter than its caption",
     [](QWidget &w) {
         Place<QCheckBox>(w, {0, 0, 90, 24}, kLong);
     },
     true},
    {"tool button showing text",
     [](QWidget &w) {
         auto *button = Place<QToolButton>(w, {0, 0, 40, 24});
         button->setText(QStringLiteral("Edit Keywords"));
         button->setToolButtonStyle(Qt::ToolButtonTextOnly);
     },
     true},
    {"tool button showing its icon only",
     [](QWidget &w) {
         auto *button = Place<QToolButton>(w, {0, 0, 24, 24});
         button->setText(QStringLiteral("Edit Keywords"));
         // The text is still set but not drawn in this style, so a button 24 pixels wide is no
         // fault; the case before differs in drawing it.
         button->setToolButtonStyle(Qt::ToolButtonIconOnly);
     },
     false},
    {"group box title wider than the box",
     [](QWidget &w) {
         Place<QGroupBox>(w, {0, 0, 80, 60}, kLong);
     },
     true},
    {"group box with room for its title",
     [](QWidget &w) {
         Place<QGroupBox>(w, {0, 0, 300, 60}, QStringLiteral("Curves"));
     },
     false},
    {"header section narrower than its caption",
     [](QWidget &w) {
         TableWithHeaders(w, {0, 0, 300, 120}, {QStringLiteral("Min/Max value"), QStringLiteral("Unit")})
             ->setColumnWidth(0, 30);
     },
     true},
    {"header sections that fit",
     [](QWidget &w) {
         TableWithHeaders(w, {0, 0, 300, 120}, {QStringLiteral("Min"), QStringLiteral("Max")});
     },
     false},
    {"header section off the window's edge",
     [](QWidget &w) {
         // Columns of 250 and 150 pixels fit the 500 pixel view, but the second runs from 250 to
         // at least 400 while the window ends at 300. The cut comes from the window, not from the
         // section.
         QTableView *view = TableWithHeaders(w, {0, 0, 500, 120}, {QStringLiteral("Curve"), QStringLiteral("Section")});
         view->setColumnWidth(0, 250);
         view->setColumnWidth(1, 150);
     },
     true},
    {"tab text cut by the window edge",
     [](QWidget &w) {
         // The tab widget is 700 pixels wide and the window 300, so tabs further right lie outside
         // the window although their own bar has room for them.
         auto *tabs = Place<QTabWidget>(w, {0, 0, 700, 100});
         for (const char *name : {"Lithology", "Samples", "Intervals", "Comments", "Groundwater"})
             tabs->addTab(new QWidget, QString::fromLatin1(name));
     },
     true},
    {"self-painted text lower than it needs",
     [](QWidget &w) {
         Place<SelfPaintedText>(w, {0, 0, 300, 60});
     },
     true},
    {"self-painted text with its height",
     [](QWidget &w) {
         Place<SelfPaintedText>(w, {0, 0, 300, 90});
     },
     false},
    {"grid cell wider than its column",
     [](QWidget &w) {
         QTableView *view = TableWithHeaders(w, {0, 0, 300, 120}, {QStringLiteral("File"), QStringLiteral("Top")});
         // The cast holds because TableWithHeaders gives the view a QStandardItemModel and nothing
         // else.
         auto *model = static_cast<QStandardItemModel *>(view->model());
         model->setItem(0, 0, new QStandardItem(QStringLiteral("Geotechnical1.LDFX8")));
         view->setColumnWidth(0, 60);
     },
     true},
    {"grid cells with room",
     [](QWidget &w) {
         QTableView *view = TableWithHeaders(w, {0, 0, 300, 120}, {QStringLiteral("File"), QStringLiteral("Top")});
         auto *model = static_cast<QStandardItemModel *>(view->model());
         model->setItem(0, 0, new QStandardItem(QStringLiteral("GB-12")));
         view->setColumnWidth(0, 120);
     },
     false},
    {"grid cell in a column scrolled to",
     [](QWidget &w) {
         QTableView *view = TableWithHeaders(w, {0, 0, 300, 120}, {QStringLiteral("File"), QStringLiteral("Top")});
         auto *model = static_cast<QStandardItemModel *>(view->model());
         model->setItem(0, 1, new QStandardItem(QStringLiteral("Geotechnical1.LDFX8")));
         // The second column starts beyond 250 and is 200 wide, so it runs out of the 300 pixel
         // view. The user can scroll to it and the column holds the whole text, so no report is
         // wanted.
         view->setColumnWidth(0, 250);
         view->setColumnWidth(1, 200);
     },
     false},
    {"list entry wider than the list",
     [](QWidget &w) {
         auto *model = new QStringListModel({kLong}, &w);
         auto *view = Place<QListView>(w, {0, 0, 90, 100});
         view->setModel(model);
         // Without the scroll bar the user has no bar to bring the rest of the entry into a list
         // 90 pixels wide.
         view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
     },
     true},
    {"combo box narrower than its choice",
     [](QWidget &w) {
         Place<QComboBox>(w, {0, 0, 90, 24})->addItem(kLong);
     },
     true},
    {"combo box with room for its choice",
     [](QWidget &w) {
         Place<QComboBox>(w, {0, 0, 200, 24})->addItem(QStringLiteral("Feet"));
     },
     false},
    {"line edit scrolled so that its start is hidden",
     [](QWidget &w) {
         // A line edit made with a text has its cursor at the end, so a path too long for the
         // field scrolls and loses its start.
         Place<QLineEdit>(w, {0, 0, 120, 24}, QStringLiteral("/home/user/Quendal8/Samples/Patterns.qdpat8"));
     },
     true},
    {"line edit showing the start of a long text",
     [](QWidget &w) {
         auto *edit = Place<QLineEdit>(w, {0, 0, 120, 24}, QStringLiteral("/home/user/Quendal8/Samples/x.qdpat8"));
         // Back at position 0 the field shows the start of the path. The end is still out of
         // sight, which is accepted in a field that can be edited.
         edit->setCursorPosition(0);
     },
     false},
    {"line edit with room",
     [](QWidget &w) {
         Place<QLineEdit>(w, {0, 0, 200, 24}, QStringLiteral("GB-12"));
     },
     false},
    {"empty line edit narrower than its example",
     [](QWidget &w) {
         Place<QLineEdit>(w, {0, 0, 70, 24})->setPlaceholderText(QStringLiteral("http=http://proxy:8080"));
     },
     true},
    {"empty line edit with room for its example",
     [](QWidget &w) {
         Place<QLineEdit>(w, {0, 0, 280, 24})->setPlaceholderText(QStringLiteral("http=http://proxy:8080"));
     },
     false},
    {"number field narrower than its value and unit",
     [](QWidget &w) {
         auto *spin = Place<QDoubleSpinBox>(w, {0, 0, 60, 24});
         // The range must be set before the value: a fresh QDoubleSpinBox ends at 99.99 and would
         // cut 123456.25 down to that, which would no longer test the long number.
         spin->setRange(0, 1e6);
         spin->setValue(123456.25);
         spin->setSuffix(QStringLiteral(" cm"));
     },
     true},
    {"number field with room for its value and unit",
     [](QWidget &w) {
         auto *spin = Place<QDoubleSpinBox>(w, {0, 0, 200, 24});
         spin->setValue(12.25);
         spin->setSuffix(QStringLiteral(" cm"));
     },
     false},
    {"tabs with room",
     [](QWidget &w) {
         auto *tabs = Place<QTabWidget>(w, {0, 0, 300, 100});
         tabs->addTab(new QWidget, QStringLiteral("Lithology"));
         tabs->addTab(new QWidget, QStringLiteral("Samples"));
     },
     false},
};

class FitCheck : public testing::TestWithParam<FitCase> {};

TEST_P(FitCheck, ReportsOnlyCutTexts)
{
    TestHome home;
    QWidget window;
    window.resize(300, 200);
    GetParam().build(window);
    window.show();
    // Showing a window posts events that lay out and size its children; they must run before the
    // check measures anything.
    QApplication::processEvents();
    const std::vector<UnfitText> reports = FindUnfitTexts(window);
    QStringList lines;
    for (const UnfitText &unfit : reports)
        lines << DescribeUnfitText(QStringLiteral("window"), unfit);
    EXPECT_EQ(!reports.empty(), GetParam().cut) << lines.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, FitCheck, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "header section off the
    // window's edge" becomes "header_section_off_the_window_s_edge". The cast keeps std::isalnum
    // from being given a negative value, for which it is undefined.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(FitCheckTitle, AWindowTitleWiderThanTheWindowIsReported)
{
    TestHome home;
    // The same title is tried at 120 pixels, where it must be reported, and at 700, where it must
    // not. The window has no children, so a report can come only from the title.
    for (const auto &[width, cut] : {std::pair{120, true}, std::pair{700, false}}) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Interval Symbol Properties"));
        window.resize(width, 100);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(!FindUnfitTexts(window).empty(), cut) << width;
    }
}

}  // namespace
