/*
 * Stores, loads and draws the design samples of three body columns: a filled band, a picture and a
 * well diagram with captions. Each class saves and loads through one table of XML children, so a
 * child's name and value form must stay as they are for existing files to be read. Draw shows
 * fixed sample content, not data, and sets the pen and brush anew between parts, because earlier
 * parts leave them changed. The outer border comes last, over everything else.
 */
#include "design/ldFillColumns.h"

#include "design/ldColumnForms.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldSampleTools.h"
#include "design/ldStockPatterns.h"
#include "platform/PainterCanvas.h"
#include "resources/DrawingTools.h"

#include <algorithm>

namespace {

// FOREGROUND is a decimal colour number here but RED, GREEN and BLUE attributes in the picture and
// well columns, so the forms cannot be swapped.
const auto kFillChildren = std::to_array<TldChildForm<TldFillColumn>>({
    EntNameChild<TldFillColumn>(),
    GroupChild<TldFillColumn>(),
    Child<TldFillColumn, "Border", &TldFillColumn::Border>(),
    Child<TldFillColumn, "BRUSH", &TldFillColumn::ldBrush>(),
    Child<TldFillColumn, "FOREGROUND", &TldFillColumn::Foreground, ColorNumberForm>(),
});

// Imbed is only stored; the sample looks the same with or without it.
const auto kRasterChildren = std::to_array<TldChildForm<TldRasterColumn>>({
    EntNameChild<TldRasterColumn>(),
    Child<TldRasterColumn, "Border", &TldRasterColumn::Border>(),
    Child<TldRasterColumn, "STRETCH", &TldRasterColumn::Stretch>(),
    Child<TldRasterColumn, "FRAME", &TldRasterColumn::Frame>(),
    Child<TldRasterColumn, "IMBED", &TldRasterColumn::Imbed>(),
    Child<TldRasterColumn, "CLIP", &TldRasterColumn::ClipWidth>(),
    Child<TldRasterColumn, "FOREGROUND", &TldRasterColumn::Foreground, ColorForm>(),
});

// LEADERS holds the flag PlotLeaders, while the field Leaders is the pen and is kept under PEN.
// Margin and Diameter are stored but do not change the sample.
const auto kWellChildren = std::to_array<TldChildForm<TldWellColumn>>({
    EntNameChild<TldWellColumn>(),
    Child<TldWellColumn, "Border", &TldWellColumn::Border>(),
    Child<TldWellColumn, "MARGINS", &TldWellColumn::Margin>(),
    Child<TldWellColumn, "DIAMETER", &TldWellColumn::Diameter>(),
    // Written for older readers; the column does not take it back.
    WriteOnlyChild<TldWellColumn, "FOREGROUND", &TldWellColumn::Foreground, ColorForm>(),
    Child<TldWellColumn, "TEXT", &TldWellColumn::PlotText>(),
    Child<TldWellColumn, "SPLIT", &TldWellColumn::Split>(),
    Child<TldWellColumn, "LEADERS", &TldWellColumn::PlotLeaders>(),
    Child<TldWellColumn, "PEN", &TldWellColumn::Leaders>(),
    Child<TldWellColumn, "FONT", &TldWellColumn::Labels>(),
    Child<TldWellColumn, "ARROW", &TldWellColumn::Arrows>(),
});

void DrawFrame(Canvas &ACanvas, const TRect &R)
{
    ACanvas.Brush().Style = bsClear;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.Rectangle(R);
}

// The placeholder picture of the picture column: "Picture" on yellow. Its
// side is capped, as it is only ever drawn stretched.
QImage PlaceholderPicture(int side)
{
    constexpr int kLargestSide = 512;
    // At least 1, as a QImage of size 0 is null and cannot be painted on.
    const int s = std::clamp(side, 1, kLargestSide);
    QImage picture(s, s, QImage::Format_RGB32);
    picture.setDotsPerMeterX(3780);  // 96 dots per inch
    picture.setDotsPerMeterY(3780);
    picture.fill(QColor(255, 255, 0));
    PainterCanvas canvas(picture);
    canvas.SetDpi(96, 96);
    canvas.Brush().Style = bsClear;
    TFont font;
    font.SetSize(12);
    font.Color = clBlack;
    canvas.SetFont(font);
    canvas.SetTextAlign(TA_BOTTOM | TA_CENTER);
    // TA_BOTTOM makes y the lower edge of the text, so y is moved from the middle by half the font
    // height.
    canvas.TextOut(s / 2, s / 2 - canvas.Font().Height / 2, QStringLiteral("Picture"));
    return picture;
}

}  // namespace

