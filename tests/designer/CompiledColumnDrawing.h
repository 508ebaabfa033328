#pragma once
// What a compiled body column draws over a depth range: the column of a kind
// drawn on a recording canvas as one page from top to base depth (ten inches
// of body), and the questions the dialog tests ask of the recording.

#include "../log/LogTestSupport.h"

#include "log/QDGraphics.h"
#include "log/QDBaseList.h"

#include <functional>
#include <memory>
#include <optional>

// The first compiled object of the class T in the log, or null.
template <class T>
T *FirstCompiled(TQDBaseList &log)
{
    for (int i = 0; i < log.Count(); ++i)
        if (auto *object = dynamic_cast<T *>(log.Items(i)))
            return object;
    return nullptr;
}

// One page from top to base depth (ten inches of body) on a recording
// canvas; drawObjects puts the compiled objects on it.
inline std::unique_ptr<RecordingDraw> DrawOnePage(double top, double base,
                                                  const std::function<void(TQDDraw &)> &drawObjects)
{
    auto recording = std::make_unique<RecordingDraw>(96);
    TQDDraw &draw = recording->draw;
    draw.YScale = (base - top) / 10.0;
    draw.StartDepth = top;
    draw.TotalDepth = base;
    draw.PattFactor = 1.0;
    draw.CurrPage = TLVPage();
    draw.CurrPage.Top = top;
    draw.CurrPage.Base = base;
    draw.CurrPage.BodyStart = 0.5;
    draw.CurrPage.BodyEnd = 10.5;
    draw.CurrPage.TopPage = true;
    draw.CurrPage.LastPage = true;
    draw.CurrPageRect = {0, 0, 1600, draw.RealToPixels(11.0)};
    draw.SetBodyClipRegions(draw.CurrPageRect);
    draw.CurrPageBodyTop = draw.BodyRect.Top;
    draw.CurrPageBodyBase = std::min(draw.BodyRect.Bottom, draw.DepthToPixels(draw.TotalDepth));
    drawObjects(draw);
    draw.DeleteBodyClipRegions();
    return recording;
}

// The object drawn alone as one page from top to base depth.
inline std::unique_ptr<RecordingDraw> DrawColumnPage(TQDBase &column, double top, double base)
{
    return DrawOnePage(top, base, [&column](TQDDraw &draw) { column.Draw(draw); });
}

// How many shapes (of the kind, when one is given) were drawn with a pen of
// that colour.
inline int ShapesWithPen(const RecordingCanvas &canvas, TColor color, std::optional<TShapeKind> kind = std::nullopt)
{
    int count = 0;
    for (const TCanvasRecord &record : canvas.Records()) {
        const TShapeOp *shape = record.As<TShapeOp>();
        if (shape && (!kind || shape->Kind == *kind) && record.State.Pen.Color == color)
            ++count;
    }
    return count;
}
