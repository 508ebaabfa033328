#pragma once
// The field map frame: the page on which one AGS group is mapped onto one
// program data table. Each AGS heading is one grid row; the program fields
// not yet given to a heading wait in a list beside it.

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
    bool UpdateFieldMap();

    QString ImportTable() const;
    void SetImportTable(const QString &name);
    QString HxTable() const;
    void SetHxTable(const QString &name);

    TSetAGSBlock OnViewAGSData;
    QString Caption;  // first line of the summary

    TImportTable *ImTable() const { return m_imTable.get(); }
    QComboBox *cbQdDataType() const { return m_cbQdDataType; }
    QListWidget *lbAvailFields() const { return m_lbAvailFields; }
    QTableWidget *grdMappedFields() const { return m_grdMappedFields; }
    QLabel *lblTableDesc() const { return m_lblTableDesc; }
    QToolButton *btnAdd() const { return m_btnAdd; }
    QToolButton *btnRemove() const { return m_btnRemove; }
    QPushButton *btnClear() const { return m_btnClear; }
    QPushButton *btnViewTable() const { return m_btnViewTable; }

private:
    std::unique_ptr<TImportTable> m_imTable;
    QComboBox *m_cbQdDataType = nullptr;
    QListWidget *m_lbAvailFields = nullptr;
    QTableWidget *m_grdMappedFields = nullptr;
    QLabel *m_lblTableDesc = nullptr;
    QToolButton *m_btnAdd = nullptr;
    QToolButton *m_btnRemove = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnViewTable = nullptr;
    bool m_autoMap = false;
};
