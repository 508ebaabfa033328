#pragma once
// The field map frame: the page on which one AGS group is mapped onto one
// program data table. Each AGS heading is one grid row; the program fields
// not yet given to a heading wait in a list beside it.
//
// The grid's title row is its header; the grid's rows stand for the group's
// columns in order, all but the key column (LOCA_ID or HOLE_ID wherever it
// stands, else the first), which the key line maps. A field that may take
// several headings ("Value", "Edit Text") carries the Multi mark as item data
// of the list (MultiRole) and never leaves the list.

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

class IXMLTableType;
class IXMLTableTypeList;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QToolButton;
class TImportControl;
class TImportTable;
class TInputBlockAgs;
struct TAgsTableProposal;

using TSetAGSBlock = std::function<void(const QString &Title, TInputBlockAgs *ImportBlock)>;

class TfrAGSFieldMap : public QWidget {
public:
    explicit TfrAGSFieldMap(QWidget *parent = nullptr);
    ~TfrAGSFieldMap() override;

    void ConnectFrame(TImportControl *aControl, const QString &TableName, const QString &TableDesc,
                      const QString &Helpctx);
    QString GetSummary();
    void ImportData();
    void SaveToTemplate(IXMLTableTypeList &Tables);
    void SetFromTemplate(const IXMLTableType &Table);
    // Chooses the program table proposed for the group (when the list offers
    // it), maps as the automatic map does, then gives each proposed field its
    // heading's row. Nothing for an empty proposal.
    void ApplyProposal(const TAgsTableProposal &Proposal);
    bool UpdateFieldMap();
    // The headings of the grid's rows, in order.
    QStringList RowHeadings() const;

    QString ImportTable() const;
    void SetImportTable(const QString &name);
    QString HxTable() const;
    void SetHxTable(const QString &name);

    TSetAGSBlock OnViewAGSData;
    QString Caption;  // first line of the summary: "<group> - <description>"

    TImportTable *ImTable() const { return m_imTable.get(); }
    QComboBox *cbQdDataType() const { return m_cbQdDataType; }
    QListWidget *lbAvailFields() const { return m_lbAvailFields; }
    QTableWidget *grdMappedFields() const { return m_grdMappedFields; }
    QLabel *lblTableDesc() const { return m_lblTableDesc; }
    QToolButton *btnAdd() const { return m_btnAdd; }
    QToolButton *btnRemove() const { return m_btnRemove; }
    QPushButton *btnClear() const { return m_btnClear; }
    QPushButton *btnViewTable() const { return m_btnViewTable; }

    static constexpr int MultiRole = Qt::UserRole + 1;
    static constexpr int DefaultColWidth = 60;
    // The 1st, 3rd, 5th ... grid row is painted in this colour.
    static QColor TintColor() { return QColor(0xD9, 0xFF, 0xFF); }

    // The user's actions, as the controls and the drag and drop deliver them.
    // Positions are in the grid's or the list's viewport.
    void cbQdDataTypeCloseUp();
    void btnAddClick();
    void grdMappedFieldsDblClick();  // also the ">" button
    void grdMappedFieldsKeyUp(int Key);
    void btnClearClick();
    void btnViewTableClick();
    // Remembers the cell under the mouse; true when a drag may start from it.
    bool grdMappedFieldsMouseDown(QPoint Pos);
    bool grdMappedFieldsDragOver(const QObject *Source, QPoint Pos) const;
    void grdMappedFieldsDragDrop(const QObject *Source, QPoint Pos);
    bool lbAvailFieldsDragOver(const QObject *Source) const;
    void lbAvailFieldsDragDrop(const QObject *Source);
    void SizeGridColumns();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool IsLocationTable() const;
    // The program field of grid row (from 0); empty when none.
    QString RowField(int Row) const;
    void SetRowField(int Row, const QString &Field);
    QString RowHeading(int Row) const;
    int DataRows() const;
    // Gives the field back to the available list (unless it holds that text).
    void ReturnField(const QString &Field);
    // Takes the row's field back to the list and empties the cell.
    void ClearRow(int Row);
    // Puts the list item into the row (after returning the row's own field);
    // the item leaves the list unless it carries the Multi mark.
    void GiveItem(int Row, int ItemIndex);
    // Takes a field out of the available list unless it carries the Multi mark.
    void TakeFromList(const QString &Field);
    // The cell of the grid under a viewport position, as (column, row) from 0;
    // (-1, -1) outside the cells.
    QPoint CellAt(QPoint Pos) const;
    void StartGridDrag();

    std::unique_ptr<TImportTable> m_imTable;
    QLabel *m_lblTableDesc = nullptr;
    QComboBox *m_cbQdDataType = nullptr;
    QLabel *m_lblAvailFields = nullptr;
    QListWidget *m_lbAvailFields = nullptr;
    QTableWidget *m_grdMappedFields = nullptr;
    QToolButton *m_btnAdd = nullptr;
    QToolButton *m_btnRemove = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnViewTable = nullptr;
    bool m_autoMap = false;
    bool m_isLocation = false;
    // Where the last drag began, as grid column and row from 0 (row -1: none).
    int m_sourceCol = -1;
    int m_sourceRow = -1;
    QPoint m_pressPos;
    bool m_dragArmed = false;
    // Columns sized while the grid was not yet laid out are sized again when shown.
    bool m_sizeOnShow = false;
};
