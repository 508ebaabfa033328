#pragma once
// What the dialogs of the three text-printing body columns share: the name
// and group of the table the column prints, its edges, the frame, the font
// with its colour, and an "&Options" box for each kind's own layout choices.

#include "data/DataDefs.h"
#include "designer/ui/PropertyDialog.h"
#include "platform/Canvas.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QVBoxLayout;
class TFontColorRow;
class TPositionEdits;

class TTextColumnDlgBase : public TPropertyDialog {
    Q_OBJECT
public:
    QComboBox *NameBox = nullptr;  // "NameEd" or "NameCmb"
    QComboBox *GroupCmb = nullptr;
    TPositionEdits *Position = nullptr;
    QCheckBox *FrameCb = nullptr;
    TFontColorRow *FontRow = nullptr;
    QGroupBox *Options = nullptr;

protected:
    TTextColumnDlgBase(TldBase &item, const QString &caption, const QString &helpTopic, const QString &nameBoxName,
                       QWidget *parent);

    QVBoxLayout *OptionsLayout() const;
    // Edges, group list and group (of the data kind), frame and font; the
    // name list is the dialog's own, filled before.
    void LoadCommon(TQDData groupKind, bool border, const TFont &font);
    // The name (blank refused with the message) and the edges.
    bool ValidateCommon(const QString &blankNameMessage);
    // Edges and bounds, trimmed name and group, frame and font.
    void SaveCommon(bool &border, TFont &font);
};
