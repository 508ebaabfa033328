/*
 * Implements two families of header wording: notes, which lay out HTML inside a box with margins,
 * and texts, a string hung on an anchor point whose bounds are measured rather than stored. In
 * each family the static and the edit kind share one class, and the ldID set last by the
 * constructor selects the hint, the element name and the table of children. Text bounds come from
 * one measuring canvas shared through the application context, so the font has to be put on it
 * before each measurement. Positions are kept without zoom, which is applied on the way to the
 * screen and divided out on the way back.
 */
#include "design/ldHeaderTextObjs.h"

#include "design/RotateRectangle.h"
#include "design/ldItemClasses.h"
#include "design/ldItemElement.h"
#include "platform/AppContext.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "resources/RTFEditor.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXStrings.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The measuring canvas of the run; the default one follows the screen's resolution.
struct DesignMeasure {
    // Declared before the canvas so that it is destroyed after it: the default canvas paints on
    // this image and must not outlive it.
    QImage device;
    std::unique_ptr<Canvas> canvas;
    int ppi = 0;  // the resolution the default canvas was made for
    // True while a canvas from SetDesignMeasureCanvas is in use. Such a canvas is not replaced
    // when the screen's resolution changes.
    bool installed = false;
};

// Longest side, in pixels, of the picture a turned note is laid out on. At three bytes a pixel,
// one row of this length takes 60,000 bytes.
constexpr int kMaxNoteImageSide = 20000;

QString NoteTextToFile(const QString &text)
{
    QString result = text;
    return result.replace(QStringLiteral("\r\n"), QStringLiteral("/*"));
}

QString NoteTextFromFile(const QString &text)
{
    // Every mark becomes a carriage return and line feed, the form of break that the writer looks
    // for.
    QString result = text;
    return result.replace(QStringLiteral("/*"), QStringLiteral("\r\n"));
}

// A font on a canvas, grown by the zoom when the item draws on its own canvas.
void TakeFont(Canvas &ACanvas, const TFont &font, int zoom)
{
    // The font has to be set first, since the size to be enlarged is read back from the canvas: 10
    // points at zoom 2 become 20.
    ACanvas.SetFont(font);
    if (zoom != 1)
        ACanvas.Font().SetSize(ACanvas.Font().Size() * zoom);
}

// The edit kinds keep a group, which the controller's group list gathers.
void AddGroupAfterDialog(TldBase &item, bool editKind)
{
    // The entry list is refreshed for static items too; the group is added just for the edit
    // kinds, and not without a controller.
    item.UpdateEntList();
    if (editKind && item.Controller)
        item.Controller->GroupList.append(item.Group);
}

// ---------------------------------------------------------------------------
// Note children, in write order
// ---------------------------------------------------------------------------
using NoteForm = TldChildForm<TldStaticNote>;

// These children are common to both kinds of note. ANGLE is a code for quarter turns, not degrees,
// and is held to the range of a signed byte before the cast, so 300 is kept as 127 and Draw then
// shows the note unturned.
constexpr std::array<NoteForm, 8> kNoteChildren = {{
    {"BACKGROUND", [](TldStaticNote &i, XmlElement c) { i.Background = LoadColorFromXML(c); },
     [](const TldStaticNote &i, XmlElement e) { WriteColorChild(e, "BACKGROUND", i.Background); }},
    {"FOREGROUND", [](TldStaticNote &i, XmlElement c) { i.Foreground = LoadColorFromXML(c); },
     [](const TldStaticNote &i, XmlElement e) { WriteColorChild(e, "FOREGROUND", i.Foreground); }},
    {"TEXT", [](TldStaticNote &i, XmlElement c) { i.Text = NoteTextFromFile(ReadText(c)); },
     [](const TldStaticNote &i, XmlElement e) { WriteTextChild(e, "TEXT", NoteTextToFile(i.Text)); }},
    {"FONT", [](TldStaticNote &i, XmlElement c) { LoadFontFromXML(c, i.Font); },
     [](const TldStaticNote &i, XmlElement e) { WriteFontChild(e, "FONT", i.Font); }},
    {"TEXTALIGN", [](TldStaticNote &i, XmlElement c) { i.TextAlign = ReadInt(c); },
     [](const TldStaticNote &i, XmlElement e) { WriteIntChild(e, "TEXTALIGN", i.TextAlign); }},
    {"OPTIONS", [](TldStaticNote &i, XmlElement c) { i.Options = LoadNoteOptionsFromXML(c); },
     [](const TldStaticNote &i, XmlElement e) { SaveNoteOptionsToXML(e.appendChild("OPTIONS"), i.Options); }},
    {"ANGLE", [](TldStaticNote &i, XmlElement c) { i.Angle = TNoteRotate(std::clamp(ReadInt(c), -128, 127)); },
     [](const TldStaticNote &i, XmlElement e) { WriteIntChild(e, "ANGLE", int(i.Angle)); }},
    {"MARGINS", [](TldStaticNote &i, XmlElement c) { i.Margins = ReadRect(c, i.QD8); },
     [](const TldStaticNote &i, XmlElement e) { WriteRectChild(e, "MARGINS", i.Margins, i.LocID); }},
}};

