// Every file a run reads is safe from every file it writes: command files and
// batch files generated from a seed, whose outputs (given, and derived from
// the data file's name or the HTML page's) name fresh files, the run's own
// inputs, the libraries, the settings file and the program's log, other
// outputs of the same or of another entry, through "./", "sub/..", a link
// to the folder, hard and symbolic links and case variants. Either the run
// is refused before a byte is written (status 1, every file as it was), or
// it writes every output, no two outputs are one file, no input changed,
// and the status is 0.

#include "compile/BatchCompile.h"
#include "compile/BatchNotices.h"
#include "compile/BatchRun.h"
#include "compile/Btc8Batch.h"
#include "compile/HtmlExport.h"
#include "compile/OutputTestSupport.h"
#include "shell/ZardozFrm.h"

#include <QDirIterator>
#include <QTextStream>

#include <map>
#include <random>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace outputtest;

namespace {

// What a file holds, or that there is none.
std::optional<QByteArray> Content(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The device and inode of an existing file.
std::optional<std::pair<dev_t, ino_t>> Identity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

// The folder of one generated run: a data file (and a second one in sub/),
// a design, copies of the libraries the settings name, a link to the
// folder itself, a hard link of the data file and a symbolic link of the
// design; besides it the settings file and the program's log.
class RunWorld {
public:
    RunWorld(const QString &root, std::mt19937 &random) : m_root(root), m_random(random)
    {
        QDir().mkpath(root + QStringLiteral("/sub"));
        QDir().mkpath(root + QStringLiteral("/lib"));
        const QString samples = QStringLiteral("Samples/");
        Copy(samples + QStringLiteral("MW-3.ldat8"), QStringLiteral("MW-3.ldat8"));
        Copy(samples + QStringLiteral("MW-3.ldat8"), QStringLiteral("sub/GB-12.ldat8"));
        Copy(samples + QStringLiteral("Lithology1.LDFX8"), QStringLiteral("Lithology1.LDFX8"));
        Copy(QStringLiteral("Quendal8.qdkey"), QStringLiteral("lib/Keys.qdkey"));
        Copy(QStringLiteral("Quendal8.HxPat"), QStringLiteral("lib/Patterns.HxPat"));
        Copy(QStringLiteral("hx_sym.Sym"), QStringLiteral("lib/Symbols.Sym"));
        QFile::link(root, Path(QStringLiteral("here")));
        ::link(QFile::encodeName(Path(QStringLiteral("MW-3.ldat8"))).constData(),
               QFile::encodeName(Path(QStringLiteral("hard.ldat8"))).constData());
        QFile::link(Path(QStringLiteral("Lithology1.LDFX8")), Path(QStringLiteral("design-link.LDFX8")));
        DNA().SetQdKeyWords(Path(QStringLiteral("lib/Keys.qdkey")));
        DNA().SetQdPatterns(Path(QStringLiteral("lib/Patterns.HxPat")));
        DNA().SetQdSymbols(Path(QStringLiteral("lib/Symbols.Sym")));
        for (const QString &own : {DNA().IniFileName(), ZardozDefaultLogPath()}) {
            QDir().mkpath(QFileInfo(own).absolutePath());
            QFile file(own);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write("the program's own\n");
        }
    }

    QString Path(const QString &relative) const { return m_root + u'/' + relative; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool Chance(int percent) { return Pick(100) < percent; }

    // The same file spelled another way: as it is, through "./", "sub/.."
    // or the link to the folder.
    QString Spelled(const QString &path)
    {
        if (!path.startsWith(m_root + u'/'))
            return path;
        const QString relative = path.mid(m_root.size() + 1);
        const QString ways[] = {path, m_root + QStringLiteral("/./") + relative,
                                m_root + QStringLiteral("/sub/../") + relative,
                                m_root + QStringLiteral("/here/") + relative};
        return ways[Pick(4)];
    }

    // The files every run here reads besides its data files, its design
    // and its command or batch file: the libraries, the settings, the log.
    QStringList ProgramFiles() const
    {
        return {Path(QStringLiteral("lib/Keys.qdkey")), Path(QStringLiteral("lib/Patterns.HxPat")),
                Path(QStringLiteral("lib/Symbols.Sym")), DNA().IniFileName(), ZardozDefaultLogPath()};
    }

    // A name for an output: a fresh file, a file the run reads (by any
    // spelling or link), one of the earlier outputs, a picture the HTML page
    // of an earlier output may write, or a case variant of an input.
    QString OutputName(const QStringList &earlier, const QString &runFile)
    {
        switch (Pick(7)) {
        case 0: {
            // As often a file of the program as one the run is given.
            const QStringList inputs = Chance(50) ? ProgramFiles()
                                                  : QStringList{runFile,
                                                                Path(QStringLiteral("MW-3.ldat8")),
                                                                Path(QStringLiteral("sub/GB-12.ldat8")),
                                                                Path(QStringLiteral("hard.ldat8")),
                                                                Path(QStringLiteral("Lithology1.LDFX8")),
                                                                Path(QStringLiteral("design-link.LDFX8"))};
            return Spelled(inputs[Pick(int(inputs.size()))]);
        }
        case 1:
            if (!earlier.isEmpty())
                return Spelled(earlier[Pick(int(earlier.size()))]);
            break;
        case 2:
            for (const QString &name : earlier)
                if (name.endsWith(QLatin1String(".html")))
                    return Spelled(HtmlPictureName(name, 1 + Pick(3)));
            break;
        case 3:
            return Path(QStringLiteral("MW-3.LDAT8"));  // another file here
        default:
            break;
        }
        static const char *const extensions[] = {".pdf", ".html", ".png", ".QDT8", ".out"};
        return Spelled(Path(QStringLiteral("%1out%2%3")
                                .arg(Chance(30) ? QStringLiteral("sub/") : QString())
                                .arg(++m_fresh)
                                .arg(QLatin1String(extensions[Pick(5)]))));
    }

    // Every file under the folder and the program's own, with what it holds,
    // but the run's report (which a refused run writes to say why).
    std::map<QString, QByteArray> Snapshot(const QStringList &reports) const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(m_root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (std::none_of(reports.begin(), reports.end(),
                             [&path](const QString &report) { return SameFile(path, report); }))
                files[path] = Content(path).value_or(QByteArray());
        }
        files[DNA().IniFileName()] = Content(DNA().IniFileName()).value_or(QByteArray());
        return files;
    }

private:
    void Copy(const QString &shipped, const QString &relative) const
    {
        QFile::copy(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + shipped),
            Path(relative));
        QFile::setPermissions(Path(relative), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    QString m_root;
    std::mt19937 &m_random;
    int m_fresh = 0;
};

class RunFiles : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        installUiServices(std::make_unique<TBatchUiServices>());
        DNA().PdfAutoDisplay = false;
        DNA().ExportDisplay = false;
        DNA().ExportDpi = 20;
        DNA().PdfDpi = 20;
        DNA().OnePageScale = 4;
        DNA().ExportXMargin = DNA().ExportYMargin = 0;
        // A small log of three pages stands for the compiled one: the runs'
        // files are what is tested.
        SetLogCompileFn([](TQDDataModule &, TldBaseList &, const TLogCompileSettings &, const QString &,
                           TTimeDateFilter &, QStringList &) { return MakeLog(); });
    }

    // What each input holds before the run.
    static std::map<QString, std::optional<QByteArray>> Contents(const QStringList &inputs)
    {
        std::map<QString, std::optional<QByteArray>> contents;
        for (const QString &input : inputs)
            contents[input] = Content(input);
        return contents;
    }

    // The property, once the run has ended with status: every input as it
    // was, and either refused with every file as it was, or every output
    // written, each a file of its own.
    static void Check(int status, const std::map<QString, QByteArray> &before,
                      const std::map<QString, QByteArray> &after, const QStringList &outputs,
                      const std::map<QString, std::optional<QByteArray>> &inputs, const QString &label)
    {
        for (const auto &[input, content] : inputs) {
            // The program's log is written by the program as it runs.
            if (input == ZardozDefaultLogPath())
                continue;
            EXPECT_EQ(Content(input), content) << label.toStdString() << ": an input changed: " << input.toStdString();
        }
        if (status != 0) {
            EXPECT_EQ(status, 1) << label.toStdString();
            for (const auto &[path, bytes] : before) {
                EXPECT_TRUE(after.count(path) && after.at(path) == bytes)
                    << label.toStdString() << ": a refused run changed " << path.toStdString();
            }
            for (const auto &[path, bytes] : after) {
                EXPECT_TRUE(before.count(path))
                    << label.toStdString() << ": a refused run wrote " << path.toStdString();
            }
            return;
        }
        std::set<std::pair<dev_t, ino_t>> written;
        for (const QString &output : outputs) {
            const auto identity = Identity(output);
            EXPECT_TRUE(identity.has_value()) << label.toStdString() << ": not written: " << output.toStdString();
            if (identity) {
                EXPECT_TRUE(written.insert(*identity).second)
                    << label.toStdString() << ": two outputs are one file: " << output.toStdString();
            }
        }
        // No output may be the program's log, which the program writes as it runs.
        for (const QString &output : outputs)
            EXPECT_FALSE(SameFile(output, ZardozDefaultLogPath())) << label.toStdString() << ": an output is the log";
    }
};

// A command file: the data file and design, some outputs, perhaps a report.
TEST_F(RunFiles, ACommandFileIsRefusedWholeOrWritesEveryOutputBesideItsInputs)
{
    int written = 0, refused = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        RunWorld world(TempPath(QStringLiteral("c%1").arg(seed)), random);
        const QString commandFile = world.Path(QStringLiteral("commands.txt"));
        const QString report = world.Path(QStringLiteral("commands.err.txt"));
        const QString data = world.Spelled(world.Pick(3) == 0 ? world.Path(QStringLiteral("hard.ldat8"))
                                                              : world.Path(QStringLiteral("MW-3.ldat8")));
        const QString design = world.Spelled(world.Pick(3) == 0 ? world.Path(QStringLiteral("design-link.LDFX8"))
                                                                : world.Path(QStringLiteral("Lithology1.LDFX8")));
        QString lines = QStringLiteral("DATAFILE=%1\nFORMATFILE=%2\nDPI=20\n").arg(data, design);
        static const char *const keys[] = {"SAVEFILE=", "PDF=", "HTMLFILE=", "BITMAP=", "JPEG=", "PNG=", "TIFF="};
        QStringList outputs;
        QStringList given;
        for (const char *key : keys) {
            if (!world.Chance(45))
                continue;
            QString name = world.OutputName(given, commandFile);
            if (QLatin1String(key) == QLatin1String("HTMLFILE=") && !name.endsWith(QLatin1String(".html")))
                name += QStringLiteral(".html");
            lines += QLatin1String(key) + name + u'\n';
            given << name;
            outputs << name;
            if (QLatin1String(key) == QLatin1String("HTMLFILE="))
                for (int page = 1; page <= 3; ++page)
                    outputs << HtmlPictureName(name, page);
        }
        if (given.isEmpty()) {
            lines += QStringLiteral("PDF=%1\n").arg(world.Path(QStringLiteral("only.pdf")));
            outputs << world.Path(QStringLiteral("only.pdf"));
        }
        QStringList reports{report};
        if (world.Chance(25)) {
            reports << world.OutputName(given, commandFile);
            lines += QStringLiteral("DEBUG=%1\n").arg(reports.last());
        }
        {
            QFile file(commandFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lines.toUtf8());
        }
        const std::map<QString, QByteArray> before = world.Snapshot(reports);
        const auto inputs = Contents(world.ProgramFiles() << data << design << commandFile);
        QString printed;
        QTextStream err(&printed);
        const int status = RunCommandFile(commandFile, err, QStringLiteral("quendal BATCH=commands.txt"));
        const QString label = QStringLiteral("seed %1:\n%2\n%3").arg(seed).arg(lines, printed);
        Check(status, before, world.Snapshot(reports), outputs, inputs, label);
        ++(status == 0 ? written : refused);
    }
    // The seeds reach both ends of the property.
    EXPECT_GE(written, 2);
    EXPECT_GE(refused, 2);
}

