/*
 * Turns worksheet rows into the items of a data module, with one reader class per data kind,
 * picked from the table at the end. ReadData notes whether depths change sign, asks GetListName
 * which table and group to fill, adds that list to the module and sends each row to ReadRow, which
 * builds one item. Grouped kinds repeat this for each value column, percentages first match their
 * columns to the list's fields, and the setup row goes straight into the module. Readers hold
 * state such as the current column or row index, so a grouped reader serves a single ReadData
 * call.
 */
#include "exchange/XLLoader.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/ImportReaders.h"
#include "platform/XlsxWorkbook.h"
#include "shell/HXStrings.h"

#include <cmath>

// ---------------------------------------------------------------------------
// The base reader
// ---------------------------------------------------------------------------

TReadXLCustom::~TReadXLCustom() = default;

QString TReadXLCustom::CellText(const TXlArray &Data, int Row, int Col)
{
    // Rows and columns count from 1. A cell outside the array reads as empty, so a lithology sheet
    // with only four columns gives items with an empty Description instead of reading out of
    // range.
    if (Row < 1 || Col < 1 || Row > Data.Rows() || Col > Data.Cols())
        return {};
    return XlCellText(Data.At(Row, Col));
}

void TReadXLCustom::SetNumber(TFloatValue &Field, const QString &Text)
{
    // The text goes to the field unparsed, so the field itself deals with empty or non-numeric
    // input.
    Field.SetValue(Text);
}

// Flips the sign of a depth when NegDepths is set, so "12.5" is stored as "-12.5" and "-3" as "3".
// Text that is not a number in the user's format, an empty one included, goes to the field
// unchanged. ReadData has to set NegDepths before the first row is read.
void TReadXLCustom::SetDepth(TFloatValue &Field, const QString &Text) const
{
    double depth = 0;
    if (NegDepths && TryStrToFloat(Text.trimmed(), depth, LocalFormatSettings())) {
        // 0 stays 0 rather than becoming "-0".
        Field.SetValue(FloatToStr(depth == 0 ? 0.0 : -depth, LocalFormatSettings()));
        return;
    }
    Field.SetValue(Text);
}

// Gives 0 both for an empty cell and for one that is no date, but only the latter leaves a message
// in m_problems. The column in that message is the position within Data.
TDateTime TReadXLCustom::ReadDate(const TXlArray &Data, int Row, int Col)
{
    const QString text = CellText(Data, Row, Col).trimmed();
    TDateTime value = 0;
    if (text.isEmpty())
        return 0;
    if (TryStrToDateTime(text, value, LocalFormatSettings()))
        return value;
    m_problems << QStringLiteral("\"%1\" in column %2 is not a date.").arg(text).arg(Col);
    return 0;
}

int TReadXLCustom::ReadInteger(const QString &Text)
{
    int value = 0;
    int code = 0;
    // A nonzero code means the text did not convert. The result is then 0 whatever value holds,
    // and no message is left.
    StrToIntCode(Text, value, code);
    return code == 0 ? value : 0;
}

void TReadXLCustom::ReadRows(const TXlArray &Data, TBaseDataList &List)
{
    if (Data.IsEmpty())
        return;
    // The capacity is a total, so items already in the list count too: 40 items and 10 new rows
    // reserve room for 50. Readers that skip rows fill less than that.
    List.SetCapacity(List.Count() + Data.Rows());
    for (int row = 1; row <= Data.Rows(); ++row)
        ReadRow(Data, row, List);
}

// On entry Group holds the table name taken from the sheet, which becomes the list's name. It
// stays as the group only for kinds in GroupedDataTypes; for the others it is cleared, so the list
// is added without a group.
void TReadXLCustom::GetListName(QString &ListName, QString &Group)
{
    ListName = Group;
    if (!GroupedDataTypes.Contains(fType))
        Group.clear();
}

// The titles are ignored here because these kinds find their columns by position. The result is
// false only when no list could be added; without data rows it is still true and the list stays in
// the module.
bool TReadXLCustom::ReadData(const TXlArray &Data, const TXlArray &, const QString &Group, TQDDataModule &List,
                             bool NegDepth)
{
    NegDepths = NegDepth;
    QString listName;
    // A working copy, because GetListName may change the group while the parameter is const.
    QString group = Group;
    GetListName(listName, group);
    TBaseDataList *list = List.AddNewList(listName, group, fType);
    if (!list)
        return false;
    ReadRows(Data, *list);
    return true;
}