// The edit note also names its data entry and group, first.
constexpr std::array<NoteForm, 2> kEditNoteNames = {{
    {"ENTNAME", [](TldStaticNote &i, XmlElement c) { i.EntName = ReadText(c); },
     [](const TldStaticNote &i, XmlElement e) { WriteTextChild(e, "ENTNAME", i.EntName); }},
    {"GROUP", [](TldStaticNote &i, XmlElement c) { i.Group = ReadText(c); },
     [](const TldStaticNote &i, XmlElement e) { WriteTextChild(e, "GROUP", i.Group); }},
}};

constexpr auto kStaticNoteChildren = kNoteChildren;
// The names come first in the joined table, and with them in the written element: two names, then
// the eight shared children.
constexpr auto kEditNoteChildren = ConcatForms(kEditNoteNames, kNoteChildren);

// ---------------------------------------------------------------------------
// Text children, in write order
// ---------------------------------------------------------------------------
using TextForm = TldChildForm<TldStaticText>;

// Unlike in a note, TEXT is stored here without any marks for line breaks, and ANGLE is in degrees
// and taken as read.
constexpr std::array<TextForm, 7> kTextChildren = {{
    {"BACKGROUND", [](TldStaticText &i, XmlElement c) { i.Background = LoadColorFromXML(c); },
     [](const TldStaticText &i, XmlElement e) { WriteColorChild(e, "BACKGROUND", i.Background); }},
    // The foreground is written for the file's other readers but not read back.
    {"FOREGROUND", nullptr,
     [](const TldStaticText &i, XmlElement e) { WriteColorChild(e, "FOREGROUND", i.Foreground); }},
    {"TEXT", [](TldStaticText &i, XmlElement c) { i.Text = ReadText(c); },
     [](const TldStaticText &i, XmlElement e) { WriteTextChild(e, "TEXT", i.Text); }},
    {"FONT", [](TldStaticText &i, XmlElement c) { LoadFontFromXML(c, i.Font); },
     [](const TldStaticText &i, XmlElement e) { WriteFontChild(e, "FONT", i.Font); }},
    {"TEXTALIGN", [](TldStaticText &i, XmlElement c) { i.TextAlign = ReadInt(c); },
     [](const TldStaticText &i, XmlElement e) { WriteIntChild(e, "TEXTALIGN", i.TextAlign); }},
    {"ANGLE", [](TldStaticText &i, XmlElement c) { i.Angle = ReadInt(c); },
     [](const TldStaticText &i, XmlElement e) { WriteIntChild(e, "ANGLE", i.Angle); }},
    {"FILLBG", [](TldStaticText &i, XmlElement c) { i.FillBG = ReadBool(c); },
     [](const TldStaticText &i, XmlElement e) { WriteBoolChild(e, "FILLBG", i.FillBG); }},
}};

constexpr std::array<TextForm, 2> kEditTextNames = {{
    {"ENTNAME", [](TldStaticText &i, XmlElement c) { i.EntName = ReadText(c); },
     [](const TldStaticText &i, XmlElement e) { WriteTextChild(e, "ENTNAME", i.EntName); }},
    {"GROUP", [](TldStaticText &i, XmlElement c) { i.Group = ReadText(c); },
     [](const TldStaticText &i, XmlElement e) { WriteTextChild(e, "GROUP", i.Group); }},
}};

constexpr auto kStaticTextChildren = kTextChildren;
constexpr auto kEditTextChildren = ConcatForms(kEditTextNames, kTextChildren);

