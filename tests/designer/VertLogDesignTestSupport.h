#pragma once
// The design window on a copy of a sample design, in a test home with
// scripted answers, at 96 pixels per inch, with a press clock of its own so
// that two presses are never taken for a double click by accident.

#include "design/ldBaseList.h"
#include "designer/ui/ScrllPos.h"
#include "designer/ui/SectionSurface.h"
#include "designer/ui/VertLogDesign.h"
#include "platform/ScreenMetrics.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>
#include <tuple>
#include <vector>

// What identifies an item of a design for comparisons: kind, section, name and place.
using ItemKey = std::tuple<int, int, QString, int, int, int, int>;

inline ItemKey KeyOf(const TldBase &item)
{
    const TRect &l = item.Location;
    return {int(item.ldID), int(item.LocID), item.EntName, l.Left, l.Top, l.Right, l.Bottom};
}

inline std::vector<ItemKey> KeysOf(const TldBaseList &list)
{
    std::vector<ItemKey> keys;
    for (const TldBase *item : list)
        keys.push_back(KeyOf(*item));
    std::sort(keys.begin(), keys.end());
    return keys;
}

inline std::ostream &operator<<(std::ostream &os, const ItemKey &k)
{
    return os << std::get<0>(k) << '/' << std::get<1>(k) << ' ' << std::get<2>(k).toStdString() << " ["
              << std::get<3>(k) << ',' << std::get<4>(k) << ',' << std::get<5>(k) << ',' << std::get<6>(k) << ']';
}

class DesignWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenMetrics::setScreenPpi(96);
        DNA().Inches = true;
        DNA().CreatePreviews = false;
        DNA().SnapEnabled = false;
        DNA().ProjectFolder = dir.path();
        design = dir.filePath(QStringLiteral("Lithology1.LDFX8"));
        QFile::copy(QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("Lithology1.LDFX8")), design);
        QFile::setPermissions(design, QFile::ReadOwner | QFile::WriteOwner);
        window = std::make_unique<TLogDesignVertFrm>();
        window->Controller().TickCount = [this] { return ticks += 10000; };
        window->show();
    }
    void TearDown() override { window.reset(); }

    // Opens the copy of the sample; the design is then unmodified.
    void OpenSample()
    {
        ASSERT_TRUE(window->OpenLogDesign(design));
        ASSERT_FALSE(window->Modified());
    }
    // The sample as a headless load reads it.
    std::vector<ItemKey> FileKeys(const QString &fn)
    {
        TldBaseList list(true);
        EXPECT_TRUE(list.LoadFromXMLFile(fn));
        return KeysOf(list);
    }
    TldBase *FirstItemOf(TLocId loc, int skip = 0)
    {
        for (TldBase *item : window->OList())
            if (item->LocID == loc && skip-- == 0)
                return item;
        return nullptr;
    }
    static QPoint Centre(const TldBase &item)
    {
        const TRect r = item.GetScreenBounds();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    TSectionSurface &Surface(TDesigner d) { return *window->Surface(d); }

    ScriptedHome home;
    QTemporaryDir dir;
    QString design;
    std::unique_ptr<TLogDesignVertFrm> window;
    uint32_t ticks = 100000;
};
