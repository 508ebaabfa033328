#pragma once
// Worksheet readers: the rows of one worksheet that belong to one borehole,
// turned into tables and items of that borehole's data module. There is one
// reader per data kind (XLReaderClasses); the workbook import makes the
// reader of a sheet's kind, calls ReadData once and drops it.
//
// A reader sees only blocks of cell values: the borehole's rows and the title
// row of the same columns (the "Bore" column of a multi-borehole workbook is
// already cut off), so column 1 is the first grid column of the sheet's
// layout. Cells outside a block read as empty, so a short row or a title row
// narrower than the data never reads past the block.

#include "data/DataDefs.h"
#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBaseData;
class TBaseDataList;
class TFloatValue;
class TQDDataModule;
class TXlArray;

class TReadXLCustom {
public:
    virtual ~TReadXLCustom();
    TReadXLCustom(const TReadXLCustom &) = delete;
    TReadXLCustom &operator=(const TReadXLCustom &) = delete;

    TQDData Kind() const { return fType; }

    // Turns row Row of the block into items of the list.
    virtual void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) = 0;
    // Every row of the block, from the first; nothing for an empty block.
    virtual void ReadRows(const TXlArray &Data, TBaseDataList &List);
    // The table's list name and group, from the table name in Group.
    virtual void GetListName(QString &ListName, QString &Group);
    // Reads the block into the module; true when a table was produced.
    virtual bool ReadData(const TXlArray &Data, const TXlArray &Headers, const QString &Group, TQDDataModule &List,
                          bool NegDepth);

    // What could not be read (dates that do not parse), one line each; the
    // cells themselves are left empty.
    const QStringList &Problems() const { return m_problems; }

protected:
    explicit TReadXLCustom(TQDData kind) : fType(kind) {}

    // The text of a cell as the user's locale shows it; empty outside the block.
    static QString CellText(const TXlArray &Data, int Row, int Col);
    // A numeric field from its cell text (the user's format, then the invariant one).
    static void SetNumber(TFloatValue &Field, const QString &Text);
    // A depth field: negated first when NegDepths is set and the text is a
    // number in the user's format; any other text is stored unchanged.
    void SetDepth(TFloatValue &Field, const QString &Text) const;
    // A date in the user's format; 0 (no date) for an empty cell, and for a
    // cell that does not parse, which is also noted in Problems.
    TDateTime ReadDate(const TXlArray &Data, int Row, int Col);
    // An integer (decimal, or hexadecimal after "$"); 0 when it does not parse.
    static int ReadInteger(const QString &Text);

    TQDData fType;
    bool NegDepths = false;

private:
    QStringList m_problems;
};

using TReadXLClass = std::unique_ptr<TReadXLCustom> (*)();

// The reader of each kind, in kind order.
extern const TQDDataArray<TReadXLClass> XLReaderClasses;
