#pragma once
// The header band at the top of the wizard dialogs: for the current page a
// bold caption and a word-wrapped comment, at the right end a glyph (drawn
// with a transparent background) or one symbol character on a highlight
// square, and an etched line along the bottom. Wizards set PageNo whenever
// their page changes.

#include "platform/Compat.h"
#include "platform/RectTypes.h"

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

class Canvas;
struct TFont;

class THxWizardHeader : public QWidget {
    Q_OBJECT
public:
    explicit THxWizardHeader(QWidget *parent = nullptr);
    ~THxWizardHeader() override;

    // The caption font is the control's own font. A font's colour is held
    // beside it, as QFont carries none.
    QFont CaptionFont() const { return font(); }
    void SetCaptionFont(const QFont &value);
    const QFont &CommentFont() const { return m_commentFont; }
    void SetCommentFont(const QFont &value);
    const QFont &SymbolFont() const { return m_symbolFont; }
    void SetSymbolFont(const QFont &value);
    void SetCaptionColor(TColor value);
    void SetCommentColor(TColor value);
    TColor SymbolColor() const { return m_symbolColor; }
    void SetSymbolColor(TColor value);
    // 0-based page index; a page past the last caption shows the last one.
    int PageNo() const { return m_pageNo; }
    void SetPageNo(int value);
    const QStringList &Captions() const { return m_captions; }
    void SetCaptions(const QStringList &value);
    const QStringList &Comments() const { return m_comments; }
    void SetComments(const QStringList &value);
    // Only the first character is drawn; painting cuts the rest off.
    const QString &Symbol() const { return m_symbol; }
    void SetSymbol(const QString &value);
    // With a glyph the symbol square is never drawn. Setting it does not repaint.
    const QImage &Glyph() const { return m_glyph; }
    void SetGlyph(const QImage &value);
    bool BufferedDraw() const { return m_bufferedDraw; }
    void SetBufferedDraw(bool value) { m_bufferedDraw = value; }

    // The caption and comment shown for the current page ("Caption" and
    // "Some comment text" while there are none).
    QString CurrentCaption() const;
    QString CurrentComment() const;

    // Paints the whole header on a canvas of the control's size (the paint
    // event uses it, buffered or not).
    void Paint(Canvas &canvas);
    // Where the caption and the comment are drawn, and where the glyph or
    // the symbol square is (empty when there is neither): the glyph keeps
    // the column right of the text however high the header grows.
    QRect TextRect() const;
    QRect GlyphRect() const;

    QSize sizeHint() const override;
    // As high as the caption and the whole comment need at a width, never
    // lower than the classic 60 pixels.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TFont CanvasFont(const QFont &font, TColor color, const Canvas &canvas) const;

    QStringList m_captions;
    QStringList m_comments;
    QFont m_commentFont;
    QFont m_symbolFont;
    TColor m_captionColor = clWindowText;
    TColor m_commentColor = clWindowText;
    TColor m_symbolColor = clHighlightText;
    QString m_symbol;
    QImage m_glyph;
    int m_pageNo = 1;
    bool m_bufferedDraw = false;
};

// The look the three wizards share: "Segoe UI" caption (15 pixels, bold, hot
// light colour) and comment (16 pixels), the symbol "X" in a 35 pixel bold
// symbol face, the wizard glyph, unbuffered drawing. Each wizard then sets its
// own captions and comments.
void ApplyWizardLook(THxWizardHeader &header);
// After the form's fonts are normalised: the caption two points larger than
// the form's font, the comment at its size, so that every wizard's heading
// reads alike.
void SizeWizardFonts(THxWizardHeader &header, const QFont &formFont);
// The wizards' glyph, 48 x 48: a log sheet with a curve and an arrow on a
// background of the bottom-left pixel's colour, which the header leaves out.
QImage WizardGlyph();

// Bitmap routines of the header's painting.
bool BitmapHasImage(const QImage &bitmap);
// The colour of a corner pixel: 1 top-left, 2 bottom-left, 3 top-right, any
// other non-zero value bottom-right; 0 or a bitmap without image gives 0.
TColor BitmapCornerColor(const QImage &bitmap, int corner);
// Every pixel of colour from becomes colour to (system colours resolved).
void ReplaceBitmapColor(QImage &bitmap, TColor from, TColor to);

enum TBitmapLayout { blNone = 0, blStretch = 1, blProportional = 2, blTile = 3 };
enum TBitmapState { bstNormal = 0, bstDisabled = 1, bstHighlighted = 2 };
// Draws the bitmap at (rect left + xOffset, rect top + yOffset); stretched or
// proportionally scaled to the rectangle, or tiled over it from that point.
// The disabled state is embossed on the button face; the highlighted state
// shows white as the button highlight and grey as the button shadow. With
// transparent, pixels of the transparent colour (the button face when
// disabled) leave the canvas as it was.
void DrawBitmap(Canvas &canvas, const QImage &bitmap, const TRect &rect, int xOffset, int yOffset, int layout,
                int state, bool transparent, TColor transparentColor);
