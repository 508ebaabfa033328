/*
 * Draws, saves and loads the one-line texts and boxed notes of a page. A text expands its macros
 * through DrawnText, then is measured, aligned and painted at its anchor under a temporary
 * rotation. A note paints its frame and then its formatted text, straight onto the page or, when
 * turned, through an upright picture that is rotated afterwards. Both classes list their stored
 * fields once in StoredProperties, which Save runs with a writing object and LoadProperty with a
 * reading one. A tag not found there goes on to the base class.
 */
#include "log/QDHeaderText.h"

#include "log/QDDraw.h"
#include "log/QDProperties.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/Paths.h"
#include "platform/PainterCanvas.h"
#include "resources/RTFEditor.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXStrings.h"

#include <QTransform>

#include <cmath>

// ---------------------------------------------------------------------------
// Macros
// ---------------------------------------------------------------------------

namespace {
// Takes what follows the first '$', at most 99 characters, so "a$b$c" gives "b$c". Without a '$'
// the source counts as a path and its file name is used.
QString DataName(const QString &source)
{
    const int dollar = source.indexOf(u'$');
    if (dollar >= 0)
        return source.mid(dollar + 1, 99);
    return ExtractFileName(source);
}

// Expects the letter in upper case, as ExpandTextMacros passes it; any letter without a case gives
// an empty text.
QString MacroValue(QChar letter, const TQDDraw &draw)
{
    switch (letter.unicode()) {
    case 'D':
        return DateToStr(Date(), LocalFormatSettings());
    case 'E':
        return FloatToStrDec(draw.TotalDepth, 6);
    case 'F':
        return draw.DataSource;
    case 'K':
    case 'Z':
        return FloatToStrDec(draw.KB, 6);
    case 'N':
        return DataName(draw.DataSource);
    case 'P':
        return QString::number(draw.CurrPage.PgNum);
    case 'T':
        return QString::number(draw.PageCount);
    case 'X':
        return FloatToStrDec(draw.X, 6);
    case 'Y':
        return FloatToStrDec(draw.Y, 6);
    default:
        return {};
    }
}

// Keep these letters in step with the cases of MacroValue: one listed here but missing there would
// vanish from the text together with its '#'.
bool IsMacroLetter(QChar letter)
{
    return QStringLiteral("DEFKNPTXYZ").contains(letter);
}
}  // namespace

