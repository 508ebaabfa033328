#pragma once
// Shared pieces of the compiled-log tests: a settings object in a temporary
// home, small pattern and symbol libraries, a drawing context on a recording
// canvas, and a text form of a recording that two drawings can be compared by.

#include "design/ldTypes.h"
#include "log/LVHeader.h"
#include "log/QDBaseList.h"
#include "log/QDDraw.h"
#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "support/RecordingCanvas.h"
#include "resources/PatLineGx.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/QdDna.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh application context with a settings object of the test's own.
class LogTest : public ::testing::Test {
protected:
    QString TempPath(const QString &name) const { return m_home.filePath(name); }

private:
    TestHome m_home;
};

// Pattern 0 is empty; pattern 1 a diagonal over its tile.
inline void FillPatternLibrary(TPatternList &patterns)
{
    patterns.Clear();
    patterns.Add(std::make_unique<TPattern>());
    TPattern *diagonal = patterns.Add(std::make_unique<TPattern>());
    auto line = std::make_unique<TPatLine>(diagonal);
    line->AddPoint({0, 0});
    line->AddPoint({1000, 1000});
    diagonal->Add(std::move(line));
}

// Symbols 0 and 1: a cross.
inline void FillSymbolLibrary(TSymbolList &symbols)
{
    symbol_type cross;
    cross.total_segments = 2;
    cross.segment[0] = {-8, 0, 8, 0};
    cross.segment[1] = {0, -8, 0, 8};
    symbols.List() = {cross, cross};
}

// A context on a recording canvas, its page values from a header.
struct RecordingDraw {
    explicit RecordingDraw(int dpi = 96) : canvas(dpi)
    {
        draw.fCanvas = &canvas;
        draw.fDPI = dpi;
        draw.ScreenPPI = 96;
        draw.SetViewRect({-100000, -100000, 1000000, 1000000});
    }
    RecordingCanvas canvas;
    TQDDraw draw;
};

inline std::string RectText(const TRect &r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

// One line per record: the primitive and the state it was drawn in.
inline std::vector<std::string> RecordingText(const RecordingCanvas &canvas)
{
    std::vector<std::string> lines;
    for (const TCanvasRecord &record : canvas.Records()) {
        QString line;
        QTextStream out(&line);
        const TCanvasState &s = record.State;
        out << "pen " << s.Pen.Color << '/' << s.Pen.Width << '/' << int(s.Pen.Style) << '/' << int(s.Pen.Mode)
            << " brush " << s.Brush.Color << '/' << int(s.Brush.Style) << (s.Brush.Bitmap ? "/bitmap" : "") << " bk "
            << int(s.BkMode) << '/' << s.BkColor << " align " << s.TextAlign;
        const QTransform &t = s.Transform;
        out << " xf " << t.m11() << ',' << t.m12() << ',' << t.m21() << ',' << t.m22() << ',' << t.dx() << ','
            << t.dy();
        if (s.Clip) {
            out << " clip";
            for (const QRect &r : *s.Clip)
                out << ' ' << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height();
        }
        if (const TShapeOp *shape = record.As<TShapeOp>()) {
            out << " shape " << int(shape->Kind);
            for (const TPoint &p : shape->Points)
                out << ' ' << p.X << ',' << p.Y;
        } else if (const TTextOp *text = record.As<TTextOp>()) {
            out << " text '" << text->Text << "' at " << text->Origin.X << ',' << text->Origin.Y << " align "
                << text->Align << " font " << s.Font.Name << '/' << s.Font.Height << '/' << s.Font.Style.Bits() << '/'
                << s.Font.Color << '/' << s.Font.Escapement;
        } else if (const TImageOp *image = record.As<TImageOp>()) {
            const QImage argb = image->Image.convertToFormat(QImage::Format_ARGB32);
            out << " image " << QString::fromStdString(RectText(image->Dest)) << ' ' << argb.width() << 'x'
                << argb.height() << " sum "
                << qHash(QByteArrayView(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes()));
        } else if (const TSmoothOp *smooth = record.As<TSmoothOp>()) {
            out << " smooth " << smooth->Pen.Color << '/' << smooth->Pen.Width << '/' << int(smooth->Pen.Style);
            for (const QPointF &p : smooth->Points)
                out << ' ' << p.x() << ',' << p.y();
        } else if (const TRegionOp *region = record.As<TRegionOp>()) {
            out << " region";
            for (const QRect &r : region->Region)
                out << ' ' << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height();
        } else if (const TPixelOp *pixel = record.As<TPixelOp>()) {
            out << " pixel " << pixel->At.X << ',' << pixel->At.Y << ' ' << pixel->Color;
        }
        out.flush();
        lines.push_back(line.toStdString());
    }
    return lines;
}

// Adds a visible object of kind T to the log, in the section and bounds given.
template <class T>
T &AddObject(TQDBaseList &log, TLocId locId, const TRect &bound)
{
    auto object = std::make_unique<T>();
    T &ref = *object;
    ref.LocID = locId;
    ref.SetVisible(true);
    ref.SetRect(bound);
    log.Add(std::move(object));
    return ref;
}
