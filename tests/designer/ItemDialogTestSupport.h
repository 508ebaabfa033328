#pragma once
// Shared fixture of the item property dialog tests: the design window on a
// copy of a sample design (or an empty one), in a test home whose UI services
// really run property dialogs (every other question is scripted), with the
// shipped libraries, at 96 pixels per inch and inches as the unit.
//
// A test finds or adds an item, builds its dialog directly (or runs it as a
// double click would, through the controller), changes controls, applies,
// and reads the item; Snapshot() tells whether an item changed at all, and
// the compile helpers show what the compiled log makes of the design.

#include "../log/LogTestSupport.h"

#include "compile/DataCompile.h"
#include "compile/LogDocument.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldItemClasses.h"
#include "designer/ui/PropertyDialog.h"
#include "designer/ui/VertLogDesign.h"
#include "log/QDBaseList.h"
#include "log/QDGraphics.h"
#include "platform/ScreenMetrics.h"
#include "support/ScriptedUiServices.h"
#include "support/SampleProject.h"
#include "support/ShippedLibraries.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

// Scripted answers for every question but the property dialogs, which run.
class DialogRunningUiServices : public ScriptedUiServices {
public:
    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override
    {
        return request.show ? request.show() : mrCancel;
    }
};

class ItemDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenMetrics::setScreenPpi(96);
        DNA().Inches = true;
        DNA().CreatePreviews = false;
        DNA().SnapEnabled = false;
        DNA().ProjectFolder = dir.path();
        RegisterPropertyDialogs();
        window = std::make_unique<TLogDesignVertFrm>();
        window->Controller().TickCount = [this] { return ticks += 10000; };
        window->show();
    }
    void TearDown() override { window.reset(); }

    // Opens a copy of a shipped sample design ("DeepWell1.LDFX8",
    // "Geotechnical1.LDFX8", "Lithology1.LDFX8").
    void OpenSample(const QString &designFile)
    {
        const QString copy = dir.filePath(designFile);
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QDir(SampleProject::SamplesFolder()).filePath(designFile), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(window->OpenLogDesign(copy));
    }

    TldController &Controller() { return window->Controller(); }

    // The first item of the kind in the open design, or null.
    TldBase *FirstOf(DesignType kind) const
    {
        for (TldBase *item : window->OList())
            if (item->ldID == kind)
                return item;
        return nullptr;
    }

    // A new item of the kind at the location (design units), added as a tool
    // adds one but without its dialog; for kinds the samples do not hold.
    TldBase &AddItem(DesignType kind, TLocId section, TRect location)
    {
        TldController &c = Controller();
        std::unique_ptr<TldBase> made = CreateItemOfKind(kind, c.OList.get(), &c, section);
        EXPECT_NE(made, nullptr) << "no item class for kind " << int(kind);
        TldBase *item = made.release();
        item->Location = location;
        c.OList->Add(item);
        item->AddToEntList();
        return *item;
    }

    // The item as the design file writes it: equal snapshots, equal items.
    static QByteArray Snapshot(const TldBase &item)
    {
        XmlDoc doc;
        item.SaveToXML(doc.resetRoot("SECTION"));
        return doc.toBytes();
    }

    // Runs the item's dialog as Edit Item and a double click do (through the
    // controller, which records the undo snapshot first). act does the
    // user's part while the dialog is shown; Close is clicked after it.
    // Returns whether an Apply succeeded.
    template <class D>
    bool EditThroughController(TldBase &item, const std::function<void(D &)> &act)
    {
        bool reached = false;
        QTimer::singleShot(0, [&reached, act] {
            auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!dialog)
                return;  // the test fails below: the wrong dialog opened
            reached = true;
            act(*dialog);
            dialog->CloseBtn->click();
        });
        const bool applied = Controller().ModifyProperties(item);
        EXPECT_TRUE(reached) << "the item's own dialog did not open";
        return applied;
    }

    // Compiles a shipped sample data file ("MW-3.ldat8", "GB-12.ldat8",
    // "Kestrel-1.ldat8") with the open design.
    std::unique_ptr<TQDBaseList> CompileWith(const QString &dataFile)
    {
        std::unique_ptr<TQDDataModule> data;
        const QString path = QDir(SampleProject::SamplesFolder()).filePath(dataFile);
        EXPECT_TRUE(LoadDataFile(path, data) && data) << dataFile.toStdString();
        if (!data)
            return nullptr;
        TQDCompiler compiler(*data, window->OList(), LogCompileSettingsOf(DNA()), path, nullptr);
        EXPECT_TRUE(compiler.Process());
        return compiler.TakeLog();
    }

    // Every page of a compiled log drawn as the viewer draws it, on a
    // recording canvas at 96 dpi; null without a log.
    static std::unique_ptr<RecordingCanvas> DrawPages(std::unique_ptr<TQDBaseList> log)
    {
        if (!log)
            return nullptr;
        auto canvas = std::make_unique<RecordingCanvas>(96);
        TLogDocument document(LogDocumentSettingsOf(DNA()));
        document.LoadFromList(log);
        document.GetPageCount();
        const std::unique_ptr<TLVPages> pages = document.CalculatePages();
        const TLVHeader &header = document.Header();
        const TRect page{0, 0, header.PageWidth * 96 / 1000, header.PageHeight * 96 / 1000};
        for (int i = 0; i < pages->Count(); ++i)
            document.DrawPage(*canvas, 96, *pages, i, page, 0, 0);
        return canvas;
    }

    // Every object of the compiled log drawn on a recording canvas at 96 dpi,
    // outside any page: header items and the columns' frames, not their data.
    static std::unique_ptr<RecordingDraw> DrawLog(TQDBaseList &log)
    {
        auto recording = std::make_unique<RecordingDraw>(96);
        for (int i = 0; i < log.Count(); ++i)
            log.Items(i)->Draw(recording->draw);
        return recording;
    }

    TestHome home;
    DialogRunningUiServices &ui =
        static_cast<DialogRunningUiServices &>(installUiServices(std::make_unique<DialogRunningUiServices>()));
    ShippedLibraries libraries;
    QTemporaryDir dir;
    std::unique_ptr<TLogDesignVertFrm> window;
    uint32_t ticks = 100000;
};
