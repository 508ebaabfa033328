#pragma once
// Shared fixture of the column, legend and legacy-import tests: the design
// tests' fixture with the real column classes in place, and helpers that
// write an item to its element and read elements back.

#include "DesignTestSupport.h"

#include "design/ldBarColumns.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "design/ldLegends.h"
#include "design/ldLithColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "resources/PatternXML.h"

#include <memory>

class ColumnTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // The design tests stand in two columns of their own; these tests use the real ones.
        RegisterItemClass(ldFillCol, &MakeItem<TldFillColumn>);
        RegisterItemClass(ldCrossFill, &MakeItem<TldCrossFill>);
        // A small pattern library of our own, so that drawing never asks for one.
        TPatternList patterns;
        patterns.PadPatterns(3);
        const QString patternFile = home.filePath(QStringLiteral("columns.HxPat"));
        ASSERT_TRUE(patterns.SaveToFile(patternFile));
        GetPatternList(patternFile);
    }

    // The element an item writes, as text without declaration or indenting.
    static QByteArray Written(const TldBase &item)
    {
        XmlDoc doc;
        item.SaveToXML(doc.resetRoot("SECTION"));
        XmlWriteOptions options;
        options.declaration = false;
        options.indent = false;
        return doc.toBytes(options);
    }

    // The item written and read back into a new item of the kind its element names.
    static std::unique_ptr<TldBase> RoundTrip(const TldBase &item)
    {
        XmlDoc doc;
        XmlElement section = doc.resetRoot("SECTION");
        item.SaveToXML(section);
        const XmlElement element = section.firstChild();
        const std::optional<DesignType> kind = KindOfTag(element.name());
        if (!kind)
            return nullptr;
        std::unique_ptr<TldBase> copy = CreateItemOfKind(*kind, nullptr, nullptr, liBody);
        EXPECT_TRUE(copy->LoadFromXML(element)) << element.name();
        return copy;
    }

    // An element read into a new item of the class (headless, integer coordinates).
    template <class T>
    static std::unique_ptr<T> Read(const QByteArray &xml, bool *located = nullptr)
    {
        const XmlDoc doc = XmlDoc::fromBytes(xml);
        auto item = std::make_unique<T>(nullptr, nullptr, liBody);
        const bool ok = item->LoadFromXML(doc.root());
        if (located)
            *located = ok;
        return item;
    }

    // The same element read into an existing item, as undo and paste do.
    static void ReadInto(TldBase &item, const QByteArray &xml)
    {
        const XmlDoc doc = XmlDoc::fromBytes(xml);
        item.LoadFromXML(doc.root());
    }
};

inline TldPen SomePen()
{
    TldPen pen;
    pen.MakePen(psDashDot, RGB(10, 20, 30), 3, 1.5);
    return pen;
}

inline TFont SomeFont()
{
    TFont font;
    font.Name = QStringLiteral("Courier New");
    font.SetSize(17);
    font.Style = {fsBold, fsUnderline};
    font.Color = RGB(200, 0, 100);
    return font;
}

// A location in the body strip of the design's 96-pixels-per-inch screen.
inline constexpr TRect kColumnPlace{1000, 0, 2500, 10000};
