/*
 * Builds grid pages filled with sample data and puts them into the state a picture should show.
 * SamplePage makes the common page, and GridScreens then sets the current cell and selection on
 * each copy while it is still hidden. The in-place editor can't be prepared that early, so
 * FinishGridScreen opens it after the caller has shown the widget, and finds the right page by its
 * object name.
 */
#include "editor/ui/GridScreens.h"

#include "editor/ui/BaseGrid.h"

#include <QApplication>

#include <array>

namespace {

// The title goes to row 0 of the grid and the four values to rows 1 to 4; an empty string leaves
// its cell blank.
struct TSampleColumn {
    const char *Title;
    TColType Kind;
    std::array<const char *, 4> Values;
};

// One column per kind, with values a data page could hold.
const TSampleColumn SampleColumns[] = {
    {"Depth", ctNumber, {"0.5", "1.25", "2", "3.75"}},
    {"Name", ctString, {"Sand", "Clay", "Gravel", "Silt"}},
    {"Count", ctInteger, {"3", "12", "7", "0"}},
    {"Flag", ctBoolean, {"1", "0", "1", "0"}},
    {"Sample Date", ctDate, {"4/12/2024", "4/13/2024 2:30:00 PM", "", "5/1/2024"}},
    {"Keyword", ctKeyword, {"SAND", "CLAY", "GRAVEL", "SILT"}},
    {"Description", ctFmtString, {"<b>Fine</b> sand", "Stiff clay<br>with <i>roots</i><br>and shells", "", "Silt"}},
    {"Filename", ctFile, {"core_01.png", "", "core_03.jpg", ""}},
    {"Color", ctColor, {"255", "65280", "", "16711680"}},
    {"Line", ctLine, {"SOLID/2/255/0.00", "DASH/1/0/0.00", "", "DOT/3/16711680/1.20"}},
    {"Pattern", ctPattern, {"1/3.00/16777215/0/1", "5/2.00/16777215/255/1", "", "12/3.00/65535/0/1"}},
    {"Symbol", ctSymbol, {"3/255", "7/0", "", "12/16711680"}},
    {"Vector Symbol", ctVectorSymbol, {"1/0", "", "4/255", "9/65280"}},
};

std::unique_ptr<TBaseGrid> SamplePage()
{
    auto grid = std::make_unique<TBaseGrid>();
    TStringGrid &cells = grid->Grid();
    const int columns = int(std::size(SampleColumns));
    cells.SetColCount(columns);
    // The title row and four values take five rows, so rows 5 to 7 stay empty.
    cells.SetRowCount(8);
    for (int c = 0; c < columns; ++c) {
        const TSampleColumn &column = SampleColumns[c];
        cells.SetCell(c, 0, QString::fromLatin1(column.Title));
        cells.SetColTypes(c, column.Kind);
        for (int r = 0; r < int(column.Values.size()); ++r)
            cells.SetCell(c, r + 1, QString::fromLatin1(column.Values[size_t(r)]));
        // Column 6 is the formatted description, whose text is the longest.
        cells.SetColWidth(c, c == 6 ? 150 : 90);
    }
    // Cleared after the cells are filled, so that the page starts as unmodified.
    cells.SetModified(false);
    grid->resize(1100, 300);
    return grid;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> GridScreens()
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;

    std::unique_ptr<TBaseGrid> selection = SamplePage();
    selection->Grid().SetCurrent({1, 2});
    selection->Grid().SetSelection({1, 2, 3, 3});
    selection->ShowGridSelection();
    screens.emplace_back(QStringLiteral("TypedGridSelection"), std::move(selection));

    std::unique_ptr<TBaseGrid> edit = SamplePage();
    // Column 4 is the date column, and row 3 holds its third value, which is empty, so the editor
    // opens on a blank date.
    edit->Grid().SetCurrent({4, 3});
    edit->ShowGridSelection();
    // FinishGridScreen looks for this name; the two must stay the same.
    edit->setObjectName(QStringLiteral("TypedGridEdit"));
    screens.emplace_back(QStringLiteral("TypedGridEdit"), std::move(edit));
    return screens;
}

void FinishGridScreen(QWidget &widget)
{
    auto *grid = qobject_cast<TBaseGrid *>(&widget);
    if (!grid || widget.objectName() != QStringLiteral("TypedGridEdit"))
        return;
    // The date column's in-place editor, with its ellipsis button.
    grid->SetGridMode(rgmEdit);
    grid->edit(grid->currentIndex());
    // Lets the pending events of the newly opened editor run before the caller goes on.
    QApplication::processEvents();
}