// Goes over the text once and does not scan inserted values again, so a "#P" inside a data source
// name stays as it is. A '#' without a macro letter after it is copied: on page 3, "##P" becomes
// "#3".
QString ExpandTextMacros(const QString &text, const TQDDraw &draw)
{
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'#' && i + 1 < text.size() && IsMacroLetter(text[i + 1].toUpper())) {
            result += MacroValue(text[i + 1].toUpper(), draw);
            i += 2;
        } else {
            result += text[i];
            ++i;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------
// TQDStaticText
// ---------------------------------------------------------------------------

TQDStaticText::TQDStaticText()
{
    FGType = TQDGType::gStaticText;
}

TQDEditText::TQDEditText()
{
    FGType = TQDGType::gEditText;
}

QString TQDStaticText::DrawnText(const TQDDraw &draw) const
{
    return ExpandTextMacros(Text, draw);
}

void TQDStaticText::Draw(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const TRect r = PageRect(draw);
    const int x0 = r.Left;
    const int y0 = r.Top;
    draw.SetFont(Font);

    const QTransform before = c.WorldTransform();
    if (Angle != 0) {
        // Turn about the anchor; positive angles run counter-clockwise on the page.
        const float theta = float(-Angle * M_PI / 180.0);
        const float cs = std::cos(theta);
        const float sn = std::sin(theta);
        // The last two terms move the anchor back to where it was, so (x0, y0) maps to itself.
        // With Qt's row vectors the left factor applies first: the text turns in page coordinates
        // and then goes through the transform the canvas already had.
        c.SetWorldTransform(QTransform(cs, sn, -sn, cs, x0 - cs * x0 + sn * y0, y0 - cs * y0 - sn * x0) * before);
    }

    const QString text = DrawnText(draw);
    const TSize extent = c.TextExtent(text);
    // For a text 80 pixels wide, alignment 1 shifts it left by 40, and 2 or 3 by 80. The shifts
    // are made in turned coordinates, so the text stays aligned to its anchor at any angle.
    const int shiftX = (TextAlign & 2) ? extent.cx : (TextAlign & 1) ? extent.cx / 2 : 0;
    const int shiftY = (TextAlign & 8) ? extent.cy : 0;
    // The box is 2 pixels wider than the text on either side; TextOut adds the 2 back, so the
    // padding does not displace the text.
    TRect box{x0 - shiftX - 2, y0 - shiftY, x0 - shiftX + extent.cx + 2, y0 - shiftY + extent.cy};

    SetCanvasBrush(c, FBrushStyle, FBrushColor);
    if (FBrushStyle == bsSolid)
        c.FillRect(box);
    c.SetTextAlign(TA_LEFT | TA_TOP);
    c.TextOut(box.Left + 2, box.Top, text);

    // Without this, whatever is drawn next on the canvas would be turned too.
    if (Angle != 0)
        c.SetWorldTransform(before);
    UnSelectFooterRgn(draw);
}

// Save visits the entries in this order, so moving one changes the file's layout. LoadProperty
// runs the same list for a single tag, and Found tells whether an entry took it.
template <class Io>
void TQDStaticText::StoredProperties(Io &io)
{
    io.Integer(TQDFlag::qdAlign, TextAlign);
    io.Integer(TQDFlag::qdAngle, Angle);
    io.String(TQDFlag::qdText, Text);
    io.Font(Font);
}

// The base class's properties come first in the file. The result is the base class's alone; the
// text's own properties are written whatever it is.
bool TQDStaticText::Save(TQDWriter &writer)
{
    const bool result = TQDHeader::Save(writer);
    TQDSaveProperties io(writer);
    StoredProperties(io);
    return result;
}

void TQDStaticText::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    TQDLoadProperty io(flag, reader);
    StoredProperties(io);
    if (!io.Found())
        TQDHeader::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// TQDStaticNote
// ---------------------------------------------------------------------------

TQDStaticNote::TQDStaticNote()
{
    FGType = TQDGType::gStaticNote;
}

TQDEditNote::TQDEditNote()
{
    FGType = TQDGType::gNote;
}

// An option in the set switches its part on, despite the "no" in its name: noBorder draws the
// border and noOpaque fills the background. With neither, the canvas is left untouched.
void TQDStaticNote::DrawFrame(Canvas &canvas, const TRect &frame, const TQDDraw &draw) const
{
    const bool border = Options.Contains(noBorder);
    const bool opaque = Options.Contains(noOpaque);
    if (!border && !opaque)
        return;
    canvas.Pen().Color = Foreground;
    // A filled note without a border still goes through Rectangle, so a clear pen keeps it from
    // getting an outline.
    canvas.Pen().Style = border ? psSolid : psClear;
    canvas.Pen().Width = draw.ScalePenWidth(1);
    canvas.Pen().Mode = pmCopy;
    SetCanvasBrush(canvas, opaque ? bsSolid : bsClear, Background);
    canvas.Rectangle(frame);
}

void TQDStaticNote::DrawText(Canvas &canvas, const TRect &frame, const TQDDraw &draw) const
{
    // The text is laid out at the context's resolution; the canvas keeps its own afterwards.
    const int fontPPI = canvas.FontPPI();
    canvas.SetFontPPI(draw.DPI());
    canvas.SetFont(Font);
    const TRect inner{frame.Left + draw.UnitsToPixels(Margins.Left), frame.Top + draw.UnitsToPixels(Margins.Top),
                      frame.Right - draw.UnitsToPixels(Margins.Right),
                      frame.Bottom - draw.UnitsToPixels(Margins.Bottom)};
    DrawHtml(canvas, EnsureTrailingBreak(Text), inner, true, nullptr, TextAlign, false);
    canvas.SetFontPPI(fontPPI);
}

void TQDStaticNote::Draw(TQDDraw &draw)
{
    const TRect r = PageRect(draw);
    if (Angle == nr0) {
        DrawFrame(draw.canvas(), r, draw);
        DrawText(draw.canvas(), r, draw);
    } else if (r.Width() > 0 && r.Height() > 0) {
        // Laid out upright in a picture of the turned size, then turned into the box.
        const bool quarter = Angle == nr90 || Angle == nr270;
        // For a quarter turn the sides are swapped: a box of 300 by 100 is laid out in a picture
        // of 100 by 300, which the rotation brings back to 300 by 100.
        QImage picture(quarter ? r.Height() : r.Width(), quarter ? r.Width() : r.Height(), QImage::Format_RGB32);
        // A new QImage has undefined pixels and this format has no transparency, so the ground
        // must be laid before the note is drawn.
        picture.fill(Qt::white);
        {
            // The canvas lives only in this inner block, so it is gone before the finished picture
            // is read by transformed.
            PainterCanvas pictureCanvas(picture);
            pictureCanvas.SetDpi(draw.ScreenPPI, draw.ScreenPPI);
            const TRect frame{0, 0, picture.width(), picture.height()};
            DrawFrame(pictureCanvas, frame, draw);
            DrawText(pictureCanvas, frame, draw);
        }
        // Positive degrees turn an image clockwise in Qt, as y runs downwards, whereas the angle
        // of a static text counts counter-clockwise.
        const int degrees = Angle == nr90 ? 90 : Angle == nr180 ? 180 : 270;
        draw.canvas().StretchDraw(r, picture.transformed(QTransform().rotate(degrees)));
    }
    UnSelectFooterRgn(draw);
}

template <class Io>
void TQDStaticNote::StoredProperties(Io &io)
{
    io.Integer(TQDFlag::qdAlign, TextAlign);
    io.Font(Font);
    io.NoteOptions(Options);
    io.Ordinal(TQDFlag::qdAngle, Angle, 4);
    io.String(TQDFlag::qdText, Text);
    io.Rect(TQDFlag::qdRect, Margins);
    io.Color(TQDFlag::qdForeground, Foreground);
    io.Color(TQDFlag::qdBackground, Background);
}

bool TQDStaticNote::Save(TQDWriter &writer)
{
    const bool result = TQDHeaderRectangle::Save(writer);
    TQDSaveProperties io(writer);
    StoredProperties(io);
    return result;
}

void TQDStaticNote::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    TQDLoadProperty io(flag, reader);
    StoredProperties(io);
    if (!io.Found())
        TQDHeaderRectangle::LoadProperty(flag, reader);
}
