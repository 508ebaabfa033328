#pragma once
// "Edit Text Setup": a line of text of a title page, header or footer that
// the data file supplies by name and group; the design holds its default.

#include "designer/ui/TextItemDlg.h"

class QComboBox;
class QLineEdit;
class TldEditText;

class TEdTxtDlg : public TTextItemDlg {
    Q_OBJECT
public:
    explicit TEdTxtDlg(TldEditText &item);

    QComboBox *NameEd = nullptr;
    QComboBox *GroupCmb = nullptr;
    QLineEdit *DefaultEd = nullptr;

    // A new group typed into the box joins its list (run when the list drops
    // down and before Apply); the reserved import group is refused with a
    // warning and never joins it.
    void CheckGroup();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
};

bool ShowEdTxtDlg(TldEditText &item);