namespace {

// Hands the item over to the list and returns a reference through which the caller fills it in
// afterwards. The reference is taken before the move, which empties the pointer but leaves the
// item where it is.
template <class Item>
Item &Append(TBaseDataList &List, std::unique_ptr<Item> item)
{
    Item &added = *item;
    List.AddData(std::move(item));
    return added;
}

// ---------------------------------------------------------------------------
// The setup row
// ---------------------------------------------------------------------------

class TReadXlBase : public TReadXLCustom {
public:
    TReadXlBase() : TReadXLCustom(qdBase) {}
    // The setup row produces no list items. ReadData below does all the work and never calls
    // ReadRows.
    void ReadRow(const TXlArray &, int, TBaseDataList &) override {}

    // Finds the setup columns by how their titles begin, in any letter case, so their order on the
    // sheet does not matter. Titles that match nothing are ignored, and if two columns match the
    // same field the later one wins. Only the first data row is read, and a missing row raises an
    // exception instead of returning false.
    bool ReadData(const TXlArray &Data, const TXlArray &Headers, const QString &, TQDDataModule &List,
                  bool NegDepth) override
    {
        if (Data.IsEmpty())
            throw Exception(QStringLiteral("No column headers found on the SETUP worksheet"));
        List.LastModified = Now();
        for (int i = 1; i <= Headers.Cols(); ++i) {
            const QString title = CellText(Headers, 1, i);
            // An empty or unreadable cell counts as 0.
            const double value = StrToFloatFmt(CellText(Data, 1, i).trimmed(), LocalFormatSettings(), 0);
            // Only the start and end depths use the flipped value; coordinates and elevations keep
            // their sign. With NegDepth, 150 in an "End" column gives a BaseDepth of -150, while
            // 150 under "Collar" stays 150. The test for 0 avoids a negative zero.
            const double depth = NegDepth && value != 0 ? -value : value;
            // In this order, so that "Collar Elevation" sets the collar.
            if (title.startsWith(QLatin1String("East"), Qt::CaseInsensitive))
                List.Easting = value;
            else if (title.startsWith(QLatin1String("Nort"), Qt::CaseInsensitive))
                List.Northing = value;
            else if (title.startsWith(QLatin1String("Star"), Qt::CaseInsensitive))
                List.TopDepth = depth;
            else if (title.startsWith(QLatin1String("End"), Qt::CaseInsensitive))
                List.BaseDepth = depth;
            else if (title.startsWith(QLatin1String("Coll"), Qt::CaseInsensitive))
                List.Collar = value;
            else if (title.startsWith(QLatin1String("Elev"), Qt::CaseInsensitive))
                List.Elevation = value;
        }
        return true;
    }
};

// ---------------------------------------------------------------------------
// Edit texts and notes: every sheet feeds the one unnamed table of its kind
// ---------------------------------------------------------------------------

class TReadXlText : public TReadXLCustom {
public:
    TReadXlText() : TReadXlText(qdText) {}

    void GetListName(QString &ListName, QString &Group) override
    {
        // The sheet's table name must be saved before Group is cleared, since each item carries it
        // and it is then the only trace of which sheet a text came from. ReadData calls this
        // before the rows are read, so fGroup is ready for ReadRow.
        fGroup = Group;
        ListName.clear();
        Group.clear();
    }
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        ++Indx;
        List.AddData(std::make_unique<TEditData>(fGroup, CellText(Data, Row, 1), CellText(Data, Row, 2), Indx));
    }

protected:
    explicit TReadXlText(TQDData kind) : TReadXLCustom(kind) {}

private:
    QString fGroup;
    // Raised before use, so the first row gets 0. It is not reset between calls, so a reader used
    // again goes on counting.
    int Indx = -1;
};

// Notes have the same columns as edit texts; only the kind, and so the list that receives them,
// differs.
class TReadXLNote : public TReadXlText {
public:
    TReadXLNote() : TReadXlText(qdNote) {}
};

