#pragma once
// Folder copying and the start-up installation of the data that comes with
// the program: the default pattern, symbol and keyword libraries go into the
// program-data folder when they are missing there, and the sample projects
// into the user's "Samples" folder, as the settings' CopyTutorials, build
// date and install date say.
//
// The copy walks the tree twice, counting first, so the progress shown in the
// status window reaches 100 % at the last file; the status window's Cancel
// ends the walk after the current file.

#include <QString>

class TDNA;

class TFolderProgress {
public:
    bool Counting() const { return fCounting; }
    // True starts a counting pass (Total := 0); false starts the copying pass
    // (Total := the files counted). Count starts at 0 either way.
    void SetCounting(bool value);

    // Counts or copies one file into the folder. With international, sample
    // data files of the previous version's text kinds are converted to the
    // user's number format when it differs from the invariant one.
    void Transfer_File(const QString &source, const QString &destFolder, bool overwrite, bool international);
    // Writes the input's lines converted to the user's format, UTF-8 with a
    // byte-order mark.
    void Internationalize(const QString &input, const QString &output);

    int Total = 0;
    int Count = 0;

private:
    bool fCounting = false;
};

// Copies every file matching the mask (overwriting only with overwrite).
void CopyFolder(const QString &source, const QString &destination, bool recursive, bool overwrite, bool international,
                const QString &mask);
// Copies the files matching the mask that are missing or older at the destination.
void UpdateFolder(const QString &source, const QString &destination, bool recursive, bool international,
                  const QString &mask);

// The start-up folder check: the documents and user data folders exist
// (created when missing; a documents folder that cannot be made ends the
// program with exit code 1 after an error box), the default libraries and
// samples are installed, and an empty list of recent project folders gets
// the samples' folders.
void Check_Folders(TDNA &dna);

// Copies the default libraries of the install data into the program-data
// folder where they are missing. Answers the number of files copied.
int InstallDefaultLibraries(TDNA &dna);

// Installs the sample projects when due.
void CopySamples(TDNA &dna);