// ===========================================================================
// TldFillColumn
// ===========================================================================
TldFillColumn::TldFillColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldFillCol;
}

bool TldFillColumn::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "FILL", kFillChildren);
}

bool TldFillColumn::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kFillChildren);
}

void TldFillColumn::Draw(Canvas &ACanvas, const TRect &R)
{
    // The band is the middle third: a height of 100 gives t = 33 and a band from 33 to 66 below
    // the top.
    const int t = (R.Bottom - R.Top) / 3;
    ACanvas.Brush().Style = ldBrush.Style;
    ACanvas.Brush().Color = ldBrush.Color;
    ACanvas.Pen().Color = Foreground;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Width = 0;
    ACanvas.Rectangle(R.Left, R.Top + t, R.Right, R.Top + 2 * t);
    if (Border)
        DrawFrame(ACanvas, R);
}

// ===========================================================================
// TldRasterColumn
// ===========================================================================
TldRasterColumn::TldRasterColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID)
{
    ldID = ldBMPCol;
}

bool TldRasterColumn::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "RASTER", kRasterChildren);
}

bool TldRasterColumn::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kRasterChildren);
}

void TldRasterColumn::Draw(Canvas &ACanvas, const TRect &R)
{
    const int W = R.Right - R.Left;
    const int H = R.Bottom - R.Top;
    // Without this an empty column would still get a picture, since PlaceholderPicture raises the
    // side to 1.
    if (W <= 0 || H <= 0)
        return;
    // One and a half times the shorter side. For a column 100 wide and 200 high s is 150, and the
    // clipped picture is the left 100 of those 150, drawn 100 wide, which is its own size. When
    // neither stretched nor clipped, the picture becomes a square as wide as the column.
    const int s = MulDiv(std::min(W, H), 3, 2);
    QImage picture = PlaceholderPicture(s);
    TRect D;
    D.Left = R.Left;
    D.Top = R.Top + ScreenMetrics::screenPpi() / 4;
    D.Bottom = D.Top + s;
    if (Stretch) {
        D.Right = R.Right;
    } else if (ClipWidth) {
        // Its left two thirds, so a column no wider than high shows it unscaled.
        D.Right = R.Left + W;
        picture = picture.copy(0, 0, MulDiv(picture.width(), 2, 3), picture.height());
    } else {
        D.Right = R.Left + W;
        D.Bottom = D.Top + W;
    }
    ACanvas.StretchDraw(D, picture);

    // Clear, or the two rectangles below would cover the picture.
    ACanvas.Brush().Style = bsClear;
    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Width = 0;
    if (Frame) {
        ACanvas.Pen().Color = Foreground;
        ACanvas.Rectangle(D);
    }
    if (Border) {
        ACanvas.Pen().Color = clBlack;
        ACanvas.Rectangle(R);
    }
}

// ===========================================================================
// TldWellColumn
// ===========================================================================
TldWellColumn::TldWellColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBody(AParent, Cntrlr, ALocID), Labels(RememberedTextFont(Cntrlr))
{
    ldID = ldWellCol;
    Leaders.MakePen();
}

bool TldWellColumn::SaveToXML(XmlElement inode) const
{
    return SaveItemElement(*this, inode, "WELL", kWellChildren);
}

bool TldWellColumn::LoadFromXML(XmlElement inode)
{
    return LoadItemElement(*this, inode, kWellChildren);
}

