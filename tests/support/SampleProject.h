#pragma once
// A project folder of a test's own with one file of every kind the program
// opens: the shipped sample data file and design, a data template made from
// the data, a previous-version data file, a batch file and a compiled log of
// the sample. Needs a TestHome (the settings) while it is made.

#include "support/TestPaths.h"
#include "compile/Btc8Batch.h"
#include "compile/DataCompile.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class SampleProject {
public:
    static QString SamplesFolder() { return TestPaths::Share() + QStringLiteral("Samples"); }

    SampleProject()
    {
        const QDir samples(SamplesFolder());
        copy(samples.filePath(QStringLiteral("MW-3.ldat8")), QStringLiteral("MW-3.ldat8"));
        copy(samples.filePath(QStringLiteral("Lithology1.LDFX8")), QStringLiteral("Lithology1.LDFX8"));

        std::unique_ptr<TQDDataModule> data;
        if (LoadDataFile(filePath(QStringLiteral("MW-3.ldat8")), data) && data) {
            SaveDataTemplate(filePath(QStringLiteral("MW-3 template.ldat8x")), *data, DNA().StartDepth, DNA().EndDepth);
            TldBaseList design(true);
            if (design.LoadFromXMLFile(filePath(QStringLiteral("Lithology1.LDFX8")))) {
                TQDCompiler compiler(*data, design, LogCompileSettingsOf(DNA()), filePath(QStringLiteral("MW-3.ldat8")),
                                     nullptr);
                if (compiler.Process())
                    compiler.SaveLog(filePath(QStringLiteral("MW-3.QDT8")));
            }
        }
        write(QStringLiteral("Old well.dat"), "SETUP: 0\t10\nCURVE: Gamma\n1\t5\n2\t7\n");
        TBtc8List batch;
        batch.Add(std::make_unique<TBtc8Rec>(filePath(QStringLiteral("MW-3.ldat8"))));
        batch.SaveToFile(filePath(QStringLiteral("Run.btc8")));
        write(QStringLiteral("notes.txt"), "not a program file\n");
    }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    void copy(const QString &from, const QString &name) { QFile::copy(from, filePath(name)); }
    void write(const QString &name, const char *text)
    {
        QFile file(filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir m_dir;
};
