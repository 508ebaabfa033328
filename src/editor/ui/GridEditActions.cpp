/*
 * Makes the editing commands act on whatever has the focus: a text edit, a grid or, for Undo and
 * Redo, the page's history. HandlesTarget decides whether an action applies, UpdateTarget whether
 * it is enabled, and ExecuteTarget does the work; each asks ServesHistory first, so the three must
 * agree on it. The state is refreshed when the focus moves, when a history is set and, for Paste,
 * when the clipboard changes. After other changes, such as a new selection, UpdateFromFocus has to
 * be called.
 */
#include "editor/ui/GridEditActions.h"

#include "editor/BaseGridActns.h"
#include "editor/GridHistory.h"
#include "editor/ui/BaseGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <array>

namespace {

// Hint holds two texts parted by a bar: the tool tip before it and the status bar text after it.
struct TActionText {
    const char *Caption;
    QKeySequence Shortcut;
    const char *Hint;
};

const TActionText &TextOf(TGridEditKind kind)
{
    // The kind's number is the index, so the rows must stand in the order in which TGridEditKind
    // declares its values; a new kind needs a row and a larger array.
    static const std::array<TActionText, 7> texts = {{
        {"Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), "Cut|Cuts the selection and puts it on the Clipboard"},
        {"&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copy|Copies the selection and puts it on the Clipboard"},
        {"&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "Paste|Inserts Clipboard contents"},
        {"Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), "Select All|Selects the entire document"},
        {"&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "Undo|Reverts the last action"},
        {"&Delete", QKeySequence(Qt::Key_Delete), "Delete|Erases the selection"},
        {"&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "Redo|Makes the last reverted action again"},
    }};
    return texts[size_t(kind)];
}

bool IsTextEdit(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
           qobject_cast<QPlainTextEdit *>(widget);
}

// The search starts at the parent, so a view does not count as inside itself. A cell editor is
// found because it is a descendant of its view. The widget must not be null.
bool InsideItemView(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

bool ClipboardHasText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

// The operations of a text edit, whichever kind it is.
struct TTextEditOps {
    // Not owned. With null or a widget of another type the questions below answer as for an empty,
    // read-only edit without selection or changes, and Run does nothing.
    QWidget *Widget = nullptr;
    bool HasSelection() const
    {
        if (auto *line = qobject_cast<QLineEdit *>(Widget))
            return line->hasSelectedText();
        if (auto *text = qobject_cast<QTextEdit *>(Widget))
            return text->textCursor().hasSelection();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(Widget))
            return plain->textCursor().hasSelection();
        return false;
    }
    bool ReadOnly() const
    {
        if (auto *line = qobject_cast<QLineEdit *>(Widget))
            return line->isReadOnly();
        if (auto *text = qobject_cast<QTextEdit *>(Widget))
            return text->isReadOnly();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(Widget))
            return plain->isReadOnly();
        return true;
    }
    bool Empty() const
    {
        if (auto *line = qobject_cast<QLineEdit *>(Widget))
            return line->text().isEmpty();
        if (auto *text = qobject_cast<QTextEdit *>(Widget))
            return text->document()->isEmpty();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(Widget))
            return plain->document()->isEmpty();
        return true;
    }
    // Whether the edit can take back (undo) or make again (redo) its last change.
    bool CanReplay(bool undo) const
    {
        if (auto *line = qobject_cast<QLineEdit *>(Widget))
            return undo ? line->isUndoAvailable() : line->isRedoAvailable();
        const QTextDocument *document = nullptr;
        if (auto *text = qobject_cast<QTextEdit *>(Widget))
            document = text->document();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(Widget))
            document = plain->document();
        return document && (undo ? document->isUndoAvailable() : document->isRedoAvailable());
    }
    // QLineEdit shares no text editing base with the other two, so it has a function of its own.
    // textOp must accept both QTextEdit and QPlainTextEdit, which is why the callers pass a
    // generic lambda.
    template <class LineOp, class TextOp>
    void Run(LineOp lineOp, TextOp textOp) const
    {
        if (auto *line = qobject_cast<QLineEdit *>(Widget))
            lineOp(*line);
        else if (auto *text = qobject_cast<QTextEdit *>(Widget))
            textOp(*text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(Widget))
            textOp(*plain);
    }
};

// Deleting in a text edit: without a selection, the character after the caret.
template <class Edit>
void DeleteInTextEdit(Edit &edit)
{
    // textCursor gives a copy, so the moved cursor has to be set back. At the end of the text
    // there is no next character, the selection stays empty and nothing is removed. A cursor edits
    // the document even when the edit is read-only, so Delete depends on UpdateTarget having
    // disabled it there.
    QTextCursor cursor = edit.textCursor();
    if (!cursor.hasSelection())
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    edit.setTextCursor(cursor);
}

}  // namespace

TGridEditAction::TGridEditAction(TGridEditKind kind, QObject *parent) : QAction(parent), m_kind(kind)
{
    const TActionText &text = TextOf(kind);
    setText(QString::fromLatin1(text.Caption));
    setShortcut(text.Shortcut);
    // The keys work inside the widget the action is added to (and its children).
    setShortcutContext(Qt::WidgetWithChildrenShortcut);
    const QString hint = QString::fromLatin1(text.Hint);
    setToolTip(hint.section(u'|', 0, 0));
    setStatusTip(hint.section(u'|', 1));
    // The target is looked up when the action fires, not when it was last enabled.
    connect(this, &QAction::triggered, this, [this] { ExecuteTarget(QApplication::focusWidget()); });
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateFromFocus(); });
    // Paste alone depends on the clipboard, so the other kinds do not listen to it.
    if (kind == TGridEditKind::Paste)
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateFromFocus(); });
}