void TldWellColumn::Draw(Canvas &ACanvas, const TRect &R)
{
    const int W = R.Right - R.Left;
    TRect A = R;  // the diagram
    TRect C = R;  // the captions
    // A split outside 0..100 percent is used as the nearest end.
    const int split = std::clamp(Split, 0, 100);
    // Both parts keep the full width when there is no text or the split is 100, so at 100 the
    // captions lie over the diagram. A width of 300 with a split of 40 gives the diagram 120 and
    // the captions 180.
    if (PlotText && split < 100)
        A.Right = C.Left = R.Left + MulDiv(W, split, 100);
    // The sizes across come from the diagram's width: 120 gives c = 30 and q = 7, so the sand
    // boxes cover 7 to 37 and 83 to 113, the granite strips 37 to 44 and 76 to 83, and the space
    // between the strips stays unpainted. The boxes end at half height m; the strips run down to q
    // above the bottom.
    const int c = (A.Right - A.Left) / 4;
    const int q = c / 4;
    const int m = (A.Top + A.Bottom) / 2;

    ACanvas.Pen().Style = psSolid;
    ACanvas.Pen().Color = clBlack;
    ACanvas.Pen().Width = 0;
    ACanvas.Font().Color = clBlack;  // the marks of the monochrome patterns
    ACanvas.Brush().Style = bsSolid;
    ACanvas.Brush().Bitmap = StockPattern(spSand);
    // Opaque, so that the gaps between the pattern's marks take the background colour, yellow for
    // sand and silver for granite.
    ACanvas.SetBkMode(bkOpaque);
    ACanvas.SetBkColor(clYellow);
    const TRect LB{R.Left + q, R.Top + q, R.Left + q + c, m};
    ACanvas.Rectangle(LB);
    const TRect RB{A.Right - q - c, R.Top + q, A.Right - q, m};
    ACanvas.Rectangle(RB);
    const int x1 = (RB.Left + RB.Right) / 2;

    ACanvas.Brush().Bitmap = StockPattern(spGranite);
    ACanvas.SetBkColor(clSilver);
    ACanvas.Rectangle(LB.Right, R.Top + q, LB.Right + q, R.Bottom - q);
    const TRect RC{RB.Left - q, R.Top + q, RB.Left, R.Bottom - q};
    ACanvas.Rectangle(RC);
    const int x2 = (RC.Left + RC.Right) / 2;
    ACanvas.SetBkMode(bkTransparent);
    // Dropped here so that the arrow heads are filled with the leader colour and not the granite
    // pattern.
    ACanvas.Brush().Bitmap.reset();

    if (PlotText) {
        const bool own = IsOwnCanvas(ACanvas);
        SelectItemFont(ACanvas, Labels, own ? Zoom() : 1);
        if (!own)
            ACanvas.SetTextAlign(TA_LEFT | TA_TOP);
        TRect T{C.Left + q, 0, C.Right - q, 0};
        const int xe = T.Left - q / 2;
        const int a = ACanvas.TextHeight(QStringLiteral("O")) / 2;
        if (PlotLeaders && Arrows) {
            ACanvas.Pen().Color = Leaders.Color;
            ACanvas.Pen().Width = Leaders.Width;
            ACanvas.Pen().Style = psSolid;
            ACanvas.Brush().Style = bsSolid;
            ACanvas.Brush().Color = Leaders.Color;
        }
        const struct {
            const char *caption;
            int y;
            int x;
        } captions[] = {
            {"Surface Casing", (R.Top + m) / 2, x1},
            {"Bore Hole", (R.Top + R.Bottom) / 2, x2},
        };
        for (const auto &caption : captions) {
            const QString text = QString::fromLatin1(caption.caption);
            // An empty rectangle at the caption's depth; measuring extends its bottom to fit the
            // wrapped lines, so the text hangs below that depth.
            T.Top = T.Bottom = caption.y;
            // Needed for each caption, as the leader of the one before left the brush solid.
            ACanvas.Brush().Style = bsClear;
            ACanvas.SetBkMode(bkTransparent);
            // Measured first; T keeps the measured width for the next caption.
            ACanvas.DrawText(text, T, DT_CALCRECT | DT_WORDBREAK);
            ACanvas.DrawText(text, T, DT_WORDBREAK);
            if (!PlotLeaders)
                continue;
            // Taken after measuring, so the leader meets the middle of a wrapped caption too.
            const int ym = (T.Top + T.Bottom) / 2;
            // The leader leaves the brush solid in its colour, which fills the arrow head.
            int phase = 0;
            DrawStyledLine(caption.x, ym, xe, ym, R.Bottom, phase, ACanvas, Leaders.Style, Leaders.Color,
                           Leaders.Width);
            if (Arrows) {
                // The tip is on the diagram and the head opens toward the text: a = 8 puts the
                // other two corners 8 to the right, 4 above and 4 below.
                const TPoint head[] = {{caption.x, ym}, {caption.x + a, ym - a / 2}, {caption.x + a, ym + a / 2}};
                ACanvas.Polygon(head);
            }
        }
    }
    if (Border)
        DrawFrame(ACanvas, R);
}
