#pragma once
// Where the data of a data editor page comes from: nowhere yet ("untitled"),
// a data file, or a borehole of the project database. The kind is kept
// beside the text, so a folder whose name holds a "$" is still a file.
//
// The page shows the source in its status bar (PanelText) and builds its
// caption from Title; the save commands ask FileName and SourceKind.

#include <QString>

enum class TDataSourceKind { File, Borehole, Untitled };

class TDataSource {
public:
    // "untitled".
    TDataSource() = default;
    // A data file; its extension becomes ".ldat8" (so that the save of an
    // imported previous-version file writes a new file beside the old one).
    static TDataSource File(const QString &path);
    // A borehole of the project database of a project folder.
    static TDataSource Borehole(const QString &projectFolder, const QString &boreholeName);
    // "untitled" in any case gives the untitled source, any other text a file.
    static TDataSource FromText(const QString &text);

    TDataSourceKind Kind() const { return m_kind; }
    bool IsUntitled() const { return m_kind == TDataSourceKind::Untitled; }
    // The status-panel text: "untitled", the file's path, or the project
    // folder without trailing separator, "$" and the borehole's name.
    QString PanelText() const;
    // What the status bar shows: the panel text, except that a borehole is
    // named as a user reads it ("BH-1 in the project database of /proj"),
    // not in the joined form the program keeps.
    QString ShownText() const;
    // The panel text, empty for "untitled".
    QString Text() const;
    // The title of the page's caption: "untitled"; the file's name without
    // folder, cut before its first "." unless that is the first character;
    // the borehole's name (at most 99 characters).
    QString Title() const;
    // How questions about the document name it: the file's name with its
    // extension, the borehole's name "in the project database of" its
    // folder, or "the untitled data".
    QString DocumentName() const;
    // The file behind the data: empty for "untitled"; for a borehole the file
    // a save to disk would write (folder, name, ".ldat8").
    QString FileName() const;
    // What the save and batch commands go by: 0 an existing data file, 1 a
    // project-database borehole, 2 untitled or a file that does not exist.
    int SourceKind() const;
    // The file's text names a folder (a bare name has none).
    bool HasFolder() const;

private:
    TDataSourceKind m_kind = TDataSourceKind::Untitled;
    QString m_path;      // the file
    QString m_folder;    // the borehole's project folder
    QString m_borehole;  // the borehole's name
};

// A file's name without folder, cut before its first "." unless that is its
// first character: the title of a page and the borehole name of a file.
QString TitleOfFile(const QString &path);