// Undo and Redo start to serve the history at once; null takes it away and leaves them to text
// edits.
void TGridEditAction::SetHistory(TGridHistory *history)
{
    m_history = history;
    UpdateFromFocus();
}

bool TGridEditAction::ServesHistory(QWidget *target) const
{
    const bool undoKind = m_kind == TGridEditKind::Undo || m_kind == TGridEditKind::Redo;
    // An action bound to m_control never serves the history.
    if (!undoKind || !m_history || m_control)
        return false;
    if (!(target && target->hasFocus() && IsTextEdit(target)))
        return true;
    // A field of the page (not a grid's cell editor) with nothing of its own
    // to take back leaves Undo and Redo to the page, whose history holds
    // the field's edits.
    return !InsideItemView(target) && !TTextEditOps{target}.CanReplay(m_kind == TGridEditKind::Undo);
}

bool TGridEditAction::HandlesTarget(QWidget *target) const
{
    // The history needs no focused widget, so this comes before the tests on the target.
    if (ServesHistory(target))
        return true;
    if (!target || !target->hasFocus())
        return false;
    if (m_control)
        return target == m_control;
    return IsTextEdit(target) || qobject_cast<QAbstractItemView *>(target);
}

void TGridEditAction::UpdateTarget(QWidget *target)
{
    if (ServesHistory(target)) {
        setEnabled(m_kind == TGridEditKind::Undo ? m_history->CanUndo() : m_history->CanRedo());
        return;
    }
    // For a grid the answers are simple: Cut, Copy, Select All and Delete are enabled, Paste needs
    // text on the clipboard, and Undo and Redo are off, since a grid's changes are taken back
    // through the history above.
    const bool textEdit = IsTextEdit(target);
    const TTextEditOps edit{target};
    bool enabled = true;
    switch (m_kind) {
    case TGridEditKind::Cut:
        enabled = !textEdit || (edit.HasSelection() && !edit.ReadOnly());
        break;
    case TGridEditKind::Copy:
        enabled = !textEdit || edit.HasSelection();
        break;
    case TGridEditKind::Paste:
        enabled = ClipboardHasText();
        break;
    case TGridEditKind::SelectAll:
        enabled = !textEdit || !edit.Empty();
        break;
    case TGridEditKind::Undo:
        enabled = textEdit && edit.CanReplay(true) && !edit.ReadOnly();
        break;
    case TGridEditKind::Redo:
        enabled = textEdit && edit.CanReplay(false) && !edit.ReadOnly();
        break;
    case TGridEditKind::Delete:
        // No selection is needed, because Delete then removes the character after the caret.
        enabled = !textEdit || !edit.ReadOnly();
        break;
    }
    setEnabled(enabled);
}

