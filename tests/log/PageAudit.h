#pragma once
// Checks over a recorded page drawing, as an engineer looks at a page before
// it goes to a client: every line of text shows whole (not cut by the clip
// it was drawn under, nor by the page), no two labels of one column overlap,
// and no shape reaches past the area it belongs in.
//
// Text boxes follow the fixed metrics of the recording canvas: a line of
// text is its font's height tall and half that wide per character.

#include "support/FixedMetrics.h"
#include "support/RecordingCanvas.h"

#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <vector>

namespace pageaudit {

// One drawn line of text and the rows and columns it covers.
struct TDrawnText {
    QString Text;
    QRect Box;
    const TCanvasRecord *Record = nullptr;
};

// The box of a text record, by its alignment; quarter-turned texts swap
// their width and height.
inline QRect TextBox(const TCanvasRecord &record)
{
    const TTextOp &op = *record.As<TTextOp>();
    const int em = std::max(1, std::abs(record.State.Font.Height));
    const TTextMetric metric = FixedMetrics::Metrics(em);
    const int w = FixedMetrics::TextWidth(op.Text, em);
    const int h = metric.Height;
    const unsigned align = op.Align;
    const int escapement = record.State.Font.Escapement;
    const bool turned = escapement == 900 || escapement == -900 || escapement == 2700;
    if (turned) {
        // Runs along y; the box is centred or starts on the origin.
        const int along = (align & TA_CENTER) == TA_CENTER ? op.Origin.Y - w / 2 : op.Origin.Y - w;
        return QRect(op.Origin.X - h, along, 2 * h, w);
    }
    int left = op.Origin.X;
    if ((align & TA_CENTER) == TA_CENTER)
        left -= w / 2;
    else if (align & TA_RIGHT)
        left -= w;
    int top = op.Origin.Y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= metric.Ascent;
    else if (align & TA_BOTTOM)
        top -= h;
    return QRect(left, top, w, h);
}

inline std::vector<TDrawnText> DrawnTexts(const RecordingCanvas &canvas)
{
    std::vector<TDrawnText> texts;
    for (const TCanvasRecord &record : canvas.Records())
        if (const TTextOp *op = record.As<TTextOp>(); op && !op->Text.trimmed().isEmpty())
            texts.push_back({op->Text, TextBox(record), &record});
    return texts;
}

// What of a page may show of a text: the page within the text's clip.
inline QRegion ShownArea(const TDrawnText &text, const QRect &page)
{
    QRegion shown(page);
    if (text.Record->State.Clip)
        shown = shown.intersected(*text.Record->State.Clip);
    return shown;
}

// The texts that show on the page at least in part (a text drawn wholly
// outside its clip is not seen).
inline std::vector<TDrawnText> VisibleTexts(const RecordingCanvas &canvas, const QRect &page)
{
    std::vector<TDrawnText> visible;
    for (const TDrawnText &text : DrawnTexts(canvas))
        if (!ShownArea(text, page).intersected(text.Box).isEmpty())
            visible.push_back(text);
    return visible;
}

// The rows of a text that its clip (and the page) hide: the text is cut
// when its box is partly, not wholly, inside what may show. A text wholly
// hidden is not drawn at all and is no fault here.
inline bool IsCut(const TDrawnText &text, const QRect &page)
{
    const QRegion shown = ShownArea(text, page);
    const QRegion visible = shown.intersected(text.Box);
    if (visible.isEmpty())
        return false;
    // Rows count, not the odd column of a glyph's side bearing.
    const QRect inner = text.Box.adjusted(1, 1, -1, -1);
    return !QRegion(inner).subtracted(shown).isEmpty();
}

// Texts cut by their clip or the page, as "text @ x,y" for a message.
inline QStringList CutTexts(const RecordingCanvas &canvas, const QRect &page)
{
    QStringList cut;
    for (const TDrawnText &text : DrawnTexts(canvas))
        if (IsCut(text, page))
            cut << QStringLiteral("'%1' @ %2,%3").arg(text.Text).arg(text.Box.x()).arg(text.Box.y());
    return cut;
}

// Pairs of texts whose boxes overlap among those that start inside the
// columns [left, right) (one column's labels), shrunk by a pixel so that
// touching edges do not count.
inline QStringList OverlappingTexts(const RecordingCanvas &canvas, int left, int right)
{
    std::vector<TDrawnText> texts;
    for (const TDrawnText &text : DrawnTexts(canvas))
        if (text.Box.center().x() >= left && text.Box.center().x() < right)
            texts.push_back(text);
    QStringList pairs;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].Box.adjusted(0, 1, 0, -1).intersects(texts[j].Box.adjusted(0, 1, 0, -1)))
                pairs << QStringLiteral("'%1' / '%2'").arg(texts[i].Text, texts[j].Text);
    return pairs;
}

}  // namespace pageaudit