// The kind's own hint word: the edit kinds show their group and name.
QString TextHint(const TldBase &item, bool editKind, const QString &baseHint)
{
    // Group A with entry B gives A/B in front of the base hint.
    if (editKind)
        return item.Group + u'/' + item.EntName + baseHint;
    // Static texts come through here as well, so they show the same word as static notes.
    return QStringLiteral("Static-Note") + baseHint;
}

}  // namespace

// The reference holds until the canvas is rebuilt or another is installed, so fetch it afresh for
// each use. The font on it is whatever the last caller left there.
Canvas &DesignMeasureCanvas()
{
    DesignMeasure &measure = AppContext::instance().service<DesignMeasure>();
    const int ppi = ScreenMetrics::screenPpi();
    if (!measure.canvas || (!measure.installed && measure.ppi != ppi)) {
        // The old canvas goes before the image it paints on is replaced.
        measure.canvas.reset();
        // One pixel is enough, because text is measured on this image and not drawn.
        measure.device = QImage(1, 1, QImage::Format_RGB32);
        auto canvas = std::make_unique<PainterCanvas>(measure.device);
        // Sizes in points depend on this resolution: at 96 per inch, 12 points are 16 pixels.
        canvas->SetDpi(ppi, ppi);
        measure.canvas = std::move(canvas);
        measure.ppi = ppi;
        measure.installed = false;
    }
    return *measure.canvas;
}

void SetDesignMeasureCanvas(std::unique_ptr<Canvas> canvas)
{
    DesignMeasure &measure = AppContext::instance().service<DesignMeasure>();
    measure.canvas = std::move(canvas);
    // The member is tested, not the parameter, which the move has emptied. Passing null therefore
    // ends the installation, and the next request makes a default canvas.
    measure.installed = bool(measure.canvas);
}

TFont RememberedTextFont(const TldController *controller)
{
    // Without a controller the defaults of a fresh settings object apply, so an item can be
    // constructed without one.
    const TFontDefaults defaults = controller ? controller->Settings().TextFont : TDesignSettings().TextFont;
    TFont font;
    font.Name = defaults.Name;
    font.SetSize(defaults.Size);
    font.Color = defaults.Color;
    font.Style = defaults.Style;
    return font;
}

