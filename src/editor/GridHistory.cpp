#include "editor/GridHistory.h"

#include "editor/StringGrid.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace {

using TEdits = std::vector<std::pair<TStringGrid *, TGridEdit>>;

// One user action: its records in the order they were made.
class TGridStep : public QUndoCommand {
public:
    explicit TGridStep(TEdits edits) : m_edits(std::move(edits)) {}

    // Pushing a step is no change: the action has already made it.
    void redo() override
    {
        if (m_made) {
            m_made = false;
            return;
        }
        for (auto &[grid, edit] : m_edits)
            ReplayGridEdit(*grid, edit, TReplay::Redo);
    }
    void undo() override
    {
        for (auto it = m_edits.rbegin(); it != m_edits.rend(); ++it)
            ReplayGridEdit(*it->first, it->second, TReplay::Undo);
    }
    // The grid the user should see after the step was replayed.
    TStringGrid &Grid() const { return *m_edits.front().first; }

private:
    TEdits m_edits;
    bool m_made = true;
};

// One change of a value the page holds outside its grids.
class TChangeStep : public QUndoCommand {
public:
    TChangeStep(int key, std::function<void()> undo, std::function<void()> redo)
        : m_key(key), m_undo(std::move(undo)), m_redo(std::move(redo))
    {
    }

    // Pushing a step is no change: the page has already made it.
    void redo() override
    {
        if (m_made) {
            m_made = false;
            return;
        }
        m_redo();
    }
    void undo() override { m_undo(); }
    // QUndoStack merges only commands of one id; every key is one id.
    int id() const override { return kChangeIds + m_key; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = dynamic_cast<const TChangeStep *>(other);
        if (!next || next->m_key != m_key)
            return false;
        m_redo = next->m_redo;
        return true;
    }

private:
    static constexpr int kChangeIds = 1000;
    int m_key;
    std::function<void()> m_undo, m_redo;
    bool m_made = true;
};

}  // namespace

TGridHistory::TGridHistory() : m_stack(std::make_unique<QUndoStack>())
{
    m_stack->setUndoLimit(kUndoLevels);
}

TGridHistory::~TGridHistory()
{
    for (TStringGrid *grid : m_grids)
        grid->SetRecorder(nullptr);
}

void TGridHistory::Notify()
{
    if (OnChanged)
        OnChanged();
}

void TGridHistory::Attach(TStringGrid &grid)
{
    if (grid.Recorder() != this) {
        grid.SetRecorder(this);
        m_grids.push_back(&grid);
    }
    Forget();
}

void TGridHistory::Forget()
{
    if (m_stepDepth > 0) {
        m_stepBroken = true;
        m_step.clear();
    }
    m_stack->clear();
    m_stack->resetClean();
    Notify();
}

TGridHistory::TRebuild::TRebuild(TGridHistory &history) : m_history(history)
{
    ++m_history.m_rebuildDepth;
    m_history.Forget();
}

TGridHistory::TRebuild::~TRebuild()
{
    --m_history.m_rebuildDepth;
}

bool TGridHistory::CanUndo() const
{
    return m_stack->canUndo();
}

bool TGridHistory::CanRedo() const
{
    return m_stack->canRedo();
}

void TGridHistory::Undo()
{
    if (m_stepDepth == 0 && CanUndo())
        Replay(true);
}

void TGridHistory::Redo()
{
    if (m_stepDepth == 0 && CanRedo())
        Replay(false);
}

void TGridHistory::RecordChange(int key, std::function<void()> undo, std::function<void()> redo)
{
    if (m_replaying)
        return;
    m_stack->push(new TChangeStep(key, std::move(undo), std::move(redo)));
    Notify();
}

void TGridHistory::Replay(bool undo)
{
    const int index = undo ? m_stack->index() - 1 : m_stack->index();
    const auto *gridStep = dynamic_cast<const TGridStep *>(m_stack->command(index));
    TStringGrid *grid = gridStep ? &gridStep->Grid() : nullptr;
    m_replaying = true;
    try {
        if (undo)
            m_stack->undo();
        else
            m_stack->redo();
    } catch (...) {
        // A record that no longer fits its grid: nothing of the history can be trusted.
        m_replaying = false;
        Forget();
        throw;
    }
    // Still replaying: what the page does about the change is part of it.
    if (grid && OnReplayed)
        OnReplayed(*grid);
    else if (!grid && OnChangeReplayed)
        OnChangeReplayed();
    m_replaying = false;
    Notify();
}

void TGridHistory::SetClean()
{
    m_stack->setClean();
    Notify();
}

void TGridHistory::LoseClean()
{
    if (m_stack->cleanIndex() < 0)
        return;
    m_stack->resetClean();
    Notify();
}

bool TGridHistory::IsClean() const
{
    return m_stack->isClean();
}

bool TGridHistory::Wants(const TStringGrid &) const
{
    if (m_replaying || m_rebuildDepth > 0)
        return false;
    if (m_stepDepth > 0)
        return !m_stepBroken;
    // Outside an action a change only matters while there is something it could spoil.
    return m_stack->count() > 0 || m_stack->cleanIndex() >= 0;
}

void TGridHistory::Recorded(TStringGrid &grid, TGridEdit edit)
{
    if (m_stepDepth == 0) {
        if (!AddsAtTheEnd(edit, grid))
            Forget();
        return;
    }
    if (m_stepBroken)
        return;
    // A fill sets cell after cell: one record holds them all.
    if (!m_step.empty() && m_step.back().first == &grid) {
        auto *last = std::get_if<TCellsEdited>(&m_step.back().second);
        auto *cells = std::get_if<TCellsEdited>(&edit);
        if (last && cells) {
            last->Cells.insert(last->Cells.end(), std::make_move_iterator(cells->Cells.begin()),
                               std::make_move_iterator(cells->Cells.end()));
            return;
        }
    }
    m_step.emplace_back(&grid, std::move(edit));
}

void TGridHistory::BeginStep()
{
    if (m_stepDepth++ == 0) {
        m_step.clear();
        m_stepBroken = false;
    }
}

void TGridHistory::EndStep()
{
    if (m_stepDepth == 0 || --m_stepDepth > 0)
        return;
    const bool keep = !m_stepBroken && !m_step.empty();
    m_stepBroken = false;
    if (!keep) {
        m_step.clear();
        return;
    }
    m_stack->push(new TGridStep(std::exchange(m_step, {})));
    if (OnStep)
        OnStep();
    Notify();
}

void TGridHistory::Detached(TStringGrid &grid)
{
    grid.SetRecorder(nullptr);
    std::erase(m_grids, &grid);
    Forget();
}
