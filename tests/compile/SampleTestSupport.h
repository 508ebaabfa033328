#pragma once
// Tests over the shipped sample logs: runs are unattended (batch notices),
// the shipped libraries are the settings' libraries, and the samples are
// copied into the test's own home, where a sample's command file can be run
// to compile its log without writing its outputs.

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"

#include "compile/OutputTestSupport.h"

#include <memory>

class SampleTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        installUiServices(std::make_unique<TBatchUiServices>());
        UseShippedLibraries();
        folder = CopySamples();
    }

    // Runs a copy of the command file `name` of the samples' folder without
    // its outputs, with the lines given added (a compiled-log name unless one
    // is given); a failure is noted when the run does not succeed. The
    // commands hold the compiled document.
    std::unique_ptr<TCommands> CompileSample(const QString &name, QStringList added = {}) const
    {
        if (!added.join(u'\n').contains(QStringLiteral("SAVEFILE="), Qt::CaseInsensitive))
            added << QStringLiteral("SAVEFILE=compile-only.QDT8");
        const QString file =
            outputtest::CommandsWithoutOutputs(folder + u'/' + name, QStringLiteral("compile-only.txt"), added);
        auto commands = std::make_unique<TCommands>(file);
        commands->ParseBatchFile();
        EXPECT_TRUE(commands->ProcessCommands()) << commands->errors.join(u'\n').toStdString();
        return commands;
    }

    QString folder;
};
