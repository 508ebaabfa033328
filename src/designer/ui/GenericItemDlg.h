#pragma once
// The property dialog of an item kind that has no dialog of its own: the
// item's entity name and its rectangle in the current unit (a body column
// only has its left and right edges; its depth range is the log's).

#include "designer/ui/PropertyDialog.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;

class TGenericItemDlg final : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TGenericItemDlg(TldBase &item, QWidget *parent = nullptr);
    ~TGenericItemDlg() override;

    // Whether the kind names a data table or column, so its name may not be blank.
    static bool CarriesName(DesignType kind);

    QLineEdit *NameEd = nullptr;
    QDoubleSpinBox *LeftEd = nullptr;
    QDoubleSpinBox *TopEd = nullptr;
    QDoubleSpinBox *RightEd = nullptr;
    QDoubleSpinBox *BottomEd = nullptr;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    bool IsBodyColumn() const;
    double ToUnit(int designUnits) const;
    int FromUnit(double value) const;

    double m_convF = 1.0;  // 1 in inches, 2.54 in centimetres
};

// The generic dialog for any item (the factory the table registers).
std::unique_ptr<TPropertyDialog> MakeGenericItemDlg(TldBase &item);
