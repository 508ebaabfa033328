#pragma once
// One change of a grid page's content, as the grid itself reports it: which
// cells took which text, which rows or columns came or went (with what they
// held), how rows were reordered. Each record holds only what changed, and
// enough to make the change again or take it back on the grid it came from.
//
// Widths, heights, the selection and the Modified flag are not content: a
// record carries them only where a removed row or column takes them along.

#include "data/BaseGridDefs.h"

#include <QString>

#include <map>
#include <variant>
#include <vector>

class TStringGrid;

struct TCellChange {
    int Col = 0;
    int Row = 0;
    QString Before;
    QString After;
};

// Cells took new texts (in this order; a cell may appear more than once).
struct TCellsEdited {
    std::vector<TCellChange> Cells;
};

// Count empty rows came before row Before.
struct TRowsInserted {
    int Before = 0;
    int Count = 0;
};

// Rows from First went; Cells holds, column by column, the texts they held.
struct TRowsRemoved {
    int First = 0;
    int Count = 0;
    std::vector<std::vector<QString>> Cells;
    std::map<int, int> Heights;  // their own heights, by row
};

// Empty columns came before column Before, of these kinds.
struct TColumnsInserted {
    int Before = 0;
    std::vector<TColType> Kinds;
};

// Columns from First went, with their texts, kinds and widths.
struct TColumnsRemoved {
    int First = 0;
    std::vector<std::vector<QString>> Cells;
    std::vector<TColType> Kinds;
    std::vector<int> Widths;
};

// A column's kind changed (its cells are edited and shown by their kind).
struct TColumnKindSet {
    int Col = 0;
    TColType Before = ctString;
    TColType After = ctString;
};

// Row First + i took the old row Order[i]; columns before FirstCol stayed.
struct TRowsPermuted {
    int First = 0;
    std::vector<int> Order;
    int FirstCol = 0;
};

using TGridEdit = std::variant<TCellsEdited, TRowsInserted, TRowsRemoved, TColumnsInserted, TColumnsRemoved,
                               TColumnKindSet, TRowsPermuted>;

// Empty rows or columns just added after the last ones of the grid: they
// move no cell that another record names, so taking other records back or
// making them again never needs them (a user moving past the last row adds one).
bool AddsAtTheEnd(const TGridEdit &edit, const TStringGrid &grid);

// Makes the change again (Redo) or takes it back (Undo) on the grid it came
// from. The grid tells its view as for any change, and its recorder hears nothing.
enum class TReplay { Redo, Undo };
void ReplayGridEdit(TStringGrid &grid, const TGridEdit &edit, TReplay direction);

// Whoever keeps a grid's changes (the data editor's undo history).
class TGridRecorder {
public:
    virtual ~TGridRecorder();
    // Whether the grid's changes are wanted now (the grid builds no record otherwise).
    virtual bool Wants(const TStringGrid &grid) const = 0;
    // A change that has just been made.
    virtual void Recorded(TStringGrid &grid, TGridEdit edit) = 0;
    // A user's action on the grid begins or ends (they nest).
    virtual void BeginStep() = 0;
    virtual void EndStep() = 0;
    // The grid is going away.
    virtual void Detached(TStringGrid &grid) = 0;
};

// One action of the user, for as long as it lives: every change it makes is
// one step of the recorder's history (steps nest into the outer one). A grid
// without a recorder keeps no history: nothing happens.
class TGridUserStep {
public:
    explicit TGridUserStep(TGridRecorder *recorder) : m_recorder(recorder)
    {
        if (m_recorder)
            m_recorder->BeginStep();
    }
    ~TGridUserStep()
    {
        if (m_recorder)
            m_recorder->EndStep();
    }
    TGridUserStep(const TGridUserStep &) = delete;
    TGridUserStep &operator=(const TGridUserStep &) = delete;

private:
    TGridRecorder *m_recorder;
};