void TGridEditAction::UpdateFromFocus()
{
    QWidget *target = QApplication::focusWidget();
    if (HandlesTarget(target))
        UpdateTarget(target);
    else
        setEnabled(false);
}

void TGridEditAction::ExecuteTarget(QWidget *target)
{
    // Asked again here because the focus may have moved since the action was enabled.
    if (!HandlesTarget(target))
        return;
    // Must come before the text edit branch: a page field with nothing to take back is a text edit
    // too, but its Undo belongs to the history.
    if (ServesHistory(target)) {
        if (m_kind == TGridEditKind::Undo)
            m_history->Undo();
        else
            m_history->Redo();
        return;
    }
    if (IsTextEdit(target)) {
        const TTextEditOps edit{target};
        switch (m_kind) {
        case TGridEditKind::Cut:
            edit.Run([](QLineEdit &e) { e.cut(); }, [](auto &e) { e.cut(); });
            break;
        case TGridEditKind::Copy:
            edit.Run([](QLineEdit &e) { e.copy(); }, [](auto &e) { e.copy(); });
            break;
        case TGridEditKind::Paste:
            edit.Run([](QLineEdit &e) { e.paste(); }, [](auto &e) { e.paste(); });
            break;
        case TGridEditKind::SelectAll:
            edit.Run([](QLineEdit &e) { e.selectAll(); }, [](auto &e) { e.selectAll(); });
            break;
        case TGridEditKind::Undo:
            edit.Run([](QLineEdit &e) { e.undo(); }, [](auto &e) { e.undo(); });
            break;
        case TGridEditKind::Redo:
            edit.Run([](QLineEdit &e) { e.redo(); }, [](auto &e) { e.redo(); });
            break;
        case TGridEditKind::Delete:
            edit.Run([](QLineEdit &e) { e.del(); }, [](auto &e) { DeleteInTextEdit(e); });
            break;
        }
        return;
    }
    // Other item views get this far as well, but the block operations need the cells of a
    // TBaseGrid.
    auto *grid = qobject_cast<TBaseGrid *>(target);
    if (!grid)
        return;
    TStringGrid &cells = grid->Grid();
    // One action of the user, one step to take back.
    const TGridUserStep step(cells.Recorder());
    switch (m_kind) {
    case TGridEditKind::Cut:
        // Without a text from the block the clipboard keeps what it had; the same holds for Copy.
        if (const std::optional<QString> text = CutBlock(cells))
            QApplication::clipboard()->setText(*text);
        break;
    case TGridEditKind::Copy:
        if (const std::optional<QString> text = CopyBlock(cells))
            QApplication::clipboard()->setText(*text);
        break;
    case TGridEditKind::Paste:
        Paste(cells, QApplication::clipboard()->text(), TPasteRules::EditAction);
        break;
    case TGridEditKind::SelectAll:
        SelectAllCells(cells);
        // The selection is made in the cells first, then the widget is told to show it.
        grid->ShowGridSelection();
        break;
    case TGridEditKind::Undo:
    case TGridEditKind::Redo:
        break;
    case TGridEditKind::Delete:
        DeleteBlock(cells);
        break;
    }
}

// The actions come in the order of the list below, not in that of the enum. The parent owns them
// and the vector holds plain pointers; with a null parent the caller has to delete them.
std::vector<TGridEditAction *> CreateGridEditActions(QObject *parent)
{
    std::vector<TGridEditAction *> actions;
    for (TGridEditKind kind : {TGridEditKind::Undo, TGridEditKind::Redo, TGridEditKind::Cut, TGridEditKind::Copy,
                               TGridEditKind::Paste, TGridEditKind::Delete, TGridEditKind::SelectAll}) {
        auto *action = new TGridEditAction(kind, parent);
        // No focus change has reached the new action yet, so its first state is set by hand.
        action->UpdateFromFocus();
        actions.push_back(action);
    }
    return actions;
}