// ===========================================================================
// Notes
// ===========================================================================
TldStaticNote::TldStaticNote(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBase(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldStaticNote;
}

TldEditNote::TldEditNote(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldStaticNote(AParent, Cntrlr, ALocID)
{
    Text = Group = QStringLiteral("Edit-Note");
    // The base constructor has already set the static kind; this later assignment makes the shared
    // methods treat the object as an edit note.
    ldID = ldNote;
}

QString TldStaticNote::BuildHint()
{
    return TextHint(*this, ldID == ldNote, TldBase::BuildHint());
}

bool TldStaticNote::SaveToXML(XmlElement inode) const
{
    if (ldID == ldNote)
        return SaveItemElement(*this, inode, "HEADER_EDIT_NOTE", kEditNoteChildren);
    return SaveItemElement(*this, inode, "HEADER_STATIC_NOTE", kStaticNoteChildren);
}

bool TldStaticNote::LoadFromXML(XmlElement inode)
{
    if (ldID == ldNote)
        return LoadItemElement(*this, inode, kEditNoteChildren);
    return LoadItemElement(*this, inode, kStaticNoteChildren);
}

bool TldStaticNote::ModifyProperties()
{
    const bool applied = RunPropertyDialog(*this);
    // A cancelled dialog leaves the entry and group lists untouched.
    if (applied)
        AddGroupAfterDialog(*this, ldID == ldNote);
    return applied;
}

void TldStaticNote::Draw(Canvas &ACanvas, const TRect &r)
{
    const int ppi = ScreenMetrics::screenPpi();
    // Shared by the direct and the turned drawing. Zoom affects the font size here; the box is
    // taken as already in the target's pixels.
    auto paint = [this, ppi](Canvas &target, const TRect &box, int zoom) {
        // An option in the set switches its feature on: noBorder means a border is drawn, noOpaque
        // that the ground is filled.
        const bool border = Options.Contains(noBorder);
        const bool opaque = Options.Contains(noOpaque);
        if (border || opaque) {
            // Rectangle both outlines and fills, so whichever part is not wanted is turned off
            // through a clear pen or brush.
            target.Pen().Style = border ? psSolid : psClear;
            target.Pen().Color = Foreground;
            target.Brush().Style = opaque ? bsSolid : bsClear;
            target.Brush().Color = Background;
            target.Rectangle(box);
            // A filled note without a border has cleared the pen, and drawing that follows would
            // otherwise inherit that.
            target.Pen().Style = psSolid;
        }
        // Margins are in thousandths of an inch: 125 at 96 pixels per inch insets the text by 12
        // pixels.
        const TRect inner{box.Left + MulDiv(Margins.Left, ppi, 1000), box.Top + MulDiv(Margins.Top, ppi, 1000),
                          box.Right - MulDiv(Margins.Right, ppi, 1000), box.Bottom - MulDiv(Margins.Bottom, ppi, 1000)};
        TakeFont(target, Font, zoom);
        // The alignment was read from the file as a plain integer, so it is brought into the range
        // 0 to 2 here.
        DrawHtml(target, EnsureTrailingBreak(Text), inner, true, nullptr, std::clamp(TextAlign, 0, 2), false);
    };

    // The number of quarter turns. An angle outside the known values draws the note upright.
    const int turns = Angle >= nr0 && Angle <= nr270 ? int(Angle) : 0;
    if (turns == 0) {
        paint(ACanvas, r, IsOwnCanvas(ACanvas) ? Zoom() : 1);
        return;
    }
    // A turned note is laid out on a picture of its own, unturned, and the
    // picture is turned into place.
    const bool across = turns != 2;
    // A quarter or three-quarter turn exchanges the sides: a box 300 wide and 100 high needs a
    // picture 100 wide and 300 high, which fits once turned.
    const int width = across ? r.Height() : r.Width();
    const int height = across ? r.Width() : r.Height();
    if (width <= 0 || height <= 0 || width > kMaxNoteImageSide || height > kMaxNoteImageSide)
        return;
    QImage picture(width, height, QImage::Format_RGB888);
    // An inch is 0.0254 metres, so 96 pixels per inch become 3780 per metre.
    const int dotsPerMeter = int(std::lround(ppi / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    // A new image has undefined contents. The format also has no transparency, so a note without a
    // filled ground still lays white over its box.
    picture.fill(Qt::white);
    {
        // The inner block ends the painting before the picture is read for turning.
        PainterCanvas canvas(picture);
        canvas.SetDpi(ppi, ppi);
        paint(canvas, {0, 0, width, height}, 1);
    }
    // Positive angles turn clockwise on screen, 90 degrees for each step.
    ACanvas.StretchDraw(r, picture.transformed(QTransform().rotate(90.0 * turns)));
}

// ===========================================================================
// Texts
// ===========================================================================
TldStaticText::TldStaticText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldBase(AParent, Cntrlr, ALocID), Font(RememberedTextFont(Cntrlr))
{
    ldID = ldStatText;
    // The colour shows once FillBG is set; until then Draw does not use it.
    Background = clYellow;
}

TldEditText::TldEditText(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID)
    : TldStaticText(AParent, Cntrlr, ALocID)
{
    Text = Group = QStringLiteral("Edit-Text");
    ldID = ldEdText;
}

TPoint TldStaticText::LocPt() const
{
    return InchsToPixelsPt(Location.TopLeft());
}

void TldStaticText::SetLocPt(TPoint pt)
{
    // The location shrinks to a point, right equal to left and bottom equal to top. The point is
    // expected in pixels without zoom.
    Location = PixelsToInchsRect({pt.X, pt.Y, pt.X, pt.Y});
}

// Measures with the font already on the canvas, so TakeFont must come first. In TextAlign, 2 is
// right, 1 centre and 8 bottom, and right wins over centre. A text of 100 by 20 at anchor (200,
// 50) with alignment 9 spans 150 to 250 across and 30 to 50 down.
TRect TldStaticText::TextBox(Canvas &ACanvas, TPoint anchor) const
{
    const TSize extent = ACanvas.TextExtent(Text);
    const bool right = (TextAlign & 2) != 0;
    const bool centre = !right && (TextAlign & 1) != 0;
    const bool bottom = (TextAlign & 8) != 0;
    TRect box{anchor.X, anchor.Y, anchor.X + extent.cx, anchor.Y + extent.cy};
    const int dx = right ? -extent.cx : (centre ? -(extent.cx / 2) : 0);
    const int dy = bottom ? -extent.cy : 0;
    return box.Offset(dx, dy);
}

TRect TldStaticText::TextRect() const
{
    Canvas &canvas = DesignMeasureCanvas();
    const int zoom = Zoom();
    // Other items measure on the same canvas, so the font is set anew each time.
    TakeFont(canvas, Font, zoom);
    const TPoint p = MultiplyPoint(LocPt(), zoom);
    if (Angle == 0)
        return TextBox(canvas, p);
    // A turned text is worked out in fractions: its upright corners are turned about the anchor
    // and the box around them is returned. A text of 100 by 20 turned by 90 degrees gives a box
    // about 20 wide and 100 high.
    const TSize extent = canvas.TextExtent(Text);
    const double w = extent.cx;
    const double h = extent.cy;
    double x1 = p.X, x2 = p.X + w;
    if (TextAlign & 2) {
        x1 = p.X - w;
        x2 = p.X;
    } else if (TextAlign & 1) {
        x1 = p.X - w / 2;
        x2 = p.X + w / 2;
    }
    const double y1 = (TextAlign & 8) ? p.Y - h : p.Y;
    const double y2 = (TextAlign & 8) ? p.Y : p.Y + h;
    return CornersBounds(RotateCornersAbout(CornersOfRect(x1, y1, x2, y2), Angle, {double(p.X), double(p.Y)}));
}

TRect TldStaticText::MeasuredBounds() const
{
    return PixelsToInchs(TextRect());
}

TRect TldStaticText::GetScreenBounds() const
{
    // The control's own rectangle: the text with room for the handle around it.
    return BoundsRect();
}

TRect TldStaticText::BoundsRect() const
{
    // Local coordinates count from the corner of this enlarged box, so the anchor of an upright,
    // left and top aligned text lies at (g, g).
    const int g = GrabSize().GSize();
    const TRect r = TextRect();
    return {r.Left - g, r.Top - g, r.Right + g, r.Bottom + g};
}

void TldStaticText::ResetBounds(TRect)
{
    // A text is placed by its anchor; its bounds follow from it.
}

void TldStaticText::UpdateBounds()
{
    // The bounds are measured whenever they are asked for.
}

TGrabber TldStaticText::SetGrabber(int, int)
{
    // A text has no edges to drag, since its size follows from font and wording; every grab is a
    // move.
    GrabHandle = gMove;
    return GrabHandle;
}

TPoint TldStaticText::GetLocalPoint()
{
    const TPoint p = MultiplyPoint(LocPt(), Zoom());
    const TRect b = BoundsRect();
    return {p.X - b.Left, p.Y - b.Top};
}

void TldStaticText::SetLocalPoint(TPoint pt)
{
    // The bounds depend on the anchor, so they are read before it changes. The rest undoes
    // GetLocalPoint: add the corner, then divide out the zoom.
    const TRect b = BoundsRect();
    SetLocPt(DividePoint({pt.X + b.Left, pt.Y + b.Top}, Zoom()));
}

void TldStaticText::DrawHandles(Canvas &ACanvas, const TRect &)
{
    if (!IsSelected())
        return;
    const TPoint p = GetLocalPoint();
    DrawHandle(ACanvas, p.X, p.Y);
}

void TldStaticText::OffsetPosition(TPoint D)
{
    // D is in zoomed pixels while the anchor is kept without zoom, so the step is divided before
    // it is added.
    const TPoint step = DividePoint(D, Zoom());
    const TPoint p = LocPt();
    SetLocPt({p.X + step.X, p.Y + step.Y});
}

void TldStaticText::SetPosition(TRect R)
{
    // The corner of R becomes the anchor itself, whatever the alignment; its other two edges are
    // ignored.
    SetLocPt(DividePoint(R.TopLeft(), Zoom()));
}

int TldStaticText::SectionBottom() const
{
    // Location is a mere point, so the lower edge has to be measured.
    return MeasuredBounds().Bottom;
}

TRect TldStaticText::PasteExtent() const
{
    // Four font heights wide and one high at the anchor: enough to tell whether it shows.
    const int fontHeight = std::abs(MulDiv(Font.Size(), ScreenMetrics::screenPpi(), 72));
    // At 96 pixels per inch a 12-point font is 16 high, which gives a box of 64 by 16. Neither
    // wording nor alignment is considered.
    const TPoint p = MultiplyPoint(LocPt(), Zoom());
    return {p.X, p.Y, p.X + 4 * fontHeight, p.Y + fontHeight};
}

QString TldStaticText::BuildHint()
{
    return TextHint(*this, ldID == ldEdText, TldBase::BuildHint());
}

void TldStaticText::ReportLocation(QStringList &sl)
{
    // A static text is identified by its wording in the first entry, provided the list has one.
    if (ldID == ldStatText && !sl.isEmpty())
        sl[0] = Text;
    // Two numbers suffice, because SetLocPt makes right and bottom repeat them.
    for (int v : {Location.Left, Location.Top})
        sl << Format(QStringLiteral("%.2f"), {ReportUnit(v)}, LocalFormatSettings());
}

bool TldStaticText::ModifyProperties()
{
    const bool applied = RunPropertyDialog(*this);
    if (applied)
        AddGroupAfterDialog(*this, ldID == ldEdText);
    return applied;
}

bool TldStaticText::SaveToXML(XmlElement inode) const
{
    if (ldID == ldEdText)
        return SaveItemElement(*this, inode, "HEADER_EDIT_TEXT", kEditTextChildren);
    return SaveItemElement(*this, inode, "HEADER_STATIC_TEXT", kStaticTextChildren);
}

bool TldStaticText::LoadFromXML(XmlElement inode)
{
    if (ldID == ldEdText)
        return LoadItemElement(*this, inode, kEditTextChildren);
    return LoadItemElement(*this, inode, kStaticTextChildren);
}

void TldStaticText::Draw(Canvas &ACanvas, const TRect &r)
{
    const bool own = IsOwnCanvas(ACanvas);
    // The font must be on the canvas before TextHeight and TextBox are called below, as both
    // measure with it.
    TakeFont(ACanvas, Font, own ? Zoom() : 1);
    TPoint anchor;
    if (own) {
        // The item's own canvas starts at the corner of BoundsRect, so the anchor is shifted by
        // that corner, as in GetLocalPoint.
        const TPoint p = MultiplyPoint(LocPt(), Zoom());
        const TRect b = BoundsRect();
        anchor = {p.X - b.Left, p.Y - b.Top};
    } else {
        // Elsewhere (the design preview) the text stands at the item's place on that canvas.
        anchor = {r.Left, r.Top + ACanvas.TextHeight(QStringLiteral("A"))};
    }
    const QTransform saved = ACanvas.WorldTransform();
    if (Angle != 0) {
        // The vertical axis points down, so the sign is reversed to make a positive angle turn
        // anticlockwise: at 90 degrees the text reads upward.
        const double radians = -Angle * std::numbers::pi / 180;
        const double s = std::sin(radians);
        const double c = std::cos(radians);
        const double ax = anchor.X;
        const double ay = anchor.Y;
        // The last two terms keep the anchor in place while everything turns about it. Multiplying
        // by the saved transform on the right applies the turn first and the canvas's own mapping
        // after it.
        ACanvas.SetWorldTransform(QTransform(c, s, -s, c, ax - c * ax + s * ay, ay - c * ay - s * ax) * saved);
    }
    // The box is the upright one; the transform turns the ground and the text together.
    const TRect box = TextBox(ACanvas, anchor);
    const TRect ground{box.Left - 2, box.Top - 2, box.Right + 2, box.Bottom + 2};
    if (FillBG || ldID == ldEdText) {
        // A filled ground in the item's colour; an edit text shows on silver in the design.
        ACanvas.Brush().Style = bsSolid;
        ACanvas.Brush().Color = FillBG ? Background : clSilver;
        ACanvas.FillRect(ground);
    }
    ACanvas.SetBkMode(bkTransparent);
    // The alignment is already worked into the box, so the text is written from its upper left
    // corner.
    const unsigned align = ACanvas.SetTextAlign(TA_LEFT | TA_TOP);
    ACanvas.TextOut(box.Left, box.Top, Text);
    ACanvas.SetTextAlign(align);
    // Put back even when no turn was made, which is then without effect.
    ACanvas.SetWorldTransform(saved);
}