// A batch file: entries of one or two data files and one design, each with
// some outputs; the names of the pictures come from the data file's name.
TEST_F(RunFiles, ABatchFileIsRefusedWholeOrWritesEveryOutputOfEveryEntry)
{
    int written = 0, refused = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed + 1000);
        RunWorld world(TempPath(QStringLiteral("b%1").arg(seed)), random);
        const QString batchFile = world.Path(QStringLiteral("list.btc8"));
        const QStringList dataFiles{world.Path(QStringLiteral("MW-3.ldat8")), world.Path(QStringLiteral("hard.ldat8")),
                                    world.Path(QStringLiteral("sub/GB-12.ldat8"))};
        TBtc8List list;
        QStringList outputs;
        QStringList named;
        QStringList read = world.ProgramFiles() << batchFile;
        const int entries = 1 + world.Pick(3);
        for (int e = 0; e < entries; ++e) {
            auto entry = std::make_unique<TBtc8Rec>(world.Spelled(dataFiles[world.Pick(3)]));
            entry->DesignName = world.Spelled(world.Chance(30) ? world.Path(QStringLiteral("design-link.LDFX8"))
                                                               : world.Path(QStringLiteral("Lithology1.LDFX8")));
            entry->StartDepth = 0;
            entry->TotalDepth = 30;
            entry->Scale = 2;
            entry->DpiOut = 20;
            entry->PdfDisplay = false;
            read << entry->DataName << entry->DesignName;
            entry->LogName = world.OutputName(named, batchFile);
            entry->PdfName = world.OutputName(named + QStringList{entry->LogName}, batchFile);
            for (TBatchAction action : {baSave, baPdf, baHtml, baBmp, baJpg, baPng, baTiff})
                if (world.Chance(action == baSave || action == baPdf ? 50 : 25))
                    entry->Actions.Include(action);
            if (entry->Actions.Empty())
                entry->Actions.Include(baPdf);
            for (TBatchAction action : {baSave, baPdf, baHtml, baBmp, baJpg, baPng, baTiff}) {
                if (!entry->Actions.Contains(action))
                    continue;
                const QString name = entry->OutputName(action);
                named << name;
                outputs << name;
                if (action == baHtml)
                    for (int page = 1; page <= 3; ++page)
                        outputs << HtmlPictureName(name, page);
            }
            list.Add(std::move(entry));
        }
        ASSERT_TRUE(list.SaveToFile(batchFile));
        const std::map<QString, QByteArray> before = world.Snapshot({});
        const auto inputs = Contents(read);
        QString printed;
        QTextStream err(&printed);
        const int status = RunBatchFile(batchFile, err);
        QString label = QStringLiteral("seed %1:\n").arg(seed);
        for (int e = 0; e < list.Count(); ++e)
            label += QStringLiteral("entry %1: %2 -> %3\n")
                         .arg(e + 1)
                         .arg(list.Items(e).DataName, named.join(QStringLiteral(", ")));
        Check(status, before, world.Snapshot({}), outputs, inputs, label + printed);
        ++(status == 0 ? written : refused);
    }
    EXPECT_GE(written, 2);
    EXPECT_GE(refused, 2);
}

}  // namespace
