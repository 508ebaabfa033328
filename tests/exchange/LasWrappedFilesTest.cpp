// Wrapped LAS files of every layout (the depth on a line of its own, the
// depth with the first values; lines of several values, a last line of one,
// every value on a line of its own), each with one fault (a value or a line
// short, a value or a line too many, the values cut into lines elsewhere, a
// lost depth line, a value equal to the next depth) at the first, a middle
// or the last block, with values far from and near the depths and the step
// declared or not: read by the reader and imported by the import wizard,
// every value read stands in its own row and curve, and every block left
// out is named (or the file is refused, naming its line).

#include "exchange/LasWrappedFiles.h"
#include "exchange/ULASReader.h"
#include "exchange/ui/FLASImportQd.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using namespace las_wrapped;

// Every file of the generator: each layout, fault, place, kind of values
// and header, for the seeds given.
template <class Visit>
void ForEachFile(uint32_t seeds, Visit visit)
{
    for (int layout = 0; layout < int(Layout::kLayouts); ++layout)
        for (int fault = 0; fault < int(Fault::kFaults); ++fault)
            for (int place = 0; place < int(Place::kPlaces); ++place)
                for (const bool nearValues : {false, true})
                    for (const bool stepDeclared : {false, true})
                        for (uint32_t seed = 1; seed <= seeds; ++seed)
                            visit(Make(Layout(layout), Fault(fault), Place(place), nearValues, stepDeclared, seed));
}

QString WriteFile(const QTemporaryDir &folder, const File &file)
{
    const QString path = folder.filePath(QStringLiteral("wrapped.las"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file.Text) != file.Text.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

std::vector<int64_t> NamedLines(const TLASReader &reader)
{
    std::vector<int64_t> named;
    for (int kind = 0; kind < TLASDataFindings::kKinds; ++kind)
        for (const int64_t line : reader.DataFindings().Lines(TLASDataFindings::TKind(kind)))
            named.push_back(line);
    return named;
}

TEST(LasWrappedFilesTest, TheReaderPutsEveryValueInItsOwnRowAndNamesWhatItLeavesOut)
{
    QTemporaryDir folder;
    int files = 0;
    ForEachFile(3, [&](const File &file) {
        ++files;
        TLASReader reader;
        Outcome outcome;
        try {
            reader.SetFilename(WriteFile(folder, file));
            for (const auto &curve : reader.DataCols)
                curve->Include = true;
            reader.ExtractData(outcome.Rows);
            outcome.Named = NamedLines(reader);
        } catch (const ELASException &refused) {
            outcome.Refused = true;
            outcome.Message = QString::fromUtf8(refused.what());
        }
        const size_t width = file.Blocks.front().Row.size();
        const QStringList wrong = Violations(file, outcome, width);
        EXPECT_TRUE(wrong.isEmpty()) << file.What.toStdString() << "\n  " << wrong.join("\n  ").toStdString() << "\n"
                                     << file.Text.toStdString();
        // The ranges come from the same rows.
        if (!outcome.Refused && !outcome.Rows.empty()) {
            ASSERT_TRUE(reader.GetMinMaxVals(false));
            double least = 1e300;
            for (size_t k = 1; k < outcome.Rows.size(); k += width)
                least = std::min(least, outcome.Rows[k]);
            EXPECT_EQ(reader.DataCols[1]->Min, least) << file.What.toStdString();
        }
    });
    EXPECT_EQ(files, 1440);
}

// A file whose every block is whole is read whole, whatever its layout,
// where its values are far from its depths.
TEST(LasWrappedFilesTest, WholeFilesAreReadWhole)
{
    QTemporaryDir folder;
    for (int layout = 0; layout < int(Layout::kLayouts); ++layout) {
        for (const bool stepDeclared : {false, true}) {
            const File file = Make(Layout(layout), Fault::None, Place::First, false, stepDeclared, 7);
            TLASReader reader;
            reader.SetFilename(WriteFile(folder, file));
            for (const auto &curve : reader.DataCols)
                curve->Include = true;
            TLASRows rows;
            EXPECT_EQ(reader.ExtractData(rows), 6) << file.What.toStdString();
            EXPECT_TRUE(reader.DataFindings().Empty()) << file.What.toStdString();
        }
    }
}

// The same files through the import wizard: the point tables it fills hold
// the rows of the file's blocks, and what it leaves out it tells.
TEST(LasWrappedFilesTest, TheImportWizardPutsEveryValueInItsOwnRowAndSaysWhatItLeavesOut)
{
    ScriptedHome home;
    QTemporaryDir folder;
    ForEachFile(1, [&](const File &file) {
        auto module = std::make_unique<TQDDataModule>();
        TLASQdImportDlg wizard;
        wizard.TheList = module.get();
        while (home.ui.pendingReplies() < 8)
            home.ui.reply(mrOk);
        const qsizetype before = home.ui.messages().size();
        wizard.InputFile = WriteFile(folder, file);
        wizard.show();
        QApplication::processEvents();
        const size_t width = file.Blocks.front().Row.size();
        for (size_t k = 1; k < wizard.LasImp->DataCols.size(); ++k) {
            wizard.LasImp->DataCols[k]->Include = true;
            wizard.LasImp->DataCols[k]->FieldName = wizard.LasImp->DataCols[k]->Name;
        }
        while (wizard.pcWizard->currentIndex() < 3)
            wizard.btnNextClick();
        wizard.btnFinish->click();

        Outcome outcome;
        const QStringList messages = home.ui.messages().mid(before);
        for (const QString &message : messages)
            if (message.contains(QStringLiteral("do not show which values belong")))
                outcome = Outcome{true, message, {}, {}};
        const double factor = wizard.LasImp->ConvertDepths ? wizard.LasImp->DepthConversion : 1.0;
        std::vector<const TBaseDataList *> curves;
        for (size_t k = 1; k < width; ++k)
            curves.push_back(module->FindDataList(QStringLiteral("C%1").arg(k), qdPoint));
        if (!outcome.Refused && curves.front()) {
            for (int i = 0; i < curves.front()->Count(); ++i) {
                outcome.Rows.push_back(static_cast<const TPointData *>(curves.front()->Items(i))->Depth.Value() /
                                       factor);
                for (const TBaseDataList *curve : curves) {
                    ASSERT_TRUE(curve && curve->Count() == curves.front()->Count()) << file.What.toStdString();
                    outcome.Rows.push_back(static_cast<const TPointData *>(curve->Items(i))->Value.Value());
                }
            }
            outcome.Named = NamedLines(*wizard.LasImp);
        }
        // The depths come back through the factor chosen: compared within
        // its rounding.
        for (size_t r = 0; r < outcome.Rows.size(); r += width)
            for (const Block &block : file.Blocks)
                if (std::fabs(block.Row[0] - outcome.Rows[r]) < 1e-9 * std::max(1.0, std::fabs(block.Row[0])))
                    outcome.Rows[r] = block.Row[0];
        const QStringList wrong = Violations(file, outcome, width);
        EXPECT_TRUE(wrong.isEmpty()) << file.What.toStdString() << "\n  " << wrong.join("\n  ").toStdString();
        // What was left out is told.
        if (!outcome.Refused && outcome.Rows.size() / width < file.Blocks.size()) {
            EXPECT_TRUE(!messages.isEmpty() || !wizard.LasImp->Warnings().isEmpty()) << file.What.toStdString();
        }
    });
}

}  // namespace
