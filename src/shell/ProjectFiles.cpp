/*
 * Answers what the project tree needs to know about files and entries: what a section holds,
 * whether a changed file matters, what may be opened or compiled and where a preview belongs. The
 * section table ties each section to its extension and to the TDNA setting for its expanded state;
 * FillSection lists a folder by such an extension. The functions on tree entries judge by captions
 * alone and never look at the disk.
 */
#include "shell/ProjectFiles.h"

#include "shell/QdDna.h"

#include <QDir>
#include <QFileInfo>

const std::array<TProjectSectionInfo, kProjectSections> &ProjectSectionTable()
{
    // The rows stand in the order of TProjectSection, so a section's ordinal is also its index
    // here; keep both in step.
    static const std::array<TProjectSectionInfo, kProjectSections> table = {{
        {psDataFiles, "Data files (.ldat8)", ".ldat8", &TDNA::DataOpen},
        {psDataTemplates, "Data Templates (.ldat8x)", ".ldat8x", &TDNA::DataTmpltOpen},
        {psBatchFiles, "Batch Files (.btc8)", ".BTC8", &TDNA::BtcOpen},
        {psQD7Files, "Quendal 7 Data Files (.dat)", ".dat", &TDNA::Data7Open},
        {psDesigns, "Log Designs", ".LDFX8", &TDNA::TemplatesOpen},
        {psCompiledLogs, "Compiled Logs", ".QDT8", &TDNA::LogsOpen},
    }};
    return table;
}

QStringList FillSection(const QString &folder, const QString &extension)
{
    if (folder.isEmpty() || extension.isEmpty())
        return {};
    QDir dir(folder);
    if (!dir.exists())
        return {};
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QStringList names;
    for (const QString &name : dir.entryList()) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // Compares the whole text from the last dot: "a.ldat8x" gives ".ldat8x", which differs
        // from ".ldat8", so templates stay out of the data file section.
        if (dot >= 0 && name.mid(dot).compare(extension, Qt::CaseInsensitive) == 0)
            names << name;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool ExtensionTriggersRefresh(const QString &fileName)
{
    static const QString watched = QStringLiteral(".ldat8.dat.ldat8x.LDFX8.LDFX8H.QDT8.BTC8").toUpper();
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name ending in a dot would leave just "." to look for, which occurs in the watched list
    // and would match.
    if (dot < 0 || dot == name.size() - 1)  // no extension, or a bare dot
        return false;
    return watched.contains(name.mid(dot).toUpper());
}

namespace {

bool IsDesignEntry(const TTreeEntry &entry)
{
    return entry.Text.toUpper().contains(QStringLiteral(".LDFX8"));
}

}  // namespace

int CountSelectedDesigns(const QList<TTreeEntry> &selected)
{
    return int(std::count_if(selected.begin(), selected.end(), IsDesignEntry));
}

int CountSelectedCompilable(const QList<TTreeEntry> &selected)
{
    return int(std::count_if(selected.begin(), selected.end(), [](const TTreeEntry &entry) {
        const QString lower = entry.Text.toLower();
        return lower.contains(QStringLiteral(".ldat8")) || lower.contains(QStringLiteral(".dat")) ||
               entry.ParentText.compare(kBoreholeSectionCaption, Qt::CaseInsensitive) == 0;
    }));
}

bool OpenSelectedEnabled(const QList<TTreeEntry> &selected)
{
    // One entry of whatever kind passes, and so do three data files (no design) or two data files
    // with one design; two designs together do not.
    return !selected.isEmpty() && (selected.size() == 1 || CountSelectedDesigns(selected) <= 1);
}

bool CompileSelectedEnabled(const QList<TTreeEntry> &selected)
{
    return CountSelectedCompilable(selected) > 0;
}

TCompileSource CompileSourceOf(const TTreeEntry &entry)
{
    // The suffix decides before the parent caption does, so a name ending in ".dat" under the
    // borehole section is a QD7File.
    const QString suffix = QStringLiteral(".") + QFileInfo(entry.Text).suffix();
    if (suffix.compare(QStringLiteral(".dat"), Qt::CaseInsensitive) == 0)
        return TCompileSource::QD7File;
    if (suffix.compare(QStringLiteral(".ldat8"), Qt::CaseInsensitive) == 0)
        return TCompileSource::DataFile;
    if (entry.ParentText.compare(kBoreholeSectionCaption, Qt::CaseInsensitive) == 0)
        return TCompileSource::Borehole;
    return TCompileSource::None;
}

QString DesignPreviewHint(const QString &projectFolder, const QString &entryText)
{
    if (!entryText.contains(QStringLiteral(".LDFX8")))
        return {};
    QString folder = projectFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const qsizetype dot = entryText.lastIndexOf(u'.');
    // Folder "/data/wells" and entry "Lithology1.LDFX8" give
    // "/data/wells/Previews/Lithology1.jpg". Whether the picture exists is not checked.
    return folder + QStringLiteral("Previews/") + entryText.left(dot) + QStringLiteral(".jpg");
}
