#pragma once
// "Header/Footer Symbol Setup": the edges of a title-page, header or footer
// box holding a library symbol, the symbol and its frame.

#include "designer/ui/PropertyDialog.h"
#include "shell/TypeDefs.h"

class QCheckBox;
class QPushButton;
class TClickableImage;
class TPositionEdits;
class TldSymbol;

class THeaderSymDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit THeaderSymDlg(TldSymbol &item, QWidget *parent = nullptr);

    TPositionEdits *Position = nullptr;
    TClickableImage *SymbolImg = nullptr;
    QPushButton *SymbolBtn = nullptr;
    QCheckBox *SymFrameCb = nullptr;

    // The symbol picker on the working symbol (the preview and Select do this).
    void SelectSymbol();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    void DrawPreview();

    TldSymbol &LD;
    bool SymFrame = true;
    TSymbolRec sym;
};

bool ShowHeaderSymDlg(TldSymbol &item);
