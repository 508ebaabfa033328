#pragma once
// Small readers of a compiled log's recording shared by the symbol, well,
// water level and text column dialog tests, and the check that a refused
// Apply showed its message and focused its control.

#include "ItemDialogTestSupport.h"

#include "support/RecordingCanvas.h"

// Texts drawn with a font of the colour.
inline int TextsInColour(const RecordingCanvas &canvas, TColor colour)
{
    int count = 0;
    for (const TCanvasRecord &record : canvas.Records())
        if (record.As<TTextOp>() && record.State.Font.Color == colour)
            ++count;
    return count;
}

// Shapes filled with a solid brush of the colour.
inline int SolidFillsInColour(const RecordingCanvas &canvas, TColor colour)
{
    int count = 0;
    for (const TCanvasRecord &record : canvas.Records())
        if (record.As<TShapeOp>() && record.State.Brush.Style == bsSolid && record.State.Brush.Color == colour)
            ++count;
    return count;
}

// Pictures whose top left pixel has the colour.
inline int PicturesOnColour(const RecordingCanvas &canvas, TColor colour)
{
    int count = 0;
    for (const TCanvasRecord &record : canvas.Records())
        if (const TImageOp *image = record.As<TImageOp>())
            if (!image->Image.isNull() && image->Image.pixelColor(0, 0) == ToQColor(colour))
                ++count;
    return count;
}

// The focus is on the control (or on the edit inside it).
inline bool HasFocus(const QWidget &dialog, const QWidget *control)
{
    const QWidget *focus = dialog.focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// The last message shown begins with the text (a warning notice adds a rule line).
inline bool LastMessageIs(const ScriptedUiServices &ui, const QString &text)
{
    const QStringList messages = ui.messages();
    return !messages.isEmpty() && messages.last().startsWith(text);
}
