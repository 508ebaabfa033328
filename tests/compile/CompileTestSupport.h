#pragma once
// Shared fixture of the compiler tests: a fresh application context with the
// settings in a temporary home, scripted UI answers, 96 pixels per inch and
// the fixed-metrics measuring canvas; a data module and a headless design list
// the tests fill; and helpers that build table rows from typed cell texts and
// read compiled records back field by field.

#include "compile/DataCompile.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "compile/CompileHeaderItems.h"
#include "log/QDBaseList.h"
#include "log/QDBody.h"
#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "support/ScriptedUiServices.h"
#include "shell/QdDna.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace compiletest {

constexpr double Null = -1e27;

// A cell as a user types it: "" empty, a number, or any other text.
inline void Set(TFloatValue &cell, const char *text)
{
    cell.SetValue(QString::fromUtf8(text));
}
// A below-detection cell of the value.
inline void SetBelow(TFloatValue &cell, double value)
{
    cell.SetValue(value, fkBelowDetection);
}

// Appends a new row of the item class to the table and answers it.
template <class Item>
Item &AddRow(TBaseDataList &table)
{
    auto item = std::make_unique<Item>();
    Item &row = *item;
    table.AddData(std::move(item));
    return row;
}

// Every record of the stream read at the offsets as doubles.
inline std::vector<std::vector<double>> Doubles(const QByteArray &data, int recordSize,
                                                std::initializer_list<int> offsets)
{
    const TRecordView view(data, recordSize);
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < view.Count(); ++i) {
        std::vector<double> row;
        for (int offset : offsets)
            row.push_back(view.Double(i, offset));
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::vector<double>>;

}  // namespace compiletest

class CompileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DNA().Inches = true;
        DNA().PageStyle = psPaged;
        DNA().EndDepth = 100;
        ScreenMetrics::setScreenPpi(96);
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        SetCompileMeasureCanvas(std::make_unique<RecordingCanvas>(96));
        // The libraries the program ships, so that no compile asks for a library file.
        DNA().SetQdKeyWords(ShippedLibrary("Quendal8.qdkey"));
        DNA().SetQdSymbols(ShippedLibrary("hx_sym.Sym"));
        DNA().SetQdPatterns(ShippedLibrary("Quendal8.HxPat"));
    }

    static QString ShippedLibrary(const char *name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
    }

    void TearDown() override
    {
        log.reset();
        design.Clear();
        data.ClearLists();
    }

    // A new design item of the class in the section, at the place (design units).
    template <class T>
    T &AddItem(TLocId section = liBody, TRect place = {1000, 0, 2000, 0})
    {
        auto *item = new T(&design, nullptr, section);
        item->Location = place;
        design.Add(item);
        return *item;
    }

    // A table of the kind, named name.
    template <class List = TBaseDataList>
    List &AddTable(const QString &name, TQDData kind)
    {
        return *dynamic_cast<List *>(data.AddNewList(name, QString(), kind));
    }

    // Compiles the design with the data and answers the log (null on failure).
    std::unique_ptr<TQDBaseList> Compile(const TTimeDateFilter *filter = nullptr)
    {
        TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QStringLiteral("test.ldat8"), filter);
        EXPECT_TRUE(compiler.Process());
        return compiler.TakeLog();
    }

    // The only object of the compiled log, as the class.
    template <class T>
    T &Single(const std::unique_ptr<TQDBaseList> &log)
    {
        EXPECT_EQ(log->Count(), 1);
        auto *object = dynamic_cast<T *>(log->Items(0));
        EXPECT_NE(object, nullptr);
        return *object;
    }

    // Compiles the design, which holds one item, and answers its compiled object.
    template <class T>
    T &CompileSingle(const TTimeDateFilter *filter = nullptr)
    {
        log = Compile(filter);
        return Single<T>(log);
    }

    TestHome home;
    ScriptedUiServices *ui = nullptr;
    TQDDataModule data;
    TldBaseList design{true};
    std::unique_ptr<TQDBaseList> log;
};
