#pragma once
// A drawing context on a recording canvas for the body column tests, with
// round numbers: 100 pixels per inch, 10 depth units per inch (10 pixels per
// depth unit), the page body from 0.5 inch, so depth d of a page from 0 lies
// on row 50 + 10 d; and a keyword table, pattern library and symbol library
// of the test's own.

#include "log/QDBody.h"
#include "log/QDClassRegistry.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "support/RecordingCanvas.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

#include <memory>

// The object written as a compiled-log object record and read back through
// the class registry, as a file would bring it back.
inline std::unique_ptr<TQDBase> SavedAndReadBack(TQDBase &object)
{
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        TQDWriter writer(out);
        EXPECT_TRUE(object.Save(writer));
        writer.SaveFlag(TQDFlag::qdEnd);
        writer.FlushBuffer();
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TQDReader reader(in);
    auto copy = TQDClassRegistry::instance().CreateObjectByName(reader.ReadString());
    EXPECT_TRUE(copy->Load(reader));
    EXPECT_EQ(reader.Remaining(), 0);
    return copy;
}

struct BodyColumnFixture : ::testing::Test {
    explicit BodyColumnFixture(int dpi = 100) : canvas(dpi)
    {
        draw.fCanvas = &canvas;
        draw.fDPI = dpi;
        draw.ScreenPPI = 100;
        draw.YScale = 10.0;
        draw.StartDepth = 0.0;
        draw.TotalDepth = 300.0;
        draw.PattFactor = 1.0;
        draw.KeyWordList = &keywords;
        draw.PatternList = &patterns;
        draw.SymbolList = &symbols;
        SetPage(0.0, 100.0);
    }
    ~BodyColumnFixture() override { draw.DeleteBodyClipRegions(); }

    // The page from top to base depth; the body from 0.5 to 10.5 inches.
    void SetPage(double top, double base, bool topPage = true, bool lastPage = true)
    {
        draw.CurrPage = TLVPage();
        draw.CurrPage.Top = top;
        draw.CurrPage.Base = base;
        draw.CurrPage.BodyStart = 0.5;
        draw.CurrPage.BodyEnd = 0.5 + (base - top) / draw.YScale;
        draw.CurrPage.TopPage = topPage;
        draw.CurrPage.LastPage = lastPage;
        draw.CurrPageRect = {0, 0, 850, draw.RealToPixels(draw.CurrPage.BodyEnd + 0.5)};
        draw.SetBodyClipRegions(draw.CurrPageRect);
        draw.CurrPageBodyTop = draw.BodyRect.Top;
        draw.CurrPageBodyBase = std::min(draw.BodyRect.Bottom, draw.DepthToPixels(draw.TotalDepth));
    }

    // The column spans x = left .. right pixels (at 100 pixels per inch a
    // pixel is 10 units).
    template <class T>
    std::unique_ptr<T> Column(int left = 100, int right = 300)
    {
        auto column = std::make_unique<T>();
        column->SetRect({left * 10, 0, right * 10, 1000});
        return column;
    }

    int Row(double depth) const { return draw.DepthToPixels(depth); }

    std::unique_ptr<TQDBase> RoundTrip(TQDBase &object) { return SavedAndReadBack(object); }

    // What drawing the object on the current page records.
    std::vector<TCanvasRecord> Recording(TQDBase &object)
    {
        // Every drawing starts from the same canvas state, whatever the last one left.
        canvas.Clear();
        canvas.Pen() = TPen();
        canvas.Brush() = TBrush();
        canvas.Font() = TFont();
        canvas.SetBkMode(bkOpaque);
        canvas.SetBkColor(clWhite);
        canvas.SetTextAlign(TA_LEFT | TA_TOP);
        canvas.RemoveClipRegion();
        canvas.ResetWorldTransform();
        object.Draw(draw);
        return canvas.Records();
    }

    // Shapes of one kind in drawing order.
    std::vector<const TShapeOp *> Shapes(TShapeKind kind) const
    {
        std::vector<const TShapeOp *> shapes;
        for (const TCanvasRecord *record : canvas.Shapes(kind))
            shapes.push_back(record->As<TShapeOp>());
        return shapes;
    }

    // Lines as "x1,y1-x2,y2" texts, in drawing order; a polyline gives one
    // for each of its segments.
    QStringList Lines() const
    {
        QStringList lines;
        for (const TCanvasRecord &record : canvas.Records()) {
            const TShapeOp *shape = record.As<TShapeOp>();
            if (!shape || (shape->Kind != TShapeKind::Line && shape->Kind != TShapeKind::Polyline))
                continue;
            for (size_t i = 0; i + 1 < shape->Points.size(); ++i)
                lines << QStringLiteral("%1,%2-%3,%4")
                             .arg(shape->Points[i].X)
                             .arg(shape->Points[i].Y)
                             .arg(shape->Points[i + 1].X)
                             .arg(shape->Points[i + 1].Y);
        }
        return lines;
    }

    void AddKeyword(const QString &name, int percentWidth = 100, bool border = true, TColor background = 0x00FF00)
    {
        keywords.AddKeyWord(name, 1, 3, background, 0, percentWidth, border, 1, 1.0, true);
    }

    TestHome settings;
    RecordingCanvas canvas;
    TQDDraw draw;
    TKeyList keywords;
    TPatternList patterns;
    TSymbolList symbols;
};

// Two recordings are the same primitives in the same states.
::testing::AssertionResult SameRecording(const std::vector<TCanvasRecord> &a, const std::vector<TCanvasRecord> &b);