// ---------------------------------------------------------------------------
// Grouped kinds: every value column is a table of its own in the sheet's group
// ---------------------------------------------------------------------------

class TReadXLGroupable : public TReadXLCustom {
public:
    // Names the table after the title of the current column, or after the sheet when the title is
    // the generic one. On a sheet "Gamma" with the titles Depth, Value and API, the tables are
    // "Gamma" and "API". Group is left alone, so both belong to the group "Gamma".
    void GetListName(QString &ListName, QString &Group) override
    {
        const QString title = m_headers ? CellText(*m_headers, 1, col) : QString();
        ListName = SameText(title, GenericName) ? Group : title;
    }

    // Goes through all the rows once per value column. A point sheet with four titles has its
    // values in columns 2, 3 and 4 and can give three tables. The result is false when no column
    // left a table with items, as on a sheet that has only key columns.
    bool ReadData(const TXlArray &Data, const TXlArray &Headers, const QString &Group, TQDDataModule &List,
                  bool NegDepth) override
    {
        NegDepths = NegDepth;
        Cols = Headers.Cols();
        m_headers = &Headers;
        bool produced = false;
        // The loop starts where the constructor set col and leaves it past the last title, so a
        // second call on the same reader would find no columns.
        while (col <= Cols) {
            QString listName;
            QString group = Group;
            GetListName(listName, group);
            TBaseDataList *list = List.AddNewList(listName, group, fType);
            ReadRows(Data, *list);
            ++col;
            // A column without any values must not leave an empty table in the module. Readers
            // that keep rows with empty texts get here only when there are no data rows at all.
            if (list->Count() == 0)
                List.Delete(List.IndexOf(list));
            else
                produced = true;
        }
        // The titles belong to the caller, so the pointer must not outlive this call.
        m_headers = nullptr;
        return produced;
    }

protected:
    TReadXLGroupable(TQDData kind, int firstValueColumn, const char *genericName = "Value")
        : TReadXLCustom(kind), col(firstValueColumn), GenericName(QString::fromLatin1(genericName))
    {
    }

    // The value cell of a row is empty: value-only readers skip the row.
    bool NoValue(const TXlArray &Data, int Row) const { return CellText(Data, Row, col).trimmed().isEmpty(); }

    int col;       // the current value column
    int Cols = 0;  // the number of titles
    // The title, compared without regard to case, that stands for the sheet's own table name.
    QString GenericName;

private:
    const TXlArray *m_headers = nullptr;
};

class TReadXLPoint : public TReadXLGroupable {
public:
    TReadXLPoint() : TReadXLGroupable(qdPoint, 2) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        // All value columns share the depth column, so a gap in one of them is normal and must not
        // become a point without a value. The check comes before Append because an appended item
        // would stay in the list.
        if (NoValue(Data, Row))
            return;
        auto &item = Append(List, std::make_unique<TPointData>());
        SetDepth(item.Depth, CellText(Data, Row, 1));
        SetNumber(item.Value, CellText(Data, Row, col));
    }
};

// Top and base take the first two columns, so the values start at column 3. Rows with an empty
// value cell are skipped as for points.
class TReadXLInterval : public TReadXLGroupable {
public:
    TReadXLInterval() : TReadXLGroupable(qdInterval, 3) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        if (NoValue(Data, Row))
            return;
        auto &item = Append(List, std::make_unique<TIntervalData>());
        SetDepth(item.Top, CellText(Data, Row, 1));
        SetDepth(item.Base, CellText(Data, Row, 2));
        SetNumber(item.Value, CellText(Data, Row, col));
    }
};

// The date in column 3 applies to every value column of the row, so the values start at column 4.
class TReadXLTmInterval : public TReadXLGroupable {
public:
    TReadXLTmInterval() : TReadXLGroupable(qdTmInterval, 4) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        if (NoValue(Data, Row))
            return;
        auto item = std::make_unique<TTmIntervalData>();
        SetDepth(item->Top, CellText(Data, Row, 1));
        SetDepth(item->Base, CellText(Data, Row, 2));
        // Runs once per filled value column, so a bad date in a row with two values is reported
        // twice.
        item->SampleDate = ReadDate(Data, Row, 3);
        SetNumber(item->Value, CellText(Data, Row, col));
        List.AddData(std::move(item));
    }
};

