#pragma once
// "Header/Footer Pattern Setup": the edges of a title-page, header or footer
// box filled with a library pattern, the pattern and its frame.

#include "designer/ui/PropertyDialog.h"
#include "shell/TypeDefs.h"

class QCheckBox;
class QPushButton;
class TClickableImage;
class TPositionEdits;
class TldPattern;

class THdrPatternDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THdrPatternDlg(TldPattern &item, QWidget *parent = nullptr);

    TPositionEdits *Position = nullptr;
    TClickableImage *PatternImg = nullptr;
    QPushButton *PatternBtn = nullptr;
    QCheckBox *PatFrameCb = nullptr;

    // Whether the working pattern is framed.
    bool PatFrame() const { return m_frame; }
    // The pattern picker on the working pattern (the preview and Select do this).
    void SelectPattern();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    void DrawPreview();

    TldPattern &LD;
    Pattern_Rec m_pattern;
    bool m_frame = true;
};

bool ShowHdrPatternDlg(TldPattern &item);
