/*
 * Edits a header symbol through a working copy. LoadItem copies the item's symbol fields into sym
 * and its frame flag into SymFrame; the picker and the check box then change only those two, and
 * the preview is drawn from sym. The item itself is written in SaveItem alone, so edits that are
 * never saved leave it untouched.
 */
#include "designer/ui/HeaderSymDlg.h"

#include "design/ldHeaderObjs.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/HdrRectDlg.h"
#include "platform/PainterCanvas.h"
#include "resources/SymFrm.h"
#include "resources/ui/LineTypeDialog.h"
#include "resources/ui/SymFrm.h"
#include "shell/QdDna.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

THeaderSymDlg::THeaderSymDlg(TldSymbol &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Symbol Setup"),
                      QStringLiteral("log_designer_header_footer_symbols"), parent),
      LD(item)
{
    setObjectName(QStringLiteral("HeaderSymDlg"));
    auto *row = new QHBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::AllFour, this);
    row->addWidget(Position);
    auto *right = new QVBoxLayout;
    SymbolImg = new TClickableImage(this);
    SymbolImg->setObjectName(QStringLiteral("SymbolImg"));
    SymbolImg->setFixedSize(90, 90);
    SymbolImg->setFrameStyle(QFrame::Box | QFrame::Plain);
    SymbolImg->setCursor(Qt::PointingHandCursor);
    right->addWidget(SymbolImg);
    SymbolBtn = new QPushButton(QStringLiteral("&Select"), this);
    SymbolBtn->setObjectName(QStringLiteral("SymbolBtn"));
    right->addWidget(SymbolBtn);
    SymFrameCb = new QCheckBox(QStringLiteral("&Frame"), this);
    SymFrameCb->setObjectName(QStringLiteral("SymFrameCb"));
    right->addWidget(SymFrameCb);
    right->addStretch(1);
    row->addLayout(right);
    Body()->addLayout(row);

    connect(SymbolImg, &TClickableImage::clicked, this, &THeaderSymDlg::SelectSymbol);
    connect(SymbolBtn, &QPushButton::clicked, this, &THeaderSymDlg::SelectSymbol);
    connect(SymFrameCb, &QCheckBox::toggled, this, [this](bool on) {
        SymFrame = on;
        DrawPreview();
    });
    // Must stay last, since it fills the controls created above. Being called from the
    // constructor, it runs this class's LoadItem even if a derived class overrides it.
    LoadItem();
}

void THeaderSymDlg::LoadItem()
{
    Position->Load();
    SymFrame = LD.Frame;
    // Starts from a default record, so a reload keeps nothing from a symbol of the other type.
    sym = TSymbolRec{};
    sym.Bitmapped = LD.SymBmp;
    // SymIndex and Foreground serve both symbol types. SymBmp decides whether they are read as a
    // bitmap's index and foreground or as a plain symbol's number and colour, and SaveItem has to
    // branch the same way.
    if (LD.SymBmp) {
        sym.SetIndex(LD.SymIndex);
        sym.SetForeground(LD.Foreground);
        sym.Background = LD.Background;
        sym.Border = LD.Frame;
    } else {
        sym.SetNumber(LD.SymIndex);
        sym.SetColor(LD.Foreground);
    }
    SymFrameCb->setChecked(SymFrame);
    // Needed although the check box also redraws: toggled is emitted only on a change, so an
    // unframed item loaded into an unchecked box would otherwise get no preview.
    DrawPreview();
}

void THeaderSymDlg::DrawPreview()
{
    QImage image(SymbolImg->contentsRect().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the canvas before the image is turned into a pixmap, so painting is
        // finished by then.
        PainterCanvas canvas(image);
        DrawLibrarySymbol(canvas, TRect{0, 0, image.width(), image.height()}, sym.AsString(u'/'), DNA().QdSymbols(),
                          true, true);
    }
    SymbolImg->setPixmap(QPixmap::fromImage(image));
}

void THeaderSymDlg::SelectSymbol()
{
    // The picker works on local copies, so when it returns false both the library and the symbol
    // stay as they were. On success the library goes straight to DNA() without waiting for
    // SaveItem, and it is set before the preview, which reads it from there.
    QString file = DNA().QdSymbols();
    QString text = sym.AsString(u'/');
    if (::SelectSymbol(file, text, true, false, true)) {
        DNA().SetQdSymbols(file);
        sym.SetSymbol(text, u'/');
    }
    DrawPreview();
}

bool THeaderSymDlg::Validate()
{
    const TEdgeRefusal refusal = CheckHeaderBoxEdges(*Position);
    return refusal.control ? Refuse(refusal.control, refusal.message) : true;
}

void THeaderSymDlg::SaveItem()
{
    Position->Save();
    LD.SymBmp = sym.Bitmapped;
    if (sym.Bitmapped) {
        LD.SymIndex = sym.Index();
        LD.Foreground = sym.Foreground();
        LD.Background = sym.Background;
    } else {
        // Only a bitmapped symbol writes Background; here the item keeps the value it had.
        LD.SymIndex = sym.Number();
        LD.Foreground = sym.Color();
    }
    // The check box decides the frame, whatever the symbol's own border says.
    LD.Frame = SymFrame;
}

bool ShowHeaderSymDlg(TldSymbol &item)
{
    THeaderSymDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