// Unlike the numeric kinds, this keeps a row whose text is empty, so the interval itself is not
// lost. Derived readers change the kind and, through SetTextVal, the field that receives the text.
class TReadXLIntervalText : public TReadXLGroupable {
public:
    TReadXLIntervalText() : TReadXLIntervalText(qdIntervalText) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        // The item's class comes from the reader's kind, which lets vertical texts and fills share
        // this method. The cast below requires every such class to derive from TLineData.
        std::unique_ptr<TBaseData> item = DataItemClasses[fType].NewItem();
        auto &interval = static_cast<TLineData &>(*item);
        SetDepth(interval.Top, CellText(Data, Row, 1));
        SetDepth(interval.Base, CellText(Data, Row, 2));
        SetTextVal(col <= Cols ? CellText(Data, Row, col) : QString(), *item);
        List.AddData(std::move(item));
    }
    // Stores the value column's text into the item.
    virtual void SetTextVal(const QString &Value, TBaseData &wrkData)
    {
        // Holds only for kinds whose items derive from TIntervalTextData. A kind with another item
        // class has to override this, as the fill reader does.
        static_cast<TIntervalTextData &>(wrkData).Text = Value;
    }

protected:
    TReadXLIntervalText(TQDData kind, const char *genericName = "Value") : TReadXLGroupable(kind, 3, genericName) {}
};

class TReadXLVertText : public TReadXLIntervalText {
public:
    TReadXLVertText() : TReadXLIntervalText(qdVerticalText) {}
};

class TReadXLFill : public TReadXLIntervalText {
public:
    // The generic title here is "Fill", so a column with that title takes the sheet's table name,
    // while one titled "Value" becomes a table called "Value".
    TReadXLFill() : TReadXLIntervalText(qdFill, "Fill") {}
    void SetTextVal(const QString &Value, TBaseData &wrkData) override
    {
        static_cast<TFillData &>(wrkData).Key = Value;
    }
};

// Values start at column 2 as for numeric points, but a depth with an empty text is kept as an
// item.
class TReadXLPointText : public TReadXLGroupable {
public:
    TReadXLPointText() : TReadXLGroupable(qdPointText, 2) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TPointTextData>());
        SetDepth(item.Depth, CellText(Data, Row, 1));
        item.Text = CellText(Data, Row, col);
    }
};

// ---------------------------------------------------------------------------
// One table per sheet, one item per row
// ---------------------------------------------------------------------------

// Top and Base from columns 1 and 2.
class TReadXLSingle : public TReadXLCustom {
protected:
    using TReadXLCustom::TReadXLCustom;
    // Both go through SetDepth, so the sign change reaches every kind that uses this helper.
    void SetTopBase(TLineData &item, const TXlArray &Data, int Row) const
    {
        SetDepth(item.Top, CellText(Data, Row, 1));
        SetDepth(item.Base, CellText(Data, Row, 2));
    }
};

// Like the other readers in this section that take one item per row, it relies on fixed column
// positions. Moving a column on the sheet puts its contents into the wrong field without any
// message.
class TReadXlLithology : public TReadXLSingle {
public:
    TReadXlLithology() : TReadXLSingle(qdLithology) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TLithologyData>());
        SetTopBase(item, Data, Row);
        item.Key = CellText(Data, Row, 3);
        item.Contact = CellText(Data, Row, 4);
        item.Description = CellText(Data, Row, 5);
    }
};

class TReadXLWaterLevel : public TReadXLSingle {
public:
    TReadXLWaterLevel() : TReadXLSingle(qdWaterLevel) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto item = std::make_unique<TWaterLevelData>();
        SetTopBase(*item, Data, Row);
        item->Key = CellText(Data, Row, 3);
        item->SampleDate = ReadDate(Data, Row, 4);
        List.AddData(std::move(item));
    }
};

