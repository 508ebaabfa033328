#pragma once
// AGS 3.x and 4.x file readers: each AGS group is one block with headings,
// units, types and data rows. Listing the groups of a file also takes in the
// file's own dictionary groups (DICT, ABBR, UNIT, TYPE, CODE) and keeps its
// project, transmission and file information.

#include "exchange/ImportReaders.h"
#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <memory>

// One AGS group.
class TInputBlockAgs : public TInputBlock {
public:
    TInputBlockAgs();
    ~TInputBlockAgs() override;
    void Clear() override;
    // Fills ColDescs from the dictionary (the heading itself where the
    // dictionary has no description).
    void SetColDescs();

    QStringList ColUnits;  // one per heading; empty where none
    QStringList ColTypes;  // AGS 4: as the TYPE row gives them (not padded)
    QStringList ColDescs;  // filled on demand by SetColDescs
};

// The abstract AGS reader.
class TAGSReader : public TCustomASCIIReader {
public:
    TAGSReader();
    ~TAGSReader() override;

    void FirstBlock() override;
    TInputBlockAgs &AgsBlock();

    // Converts a PROJ/TRAN value by the unit text of its heading; raises a
    // conversion error for the fixed forms that do not hold a valid date.
    static TDateTime FixDateTime(const QString &fmt, const QString &val);

    const QStringList &PROJ() const { return fPROJ; }
    const QStringList &FILE() const { return fFILE; }

    QString BhRefName;                 // "HOLE_ID" (AGS 3) or "LOCA_ID" (AGS 4)
    QStringList AvailableDescription;  // one per AvailableBlocks entry

protected:
    std::unique_ptr<TInputBlock> CreateBlock() override;
    // Reads the rows of the group whose group line was just read, up to the
    // next group, into AgsBlock (not cleared first).
    virtual void ReadAgsBlock() = 0;

    QStringList fPROJ;
    QStringList fFILE;
};

class TAGS3Reader : public TAGSReader {
public:
    TAGS3Reader();
    void OpenFile() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;

protected:
    void InitExpectedBlocks() override;
    void ReadAgsBlock() override;
};

class TAGS4Reader : public TAGSReader {
public:
    TAGS4Reader();
    void OpenFile() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;

protected:
    void InitExpectedBlocks() override;
    void ReadAgsBlock() override;
};

// The reader of the file's edition (null when the file does not exist; raises
// "The file is not an AGS file." when it is not one). Points dmAGS (when it
// exists) at that edition's dictionary in SysFolder. The reader is not opened.
std::unique_ptr<TAGSReader> OpenAgsFile(const QString &FileName, const QString &SysFolder);

// AGS field splitting of one row line (commas; quoted fields with doubled
// quotes; blanks before an opening quote ignored).
QStringList SplitAgsFields(const QString &line);
