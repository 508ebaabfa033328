#pragma once
// The AGS import wizard in a test home: a project folder of its own, a copy of
// the shipped keyword table (the wizard writes keywords back to it), the
// dictionaries of both editions in the program-data folder, scripted answers;
// and the wizard shown offscreen and driven through its controls.

#include "samples/HarrowgateBridge.h"
#include "ags/AgsTestFiles.h"
#include "ags/ui/AgsUnit1.h"
#include "ags/ui/FieldMapAGSFrame.h"
#include "shell/ui/DialogEdits.h"
#include "shell/QdDna.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace agswizard {

// A file of the program's installed data.
inline QString Shipped(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
}

class AgsWizardTest : public ::testing::Test {
protected:
    AgsWizardTest()
    {
        DNA().ProjectFolder = project.path();
        keywordFile = project.filePath(QStringLiteral("Keys.qdkey"));
        QFile::copy(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/Quendal8.qdkey")),
            keywordFile);
        QFile::setPermissions(keywordFile, QFile::ReadOwner | QFile::WriteOwner);
        DNA().SetQdKeyWords(keywordFile);
        DNA().SetQdSymbols(Shipped(QStringLiteral("hx_sym.Sym")));
        DNA().SetQdPatterns(Shipped(QStringLiteral("Quendal8.HxPat")));
        QDir().mkpath(DNA().PrgData);
        WriteTestDictionary(DNA().PrgData, 4, harrowgate::SampleDictionary(4));
        WriteTestDictionary(DNA().PrgData, 3, harrowgate::SampleDictionary(3));
        wizard = std::make_unique<TdlgImportAGS>();
        wizard->show();
    }
    ~AgsWizardTest() override { wizard.reset(); }

    QString Write(const QString &name, const QString &text) const { return WriteAgsText(work.path(), name, text); }
    QString WriteSample(bool ags4) const
    {
        return Write(ags4 ? QStringLiteral("Harrowgate-Bridge.ags") : QStringLiteral("Harrowgate-Bridge-AGS3.ags"),
                     ags4 ? harrowgate::Ags4Text() : harrowgate::Ags3Text());
    }

    // The file chosen in the wizard's file chooser; then the answers to what
    // loading it asks.
    void Choose(const QString &path, std::initializer_list<ModalResult> answers = {})
    {
        home.ui.reply(FileAnswer{true, path, 1});
        for (ModalResult answer : answers)
            home.ui.reply(answer);
        wizard->edtFilename()->browseButton()->click();
    }
    // The template chosen in the template chooser, and the answers it needs.
    void ChooseTemplate(const QString &path, std::initializer_list<ModalResult> answers = {})
    {
        home.ui.reply(FileAnswer{true, path, 1});
        for (ModalResult answer : answers)
            home.ui.reply(answer);
        wizard->edtTemplateFile()->browseButton()->click();
    }

    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < wizard->pcWizard()->count(); ++i)
            tabs << wizard->pcWizard()->tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&"));
        return tabs;
    }
    QStringList MenuItems() const
    {
        QStringList items;
        for (const QAction *item : wizard->PopupMenu1()->actions())
            items << QString(item->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        return items;
    }
    TfrAGSFieldMap *Frame(const QString &group) const
    {
        return wizard->findChild<TfrAGSFieldMap *>(QStringLiteral("fmp") + group);
    }

    ScriptedHome home;
    QTemporaryDir project;
    QTemporaryDir work;
    QString keywordFile;
    std::unique_ptr<TdlgImportAGS> wizard;
};

}  // namespace agswizard