class TReadXLWellConstruction : public TReadXLSingle {
public:
    TReadXLWellConstruction() : TReadXLSingle(qdWellConstruction) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TWellConstructionData>());
        SetTopBase(item, Data, Row);
        // Diameters and the offset are sizes, not depths, so they go through SetNumber and keep
        // their sign when depths are negated.
        SetNumber(item.OuterDiam, CellText(Data, Row, 3));
        SetNumber(item.InnerDiam, CellText(Data, Row, 4));
        item.Key = CellText(Data, Row, 5);
        SetNumber(item.Offset, CellText(Data, Row, 6));
        item.Description = CellText(Data, Row, 7);
    }
};

class TReadXLInterbed : public TReadXLSingle {
public:
    TReadXLInterbed() : TReadXLSingle(qdInterbed) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TInterbedData>());
        SetTopBase(item, Data, Row);
        item.Key = CellText(Data, Row, 3);
    }
};

class TReadXLSymbol : public TReadXLSingle {
public:
    TReadXLSymbol() : TReadXLSingle(qdSymbol) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TSymbolData>());
        SetTopBase(item, Data, Row);
        item.Symbol.SetSymbol(CellText(Data, Row, 3), u'/');
        SetNumber(item.Size, CellText(Data, Row, 4));
    }
};

class TReadXLPtSymbol : public TReadXLSingle {
public:
    TReadXLPtSymbol() : TReadXLSingle(qdPtSymbol) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TPtSymbolData>());
        // A point symbol has a single depth in column 1, so SetTopBase is not used and the other
        // columns start at 2.
        SetDepth(item.Depth, CellText(Data, Row, 1));
        item.Symbol.SetSymbol(CellText(Data, Row, 2), u'/');
        item.Text = CellText(Data, Row, 3);
    }
};

// Here the value columns do not become tables of their own but the fields of one list, so each
// item holds a whole row of percentages.
class TReadXLPercentage : public TReadXLSingle {
public:
    TReadXLPercentage() : TReadXLSingle(qdPercentage) {}

    bool ReadData(const TXlArray &Data, const TXlArray &Headers, const QString &Group, TQDDataModule &List,
                  bool NegDepth) override
    {
        NegDepths = NegDepth;
        fColCnt = Headers.Cols();
        auto &list = static_cast<TPercentDataList &>(*List.AddNewList(Group, QString(), qdPercentage));
        QStringList names;
        // Columns 1 and 2 are top and base. The names are collected in sheet order, because
        // ReadRow takes entry i of m_columns to be sheet column i + 3.
        for (int i = 3; i <= fColCnt; ++i)
            names << CellText(Headers, 1, i);
        // A second sheet of the same table finds its columns by name instead
        // of appending them again, so every item keeps one value per column.
        m_columns = list.MergeColumns(names);
        // The columns must be merged before this, since ReadRow sizes each item by the list's
        // fields and places values through m_columns.
        ReadRows(Data, list);
        return true;
    }

    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        const auto &list = static_cast<const TPercentDataList &>(List);
        // Sized by the list and not by the sheet: if the list has five fields and this sheet
        // supplies three, the item has five values and two of them stay empty.
        auto item = std::make_unique<TPercentData>(int(list.Fields.size()));
        SetTopBase(*item, Data, Row);
        // Columns this sheet does not have stay empty rather than 0.
        for (int i = 0; i < item->Values.Count(); ++i)
            item->Values[i].SetValue(QString());
        // With m_columns holding 2 and 0, the cell in column 3 goes to Values[2] and the one in
        // column 4 to Values[0].
        for (int i = 0; i < m_columns.size(); ++i)
            SetNumber(item->Values[m_columns[i]], CellText(Data, Row, i + 3));
        List.AddData(std::move(item));
    }

private:
    int fColCnt = 0;
    QList<int> m_columns;  // the list column of each sheet column from 3 on
};

class TReadXLOrientation : public TReadXLSingle {
public:
    TReadXLOrientation() : TReadXLSingle(qdOrientation) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TOrientationData>());
        SetDepth(item.Depth, CellText(Data, Row, 1));
        SetNumber(item.Azimuth, CellText(Data, Row, 2));
        SetNumber(item.Dip, CellText(Data, Row, 3));
    }
};

class TReadXLScales : public TReadXLSingle {
public:
    TReadXLScales() : TReadXLSingle(qdScales) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TScaleData>());
        SetTopBase(item, Data, Row);
        // The scale limits are plain values, so only top and base follow the depth sign.
        SetNumber(item.MinValue, CellText(Data, Row, 3));
        SetNumber(item.MaxValue, CellText(Data, Row, 4));
    }
};

