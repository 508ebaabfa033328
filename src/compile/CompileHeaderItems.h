#pragma once
// Compiling the items of the title page, headers and footers: texts and notes
// (the edit kinds filled from the data file's entries), lines, rectangles,
// pictures, pattern and symbol boxes, and the three legends. Every object gets
// its item's section and place; a text's place is measured at 96 pixels per
// inch, whatever the screen, so the compiled log does not depend on the
// machine that compiled it.

#include "platform/Canvas.h"
#include "platform/RectTypes.h"

#include <QImage>
#include <QString>

#include <memory>

class TCompileContext;
class TldStaticText;

// The canvas texts are measured on: by default one at 96 pixels per inch;
// tests put a fixed-metrics canvas in its place.
Canvas &CompileMeasureCanvas();
void SetCompileMeasureCanvas(std::unique_ptr<Canvas> canvas);

// A compile on a thread of its own (a batch run beside the window) measures
// on a canvas of that thread while this lives there: the shared one keeps
// font state between calls, and the window's thread may compile meanwhile.
// The canvas is the default one, made afresh.
class TOwnCompileMeasure {
public:
    TOwnCompileMeasure();
    ~TOwnCompileMeasure();
    TOwnCompileMeasure(const TOwnCompileMeasure &) = delete;
    TOwnCompileMeasure &operator=(const TOwnCompileMeasure &) = delete;

private:
    QImage m_device;
    std::unique_ptr<Canvas> m_canvas;
    Canvas *m_before = nullptr;
};

// The compiled rectangle of a text item showing Text: its anchor as the
// top-left corner and the measured size of the text (turned by the item's
// angle), in thousandths of an inch.
TRect CompiledTextRect(const TldStaticText &Item, const QString &Text);

// The text of the data file's entry of that name in its edit-text tables
// (Notes: its edit-note tables), searched in the data module's order; the
// first non-empty one, or an empty text.
QString DataEntryText(const TCompileContext &Context, const QString &Name, bool Notes);
