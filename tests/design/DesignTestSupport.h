#pragma once
// Shared fixture of the design model tests: a fresh application context with
// a settings object in a temporary home, scripted UI answers, the
// fixed-metrics measuring canvas, 96 pixels per inch, and two small body
// columns of the tests' own (the real columns are built elsewhere) so that
// the body column base and the cross-plot queries can be exercised.

#include "design/ldBaseObj.h"
#include "design/ldBodyObjs.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldItemClasses.h"
#include "design/ldItemElement.h"
#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "support/ScriptedUiServices.h"
#include "shell/QdDna.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <ostream>

// A body column with a name, a group, a Boolean and a real: "FILL" in these tests.
class TestColumn : public TldBody {
public:
    TestColumn(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
    {
        ldID = ldFillCol;
    }
    void Draw(Canvas &ACanvas, const TRect &r) override { ACanvas.Rectangle(r); }
    bool SaveToXML(XmlElement inode) const override { return SaveItemElement(*this, inode, "FILL", Children()); }
    bool LoadFromXML(XmlElement inode) override { return LoadItemElement(*this, inode, Children()); }

    bool Border = true;
    double Scale = 1.0;

protected:
    bool KeepsGroup() const override { return true; }

private:
    static const std::array<TldChildForm<TestColumn>, 4> &Children()
    {
        static const std::array<TldChildForm<TestColumn>, 4> children = {{
            {"ENTNAME", [](TestColumn &i, XmlElement c) { i.EntName = ReadText(c); },
             [](const TestColumn &i, XmlElement e) { WriteTextChild(e, "ENTNAME", i.EntName); }},
            {"GROUP", [](TestColumn &i, XmlElement c) { i.Group = ReadText(c); },
             [](const TestColumn &i, XmlElement e) { WriteTextChild(e, "GROUP", i.Group); }},
            {"BORDER", [](TestColumn &i, XmlElement c) { i.Border = ReadBool(c); },
             [](const TestColumn &i, XmlElement e) { WriteBoolChild(e, "BORDER", i.Border); }},
            {"SCALE", [](TestColumn &i, XmlElement c) { i.Scale = ReadReal(c); },
             [](const TestColumn &i, XmlElement e) { WriteRealChild(e, "SCALE", i.Scale); }},
        }};
        return children;
    }
};

// A cross plot named by two curves: "CROSSPLOT" in these tests.
class TestCrossPlot : public TldBody {
public:
    TestCrossPlot(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID) : TldBody(AParent, Cntrlr, ALocID)
    {
        ldID = ldCrossFill;
    }
    void Draw(Canvas &, const TRect &) override {}
    bool SaveToXML(XmlElement inode) const override { return SaveItemElement(*this, inode, "CROSSPLOT", Children()); }
    bool LoadFromXML(XmlElement inode) override { return LoadItemElement(*this, inode, Children()); }
    QStringList ItemNames() const override { return {EntName_1, EntName_2}; }

    QString EntName_1;
    QString EntName_2;

private:
    static const std::array<TldChildForm<TestCrossPlot>, 2> &Children()
    {
        static const std::array<TldChildForm<TestCrossPlot>, 2> children = {{
            {"ENTNAME_1", [](TestCrossPlot &i, XmlElement c) { i.EntName_1 = ReadText(c); },
             [](const TestCrossPlot &i, XmlElement e) { WriteTextChild(e, "ENTNAME_1", i.EntName_1); }},
            {"ENTNAME_2", [](TestCrossPlot &i, XmlElement c) { i.EntName_2 = ReadText(c); },
             [](const TestCrossPlot &i, XmlElement e) { WriteTextChild(e, "ENTNAME_2", i.EntName_2); }},
        }};
        return children;
    }
};

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenMetrics::setScreenPpi(96);
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        SetDesignMeasureCanvas(std::make_unique<RecordingCanvas>(96));
        RegisterItemClass(ldFillCol, &MakeItem<TestColumn>);
        RegisterItemClass(ldCrossFill, &MakeItem<TestCrossPlot>);
    }
    // A full controller (six surfaces, an item list) for editing tests.
    std::unique_ptr<TldController> MakeController()
    {
        auto controller = std::make_unique<TldController>(&listView);
        controller->TickCount = [this] { return ticks; };
        return controller;
    }

    // A new item of the kind on the controller's design list, placed at loc (design units).
    template <class T>
    T &AddItem(TldController &c, TLocId section, TRect loc)
    {
        auto *item = new T(c.OList.get(), &c, section);
        item->Location = loc;
        c.OList->Add(item);
        item->AddToEntList();
        return *item;
    }

    // One item of every kind of the title page, headers and footers, and a
    // body column, with values away from their defaults.
    void AddEveryItemKind(TldController &c)
    {
        auto &rect = AddItem<TldRectangle>(c, liHeader1, {0, 0, 2000, 1200});
        rect.FillBG = true;
        rect.ldPen.Width = 2;
        AddItem<TldLine>(c, liHeader1, {0, 0, 0, 0}).SetLine(125, 875, 500, 250);
        auto &pattern = AddItem<TldPattern>(c, liHeader1, {2100, 100, 3000, 900});
        pattern.PatIndex = 2;
        pattern.PatDensity = 1234.5;
        auto &symbol = AddItem<TldSymbol>(c, liHeader1, {3100, 100, 3500, 500});
        symbol.SymIndex = 1;
        auto &picture = AddItem<TldPicture>(c, liHeader1, {3600, 100, 4600, 600});
        picture.Picture = QImage(20, 10, QImage::Format_RGB32);
        picture.Picture.fill(Qt::red);
        picture.WHAspectRatio = 2;
        AddItem<TldStaticNote>(c, liHeader2, {100, 100, 3100, 1100}).Text = QStringLiteral("Note\r\nwith lines");
        auto &editNote = AddItem<TldEditNote>(c, liFooter2, {100, 100, 2100, 600});
        editNote.EntName = QStringLiteral("Remarks");
        AddItem<TldStaticText>(c, liHeader1, {1000, 1300, 1000, 1300}).Text = QStringLiteral("Title");
        AddItem<TldEditText>(c, liFooter1, {500, 200, 500, 200}).EntName = QStringLiteral("Borehole");
        AddItem<TldRectangle>(c, liHeaderR, {0, 0, 8000, 3000});
        auto &column = AddItem<TestColumn>(c, liBody, {250, 0, 1250, 0});
        column.EntName = QStringLiteral("GR");
    }

    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestHome home;
    ScriptedUiServices *ui = nullptr;
    TldEntList listView;
    uint32_t ticks = 100000;
};
