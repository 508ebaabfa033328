#pragma once
// The project tree's rules, apart from the tree control: which files fill
// each section, which watcher reports refill the tree, which entries can be
// opened or compiled together, and where a design's preview picture lives.

#include <QString>
#include <QStringList>

#include <array>

class TDNA;

// The file sections of the tree, in the order they are refilled.
enum TProjectSection { psDataFiles, psDataTemplates, psBatchFiles, psQD7Files, psDesigns, psCompiledLogs };
inline constexpr int kProjectSections = 6;

struct TProjectSectionInfo {
    TProjectSection Section;
    const char *Caption;
    const char *Extension;
    bool TDNA::*Expanded;  // the setting that keeps the section's expanded state
};
const std::array<TProjectSectionInfo, kProjectSections> &ProjectSectionTable();

// The caption of the project-database section and the headings.
inline const QString kBoreholeSectionCaption = QStringLiteral("Gantrelia Boreholes");
inline const QString kDataFilesHeading = QStringLiteral("Data Files");
inline const QString kSystemFilesHeading = QStringLiteral("System Files");

// The names (no folder) of the files in folder whose extension is extension
// (without regard to case), sorted in case-insensitive text order. Hidden
// files count; folders do not. An empty or missing folder gives none.
QStringList FillSection(const QString &folder, const QString &extension);

// True when a created, deleted or renamed file may change what the tree
// shows: its upper-cased extension occurs in the list of the program's file
// extensions (batch files included). An empty extension never does.
bool ExtensionTriggersRefresh(const QString &fileName);

// A tree entry as the popup and the compile command see it.
struct TTreeEntry {
    QString Text;        // the entry's caption (a file name or a borehole name)
    QString ParentText;  // its parent's caption
};

// Entries that name a design (".LDFX8" in their upper-cased text).
int CountSelectedDesigns(const QList<TTreeEntry> &selected);
// Entries that can be compiled: data files, previous-version data files and boreholes.
int CountSelectedCompilable(const QList<TTreeEntry> &selected);
// "Open Selected Files": something is selected, and one entry or at most one design.
bool OpenSelectedEnabled(const QList<TTreeEntry> &selected);
// "Compile Selected Data Files": at least one compilable entry.
bool CompileSelectedEnabled(const QList<TTreeEntry> &selected);

// What "Compile Selected Data Files" does with an entry.
enum class TCompileSource { None = -1, DataFile = 0, QD7File = 1, Borehole = 2 };
TCompileSource CompileSourceOf(const TTreeEntry &entry);

// The picture hint of a design entry: the project folder, "Previews", and
// the entry's name with the extension ".jpg"; empty for any other entry.
QString DesignPreviewHint(const QString &projectFolder, const QString &entryText);
