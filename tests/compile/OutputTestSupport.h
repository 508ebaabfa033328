#pragma once
// Shared pieces of the log document, export and batch tests: a settings
// object in a temporary home, and a small paged log built in memory whose
// pages can be told apart by their colours and page numbers.
//
// The log: 8.5 x 11 inch pages, header 1 and footer 1 one inch high with a
// quarter inch margin, 10 depth units per inch from 0 to 180, so the body of
// a page holds 85 units and the log has three pages. Header 1 holds a red
// box at (0.1, 0.1)-(1.1, 0.6) inch and the text "Page #P of #T"; footer 1 a
// blue box.

#include "compile/LogDocument.h"
#include "log/LogTestSupport.h"
#include "log/QDBaseList.h"
#include "log/QDHeader.h"
#include "log/QDHeaderText.h"
#include "log/QDPrimitives.h"
#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "support/ScriptedUiServices.h"
#include "shell/QdDna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <ostream>

#include <sys/resource.h>

class OutputTest : public ::testing::Test {
protected:
    QString TempPath(const QString &name) const { return m_home.filePath(name); }
    QString Home() const { return m_home.path(); }

    // The data the program ships, staged beside the test runner.
    static QString ShippedData(const QString &name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
    }
    // The settings name the shipped libraries, so no compile asks for one.
    static void UseShippedLibraries()
    {
        DNA().SetQdKeyWords(ShippedData(QStringLiteral("Quendal8.qdkey")));
        DNA().SetQdSymbols(ShippedData(QStringLiteral("hx_sym.Sym")));
        DNA().SetQdPatterns(ShippedData(QStringLiteral("Quendal8.HxPat")));
    }
    // Copies the sample files into a new folder of the home; answers the folder.
    QString CopySamples(const QString &folderName = QStringLiteral("samples")) const
    {
        const QString folder = TempPath(folderName);
        QDir().mkpath(folder);
        const QDir samples(ShippedData(QStringLiteral("Samples")));
        for (const QString &name : samples.entryList(QDir::Files))
            QFile::copy(samples.filePath(name), folder + u'/' + name);
        return folder;
    }

private:
    TestHome m_home;
};

namespace outputtest {

inline TFont ArialFont(int points)
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(points);
    font.Color = clBlack;
    return font;
}

inline TQDHeaderRectangle &AddBox(TQDBaseList &log, TLocId locId, const TRect &bound, TColor color)
{
    auto &box = AddObject<TQDHeaderRectangle>(log, locId, bound);
    box.SetFillType(TQDFillType::ftStock);
    box.SetBrushStyle(bsSolid);
    box.SetBrushColor(color);
    box.Pen() = {color, 1, psSolid};
    return box;
}

// The three-page log described above.
inline std::unique_ptr<TQDBaseList> MakeLog(double baseDepth = 180.0)
{
    auto log = std::make_unique<TQDBaseList>(true);
    TLVHeader &h = log->Header();
    h.PageStyle = psPaged;
    h.PageWidth = 8500;
    h.PageHeight = 11000;
    h.marginX = h.marginY = 250;
    h.YScale = 10;
    h.XScale = 1;
    h.TopDepth = 0;
    h.BaseDepth = baseDepth;
    h.Header1Ht = h.Footer1Ht = 1.0;
    h.Header2Ht = h.Footer2Ht = 0.5;
    h.HeaderMargin = 0.25;
    h.Page1Header = h.PageMidHeader = h.PageNHeader = hHeader1;
    h.Page1Footer = h.PageMidFooter = h.PageNFooter = fFooter1;
    h.DataSource = QStringLiteral("/wells/BH-7.ldat8");
    h.EmbedSysFiles = true;
    h.StartPage = 1;

    AddBox(*log, liHeader1, {100, 100, 1100, 600}, clRed);
    auto &title = AddObject<TQDStaticText>(*log, liHeader1, {2000, 100, 6000, 400});
    title.Text = QStringLiteral("Page #P of #T");
    title.Font = ArialFont(12);
    AddBox(*log, liFooter1, {100, 100, 1100, 600}, clBlue);
    return log;
}

// A document that owns MakeLog's log.
inline std::unique_ptr<TLogDocument> MakeDocument(double baseDepth = 180.0)
{
    auto document = std::make_unique<TLogDocument>(LogDocumentSettingsOf(DNA()));
    std::unique_ptr<TQDBaseList> log = MakeLog(baseDepth);
    document->LoadFromList(log);
    return document;
}

inline QRgb PixelAtInches(const QImage &image, double x, double y, int dpi)
{
    return image.pixel(int(x * dpi), int(y * dpi)) & 0xFFFFFF;
}

// A copy of a command file, written beside it as newName, without the lines
// of its outputs and with the lines given added; answers the copy's path.
inline QString CommandsWithoutOutputs(const QString &commands, const QString &newName, const QStringList &added)
{
    QFile in(commands);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << commands.toStdString();
    static const QStringList outputs{QStringLiteral("SAVEFILE="), QStringLiteral("PDF="),
                                     QStringLiteral("HTMLFILE="), QStringLiteral("PNG="),
                                     QStringLiteral("BITMAP="),   QStringLiteral("JPEG="),
                                     QStringLiteral("TIFF=")};
    QStringList kept;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n'))
        if (std::none_of(outputs.begin(), outputs.end(),
                         [&](const QString &key) { return line.startsWith(key, Qt::CaseInsensitive); }))
            kept.append(line);
    kept += added;
    const QString path = QFileInfo(commands).dir().filePath(newName);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(kept.join(u'\n').toUtf8());
    return path;
}

}  // namespace outputtest

// While it lives, every write that would take a file past `bytes` fails as
// on a full disk (EFBIG instead of ENOSPC), in every thread of the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The names in a folder, hidden ones included.
inline QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
