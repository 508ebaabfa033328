/*
 * Edits the two ends and the pen of a header line, converting between the item's stored units and
 * the numbers shown with UnitsToReal and RealToUnits. It also registers the dialogs of the header
 * graphics, body lines, scale bar and image column, which is why it includes the headers of all of
 * them. The two parts share no state.
 */
#include "designer/ui/HedLinDlg.h"

#include "design/ldBodyLines.h"
#include "design/ldFillColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldLegends.h"
#include "designer/ui/BMPColDlg.h"
#include "designer/ui/HdrPatternDlg.h"
#include "designer/ui/HdrRectDlg.h"
#include "designer/ui/HeaderSymDlg.h"
#include "designer/ui/HorzLnDlg.h"
#include "designer/ui/LegendDlg.h"
#include "designer/ui/LogLineDlg.h"
#include "designer/ui/PctDlg.h"
#include "designer/ui/ScaleBarFrm.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/LineSampleButton.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

THedLinDlg::THedLinDlg(TldLine &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Line Setup"),
                      QStringLiteral("log_designer_header_footer_lines"), parent),
      LD(item)
{
    setObjectName(QStringLiteral("HedLinDlg"));
    auto *ends = new QGroupBox(LengthCaption(item, QStringLiteral("&Position")), this);
    auto *grid = new QGridLayout(ends);
    // Captures the group box by value, so the four edits become its children and are deleted with
    // it.
    auto edit = [ends](const char *name) { return MakeNumberEdit(ends, QString::fromLatin1(name), 3, 0.0, 1000.0); };
    X1Ie = edit("X1Ie");
    Y1Ie = edit("Y1Ie");
    X2Ie = edit("X2Ie");
    Y2Ie = edit("Y2Ie");
    grid->addWidget(new QLabel(QStringLiteral("X1"), ends), 0, 0);
    grid->addWidget(X1Ie, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y1"), ends), 0, 2);
    grid->addWidget(Y1Ie, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("X2"), ends), 1, 0);
    grid->addWidget(X2Ie, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y2"), ends), 1, 2);
    grid->addWidget(Y2Ie, 1, 3);
    Body()->addWidget(ends);

    LineBtn = new TLineSampleButton(false, this);
    Body()->addWidget(LineBtn);
    Body()->addStretch(1);
    LoadItem();
}

void THedLinDlg::LoadItem()
{
    // Location holds the left end in (Left, Top) and the right end in
    // (Right, Bottom) whichever way the line slopes.
    TRect ends = LD.Location;
    // Swaps both coordinates together, because exchanging only Left and Right would mirror the
    // slope. For example, Left 900, Top 100, Right 300, Bottom 500 becomes X1 300, Y1 500, X2 900,
    // Y2 100: the same line, listed from its left end. Top may therefore be greater than Bottom,
    // and that must not be "corrected".
    if (ends.Left > ends.Right)
        ends = TRect{ends.Right, ends.Bottom, ends.Left, ends.Top};
    X1Ie->setValue(UnitsToReal(LD, ends.Left));
    Y1Ie->setValue(UnitsToReal(LD, ends.Top));
    X2Ie->setValue(UnitsToReal(LD, ends.Right));
    Y2Ie->setValue(UnitsToReal(LD, ends.Bottom));
    LineBtn->LoadPen(LD.ldPen);
}

void THedLinDlg::SaveItem()
{
    // Validate accepts whatever is typed, so the first point may lie to the right of the second
    // when it is passed on here.
    LD.SetLine(RealToUnits(LD, X1Ie->value()), RealToUnits(LD, Y1Ie->value()), RealToUnits(LD, X2Ie->value()),
               RealToUnits(LD, Y2Ie->value()));
    LineBtn->SavePen(LD.ldPen);
}

bool ShowHedLinDlg(TldLine &item)
{
    THedLinDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}

namespace {

// The stored function builds a new dialog on each call. The dialog keeps a reference to the item,
// so the item must outlive it, and the unchecked cast relies on Item being the class of that kind.
template <class Dialog, class Item>
void Register(DesignType kind)
{
    RegisterDesignDialog(kind, [](TldBase &item) { return std::make_unique<Dialog>(static_cast<Item &>(item)); });
}

}  // namespace

// These ten kinds and their class pairs are the same as in HeaderGraphicLineDialogScreens. When a
// dialog or item class changes, both lists have to change, since nothing ties them together at
// compile time.
void RegisterHeaderGraphicLineDialogs()
{
    Register<TLegendDlg, TldLegend>(ldHLegend);
    Register<THedLinDlg, TldLine>(ldHeadLine);
    Register<THdrRectDlg, TldRectangle>(ldHeadRect);
    Register<TPctDlg, TldPicture>(ldHeadPict);
    Register<THeaderSymDlg, TldSymbol>(ldHdrSym);
    Register<THdrPatternDlg, TldPattern>(ldHdrPat);
    Register<TLogLineDlg, TldVertLine>(ldBodyLine);
    Register<THorzLnDlg, TldHorzLine>(ldHorzLine);
    Register<TScaleBarFrm, TldScalebar>(ldScaleBar);
    Register<TBMPColDlg, TldRasterColumn>(ldBMPCol);
}
