#include "designer/EntListSort.h"

#include <algorithm>

namespace {

constexpr int kFirstNumberColumn = 3;  // Left, Top, Right, Bottom are numbers

bool ValidColumn(int column)
{
    return column >= 0 && column < kEntListColumns;
}

// A column's text: the caption for column 0, else the sub-item before it.
QString CellText(const TldEntRow &row, int column)
{
    return column == 0 ? row.Caption : row.SubItems.value(column - 1);
}

// A place text as a number in the user's format; a text that is no number counts as -1.
double CellNumber(const TldEntRow &row, int column, const TFormatSettings &fmt)
{
    double value = 0;
    return TryStrToFloat(CellText(row, column).trimmed(), value, fmt) ? value : -1.0;
}

int Sign(double d)
{
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

}  // namespace

std::vector<int> TEntListSort::ColumnClicked(int column)
{
    if (!ValidColumn(column))
        return {};
    SortColumn = column;
    // The first click sorts ascending, each further one turns the direction.
    Tags[size_t(column)] = Tags[size_t(column)] == 0 ? 1 : 0;
    std::vector<int> changed{column};
    for (int other = 0; other < kEntListColumns; ++other) {
        if (other != column && Tags[size_t(other)] != -1) {
            Tags[size_t(other)] = -1;
            changed.push_back(other);
        }
    }
    return changed;
}

TSortArrow TEntListSort::ArrowOf(int column) const
{
    if (!ValidColumn(column))
        return TSortArrow::None;
    switch (Tags[size_t(column)]) {
    case 0:
        return TSortArrow::Down;
    case 1:
        return TSortArrow::Up;
    default:
        return TSortArrow::None;
    }
}

int CompareEntRows(const TldEntRow &a, const TldEntRow &b, const TEntListSort &sort, const TFormatSettings &fmt)
{
    const int column = ValidColumn(sort.SortColumn) ? sort.SortColumn : 0;
    int result = column < kFirstNumberColumn ? Sign(CompareText(CellText(a, column), CellText(b, column)))
                                             : Sign(CellNumber(a, column, fmt) - CellNumber(b, column, fmt));
    if (sort.Tags[size_t(column)] == 1)
        result = -result;
    // Equal rows stand in name order, whatever the direction.
    if (result == 0 && column != 0)
        result = Sign(CompareText(a.Caption, b.Caption));
    return result;
}

void SortEntList(TldEntList &list, const TEntListSort &sort, const TFormatSettings &fmt)
{
    if (list.Rows.size() < 2)
        return;
    const TldBase *selected =
        list.Selected >= 0 && list.Selected < int(list.Rows.size()) ? list.Rows[size_t(list.Selected)].Data : nullptr;
    std::stable_sort(list.Rows.begin(), list.Rows.end(),
                     [&](const TldEntRow &a, const TldEntRow &b) { return CompareEntRows(a, b, sort, fmt) < 0; });
    if (selected)
        list.Selected = list.Find(selected);
}
