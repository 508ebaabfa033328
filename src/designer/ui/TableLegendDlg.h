#pragma once
// What the pattern legend and symbol legend dialogs share: the title, the
// position and inner margins, the table layout (columns, spacings, caption
// font), the border, and the grid of legend rows (a swatch column drawn by
// the dialog and a caption column edited in place) with Add, Delete, Move up,
// Move down and Size. A legend dialog supplies its rows: how a swatch draws,
// what a double click on it and Add do.
//
// The dialog edits a working copy of the rows; Apply writes them into the
// item, so closing without an Apply leaves the item as it was.

#include "design/ldLegends.h"
#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TPositionEdits;
class ThxColorButton;

// The legend's fields the shared controls edit.
struct TLegendFields {
    QString &Title;
    TFont &TitleFont;
    TFont &Font;
    bool &Frame;
    TRect &Margins;
    int &Columns;
    int &ColumnMargin;
    int &RowHeight;
    int &RowMargin;
    std::function<void()> AutomaticSize;
};

template <class Row>
TLegendFields LegendFieldsOf(TldTableLegend<Row> &legend)
{
    return {legend.Title,        legend.TitleFont,
            legend.Font,         legend.Frame,
            legend.Margins,      legend.Columns,
            legend.ColumnMargin, legend.RowHeight,
            legend.RowMargin,    [&legend] { legend.AutomaticSize(); }};
}

class TTableLegendDlg : public TPropertyDialog {
    Q_OBJECT
public:
    // Pixels of a grid row and of the swatch column.
    static constexpr int kGridRowHeight = 24;
    static constexpr int kSwatchWidth = 64;

    QLineEdit *TitleEd = nullptr;
    QPushButton *TitleFontBtn = nullptr;
    ThxColorButton *TitleFontColorBtn = nullptr;
    TPositionEdits *PositionGb = nullptr;
    QDoubleSpinBox *LeftIe = nullptr;
    QDoubleSpinBox *TopIe = nullptr;
    QDoubleSpinBox *RightIe = nullptr;
    QDoubleSpinBox *BottomIe = nullptr;
    QToolButton *SizeBtn = nullptr;
    QDoubleSpinBox *LeftMrgnEd = nullptr;
    QDoubleSpinBox *TopMrgnEd = nullptr;
    QDoubleSpinBox *RightMrgnEd = nullptr;
    QDoubleSpinBox *BottomMrgnEd = nullptr;
    QSpinBox *ColumnEd = nullptr;
    QDoubleSpinBox *ColumnMarginEd = nullptr;
    QDoubleSpinBox *RowHeightEd = nullptr;
    QDoubleSpinBox *RowMarginEd = nullptr;
    QPushButton *FontBtn = nullptr;
    ThxColorButton *FontColorBtn = nullptr;
    QTableWidget *TableGrd = nullptr;  // PatTableGrd or SymTableGrd
    QCheckBox *OutlineCb = nullptr;
    ThxColorButton *OutlineColorBtn = nullptr;
    QCheckBox *FillCb = nullptr;
    ThxColorButton *FillColorBtn = nullptr;

    QAction *Add_Action = nullptr;
    QAction *Delete_Action = nullptr;
    QAction *Move_Up_Action = nullptr;
    QAction *Move_Down_Action = nullptr;
    QAction *Size_Action_ = nullptr;

    // The buttons' commands.
    void AddClick();
    void DeleteClick();
    void MoveUpClick();
    void MoveDownClick();
    // Asks first; on Yes writes back, fits the item to its table and loads again.
    void SizeClick();
    void ChooseTitleFont();
    void ChooseFont();
    // A double click on the grid's current cell (only the swatch column edits).
    void GridDoubleClick();

    // The working rows (what the grid shows, captions as last copied back).
    virtual int RowCount() const = 0;
    virtual QString RowCaption(int row) const = 0;

protected:
    TTableLegendDlg(TldBase &item, TLegendFields fields, const QString &caption, const QString &helpTopic,
                    const QString &gridName, const QString &itemsCaption);

    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

    virtual void SetRowCaption(int row, const QString &caption) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void SwapRows(int a, int b) = 0;
    virtual void DrawSwatch(Canvas &canvas, int row, const TRect &cell) const = 0;
    // The swatch's own picker; true when the row changed.
    virtual bool EditSwatch(int row) = 0;
    // Appends a row chosen by the user; false when nothing was added.
    virtual bool AppendRow() = 0;
    // The item's rows into the working copy, and back.
    virtual void LoadRows() = 0;
    virtual void SaveRows() = 0;

    // The grid's rows from the working rows (at least one grid row).
    void FillGrid();
    // Every caption typed in the grid into the working rows.
    void CopyCaptionsBack();
    void UpdateActions();

private:
    friend class TSwatchDelegate;
    void BuildControls(const QString &gridName, const QString &itemsCaption);
    void MoveCurrent(int step);

    TLegendFields m_fields;
    TFont m_titleFont;
    TFont m_font;
};

// The working rows of a legend whose table holds rows of type Row.
template <class Row>
class TLegendRowsDlg : public TTableLegendDlg {
public:
    int RowCount() const override { return int(m_rows.size()); }
    QString RowCaption(int row) const override { return m_rows[size_t(row)].Caption; }
    const std::vector<Row> &Rows() const { return m_rows; }

protected:
    TLegendRowsDlg(TldTableLegend<Row> &item, const QString &caption, const QString &helpTopic, const QString &gridName,
                   const QString &itemsCaption)
        : TTableLegendDlg(item, LegendFieldsOf(item), caption, helpTopic, gridName, itemsCaption), m_legend(item)
    {
    }

    void SetRowCaption(int row, const QString &caption) override { m_rows[size_t(row)].Caption = caption; }
    void RemoveRow(int row) override { m_rows.erase(m_rows.begin() + row); }
    void SwapRows(int a, int b) override { std::swap(m_rows[size_t(a)], m_rows[size_t(b)]); }
    void LoadRows() override { m_rows = m_legend.Table; }
    void SaveRows() override { m_legend.Table = m_rows; }

    std::vector<Row> m_rows;

private:
    TldTableLegend<Row> &m_legend;
};