// Tadpoles and fractures share their first five columns.
class TReadXLTadpole : public TReadXLSingle {
public:
    TReadXLTadpole() : TReadXLTadpole(qdTadpole) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TTadpoleData>());
        ReadTadpole(item, Data, Row);
    }

protected:
    explicit TReadXLTadpole(TQDData kind) : TReadXLSingle(kind) {}
    // Fills an item the caller has already made, so a fracture can pass its own larger type and
    // add its extra column afterwards.
    void ReadTadpole(TTadpoleData &item, const TXlArray &Data, int Row) const
    {
        SetDepth(item.Depth, CellText(Data, Row, 1));
        SetNumber(item.Azimuth, CellText(Data, Row, 2));
        SetNumber(item.Dip, CellText(Data, Row, 3));
        // The colour is expected as a whole number; text that does not convert gives colour 0.
        item.Color = TColor(ReadInteger(CellText(Data, Row, 4)));
        SetNumber(item.Value, CellText(Data, Row, 5));
    }
};

class TReadXLFracture : public TReadXLTadpole {
public:
    TReadXLFracture() : TReadXLTadpole(qdFracture) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        // The item has to be created as a fracture here, because the inherited ReadRow would add a
        // plain tadpole with no radius.
        auto &item = Append(List, std::make_unique<TFractureData>());
        ReadTadpole(item, Data, Row);
        SetNumber(item.Radius, CellText(Data, Row, 6));
    }
};

class TReadXLHorzLine : public TReadXLSingle {
public:
    TReadXLHorzLine() : TReadXLSingle(qdHorzLine) {}
    // Left and right are positions across the log, never depths.
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<THorizLineData>());
        SetNumber(item.Left(), CellText(Data, Row, 1));
        SetNumber(item.Right(), CellText(Data, Row, 2));
        item.Line = CellText(Data, Row, 3);
    }
};

class TReadXLBitmap : public TReadXLSingle {
public:
    TReadXLBitmap() : TReadXLSingle(qdBitmap) {}
    void ReadRow(const TXlArray &Data, int Row, TBaseDataList &List) override
    {
        auto &item = Append(List, std::make_unique<TBitmapData>());
        SetTopBase(item, Data, Row);
        // The pixel counts are whole numbers, and a cell that does not convert gives 0. The file
        // name is stored as text, and the file is not opened here.
        item.HeaderPixels = ReadInteger(CellText(Data, Row, 3));
        item.FooterPixels = ReadInteger(CellText(Data, Row, 4));
        item.Filename = CellText(Data, Row, 5);
    }
};

// Gives every reader class a creation function of the same signature, so that one table can hold
// them all. Each call makes a new reader with its column and row counters at their starting
// values.
template <class Reader>
std::unique_ptr<TReadXLCustom> Make()
{
    return std::make_unique<Reader>();
}

}  // namespace

// Indexed by kind, so the order must match the TQDData values exactly. Two swapped entries would
// still compile, but sheets would then be read with the wrong columns into the wrong kind. A new
// kind needs its entry at the same position here.
const TQDDataArray<TReadXLClass> XLReaderClasses = {
    &Make<TReadXlBase>,         &Make<TReadXLNote>,        &Make<TReadXlText>,
    &Make<TReadXLPoint>,        &Make<TReadXLInterval>,    &Make<TReadXLTmInterval>,
    &Make<TReadXlLithology>,    &Make<TReadXLWaterLevel>,  &Make<TReadXLWellConstruction>,
    &Make<TReadXLIntervalText>, &Make<TReadXLSymbol>,      &Make<TReadXLPtSymbol>,
    &Make<TReadXLPercentage>,   &Make<TReadXLOrientation>, &Make<TReadXLScales>,
    &Make<TReadXLTadpole>,      &Make<TReadXLFracture>,    &Make<TReadXLFill>,
    &Make<TReadXLHorzLine>,     &Make<TReadXLBitmap>,      &Make<TReadXLPointText>,
    &Make<TReadXLInterbed>,     &Make<TReadXLVertText>,
};
