#pragma once
// The undo history of one data editor page. Every change a user's action
// makes to the page's grids (typing, paste, cut, delete, fill, column math,
// filters, smoothing, resampling, sorting, rows inserted or deleted), and
// every edit of a "BH Info" field, is one step that Undo takes back and Redo
// makes again, many steps deep. A step
// holds the grids' own records of what changed (the changed cells, the rows
// that went), never copies of whole grids.
//
// The history also knows the state the page was last loaded or saved in, so
// that undoing back to it leaves the page unmodified.
//
// Changes it cannot take back (pages added, removed or rebuilt, a file read
// into the page) forget the steps; a change of a grid made outside any user
// action does the same, so a step never replays onto cells that moved under it.
//
// Main thread only.

#include "editor/GridEdit.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QUndoStack;

class TGridHistory : public TGridRecorder {
public:
    // Steps kept: the oldest go beyond this.
    static constexpr int kUndoLevels = 100;

    TGridHistory();
    ~TGridHistory() override;
    TGridHistory(const TGridHistory &) = delete;
    TGridHistory &operator=(const TGridHistory &) = delete;

    // A grid of the page: its changes are recorded from now on (until it or
    // the history goes). The pages changed, so the history is forgotten.
    void Attach(TStringGrid &grid);

    // The steps go and the saved state can no longer be reached by undoing.
    void Forget();
    // While it lives, changes are the caller's rebuilding of pages: they are
    // not recorded, and the history is forgotten once.
    class TRebuild {
    public:
        explicit TRebuild(TGridHistory &history);
        ~TRebuild();
        TRebuild(const TRebuild &) = delete;
        TRebuild &operator=(const TRebuild &) = delete;

    private:
        TGridHistory &m_history;
    };

    bool CanUndo() const;
    bool CanRedo() const;
    // Nothing while a step is being recorded.
    void Undo();
    void Redo();

    // A change the page made outside its grids (a field of "BH Info"), as
    // one step: Undo calls undo, Redo calls redo. A change of the same field
    // (key) right after the last one, as typing makes digit by digit, joins
    // its step.
    void RecordChange(int key, std::function<void()> undo, std::function<void()> redo);

    // The page now holds what was loaded or saved.
    void SetClean();
    // A change the history does not hold: the saved state is out of reach.
    void LoseClean();
    bool IsClean() const;
    // A step is being recorded or replayed (the grids' changes are the history's own).
    bool Busy() const { return m_stepDepth > 0 || m_replaying; }

    // The steps, the position among them or the clean state changed.
    std::function<void()> OnChanged;
    // A user's action was recorded as a step.
    std::function<void()> OnStep;
    // An undo or redo changed this grid.
    std::function<void(TStringGrid &)> OnReplayed;
    // An undo or redo changed what the page holds outside its grids.
    std::function<void()> OnChangeReplayed;

    // ---- TGridRecorder ----------------------------------------------------------
    bool Wants(const TStringGrid &grid) const override;
    void Recorded(TStringGrid &grid, TGridEdit edit) override;
    void BeginStep() override;
    void EndStep() override;
    void Detached(TStringGrid &grid) override;

private:
    void Replay(bool undo);
    void Notify();

    std::vector<TStringGrid *> m_grids;  // attached, not owned
    std::unique_ptr<QUndoStack> m_stack;
    std::vector<std::pair<TStringGrid *, TGridEdit>> m_step;  // the step being recorded
    int m_stepDepth = 0;
    bool m_stepBroken = false;  // forgotten meanwhile: the step is dropped
    bool m_replaying = false;
    int m_rebuildDepth = 0;
};
