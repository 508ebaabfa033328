#pragma once
// Drawing and in-place editing of a typed grid's cells, by column kind: text,
// colour swatches, line samples, pattern swatches, symbols, check boxes and
// formatted text (whose rows grow to fit). Even data rows get the grid's
// tint. The in-place editor is a line edit; kinds with a dialog (date to
// vector symbol) show an ellipsis button in it that opens the dialog.

#include "data/BaseGridDefs.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <memory>

class TStringGrid;
class TSymbolList;

class TBaseGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TBaseGridDelegate(const TStringGrid &grid, QObject *parent = nullptr);
    ~TBaseGridDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Whether the kind's editor has the ellipsis button (date to vector symbol).
    static bool HasEditButton(TColType kind);

    // The last in-place editor made, while it exists.
    QLineEdit *LastEditor() const { return m_editor; }

    // Called when the ellipsis button of the in-place editor is pressed.
    std::function<void()> OnEditButtonClick;

signals:
    // A formatted-text cell needs its row this tall; rows never shrink by it.
    void RowHeightWanted(int row, int height) const;

private:
    struct TCellPaint;
    using TCellPainter = void (TBaseGridDelegate::*)(const TCellPaint &) const;
    static const std::array<TCellPainter, 13> &Painters();

    void PaintText(const TCellPaint &cell) const;
    void PaintColor(const TCellPaint &cell) const;
    void PaintLine(const TCellPaint &cell) const;
    void PaintPattern(const TCellPaint &cell) const;
    void PaintSymbol(const TCellPaint &cell) const;
    void PaintBoolean(const TCellPaint &cell) const;
    void PaintFormatted(const TCellPaint &cell) const;
    bool RowIsBlank(int row) const;
    void PaintFixed(QPainter &painter, const QStyleOptionViewItem &option, const QString &text) const;

    // The library of the settings' symbol file, loaded again when the setting changes.
    const TSymbolList *SymbolLibrary() const;

    const TStringGrid &m_grid;
    mutable std::unique_ptr<TSymbolList> m_symbols;
    mutable QString m_symbolFile;
    mutable QPointer<QLineEdit> m_editor;
};

// The check box pictures of boolean cells: a box, ticked or not, in its
// highlighted form for a selected cell, as large as fits centred in the rect.
void DrawCheckBoxPicture(QPainter &painter, const QRect &cell, bool checked, bool highlighted);
