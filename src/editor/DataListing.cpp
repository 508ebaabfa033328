/*
 * Turns a data module into a plain text listing and opens it in a text editor. ShowDataModule gets
 * the lines from DataModuleReport, which writes the header values and then looks up a maker in
 * ShowClasses by each table's kind; the lister made there returns that table's lines. Kinds with
 * fixed columns share one lister driven by ColumnListers, while texts, fills, interbeds and
 * percentages have listers of their own. The finished lines go to a TListingFiles, which saves
 * them to a temporary file and holds one such file at a time.
 */
#include "editor/DataListing.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"

#include <QFile>

namespace {

// The single place the formatting below takes its settings from, so numbers and dates in one
// listing follow the same conventions.
const TFormatSettings &Local()
{
    return LocalFormatSettings();
}

// Widths in the formats are minimums: a longer text is not cut but pushes the rest of its line to
// the right. Values passed through AsText arrive as finished text, so the settings affect just the
// arguments handed over as numbers.
QString Fmt(const char *format, std::initializer_list<FormatArg> args)
{
    return Format(QString::fromLatin1(format), args, Local());
}

// A date as the user reads it; a date of 0 is "no date" and stays empty.
QString DateText(TDateTime value)
{
    return value == 0 ? QString() : FormatDateTime(QStringLiteral("c"), value, Local());
}

// The lister of the kinds whose lines have fixed columns: a title line and a
// line per item, both made by the kind's entry of ColumnListers.
struct TColumnLayout {
    // Plain function pointers, so a lambda stored here must not capture anything.
    QString (*Titles)();
    // The number is printed as given, counting from 1; the item must be of the class the entry's
    // function casts it to.
    QString (*Row)(int number, const TBaseData &item);
};

// Lists a table through the two functions of its layout. Both must be set, because ShowData calls
// them without testing for null.
class TShowColumns : public TShowBase {
public:
    TShowColumns(TQDData type, const TColumnLayout &layout) : TShowBase(type), m_layout(layout) {}

    QStringList ShowData(const TBaseDataList &BaseList) const override
    {
        // An empty table still gives these two lines, the header and the titles.
        QStringList lines{Header(BaseList), m_layout.Titles()};
        for (int i = 0; i < BaseList.Count(); ++i)
            lines.append(m_layout.Row(i + 1, *BaseList.Items(i)));
        return lines;
    }

private:
    TColumnLayout m_layout;
};

// A checked downcast: an item of another class makes the reference cast throw std::bad_cast
// instead of being read as the wrong type.
template <class T>
const T &As(const TBaseData &item)
{
    return dynamic_cast<const T &>(item);
}

// The word "row" with its two spaces takes five characters, as does the row number with its period
// and space, so titles and rows start their first column at the same place. From item 1000 on the
// number is wider and the row moves right by one.
QString EntityTitles()
{
    return Fmt(" row %-15s %-18s %-40s", {"Group", "Entity", "Value"});
}
QString EntityRow(int n, const TBaseData &item)
{
    const auto &e = As<TEditData>(item);
    return Fmt("%3d. %-15s %-18s %-40s", {n, e.Group, e.FieldName, e.Text});
}

QString TadpoleTitles()
{
    return Fmt(" row %10s %10s %10s  %6s %8s", {"Depth", "Azimuth", "Dip", "Color", "Value"});
}
// Also prints the first columns of a fracture, so a width changed here has to change in the
// fracture titles as well as in TadpoleTitles.
QString TadpoleRow(int n, const TBaseData &item)
{
    const auto &t = As<TTadpoleData>(item);
    // The color is padded with zeros to six hexadecimal digits after a dollar sign, so 0x1020
    // prints as $001020. The titles leave two spaces before Color to make room for that sign.
    return Fmt("%3d. %10s %10s %10s $%-6.6x %8s",
               {n, t.Depth.AsText(), t.Azimuth.AsText(), t.Dip.AsText(), unsigned(t.Color), t.Value.AsText()});
}

// The column layouts by kind; kinds with a lister of their own have none.
const TQDDataArray<TColumnLayout> ColumnListers = [] {
    // Value-initialized, so a kind that gets no entry below holds two null pointers.
    // MakeColumnLister may therefore be used just for kinds filled in here.
    TQDDataArray<TColumnLayout> t{};
    t[qdText] = {EntityTitles, EntityRow};
    t[qdNote] = {EntityTitles, EntityRow};
    t[qdPoint] = {[] {
                      return Fmt(" row %10s %8s", {"Depth", "Value"});
                  },
                  [](int n, const TBaseData &item) {
                      const auto &p = As<TPointData>(item);
                      return Fmt("%3d. %10s %8s", {n, p.Depth.AsText(), p.Value.AsText()});
                  }};
    t[qdInterval] = {[] {
                         return Fmt(" row %10s %10s %8s", {"Top", "Base", "Value"});
                     },
                     [](int n, const TBaseData &item) {
                         const auto &v = As<TIntervalData>(item);
                         return Fmt("%3d. %10s %10s %8s", {n, v.Top.AsText(), v.Base.AsText(), v.Value.AsText()});
                     }};
    t[qdTmInterval] = {[] {
                           return Fmt(" row %10s %10s %s %8s", {"Top", "Base", "Sample Date", "Value"});
                       },
                       [](int n, const TBaseData &item) {
                           const auto &v = As<TTmIntervalData>(item);
                           return Fmt("%3d. %10s %10s %s %8s",
                                      {n, v.Top.AsText(), v.Base.AsText(), DateText(v.SampleDate), v.Value.AsText()});
                       }};
    t[qdLithology] = {
        [] {
            return Fmt(" row %10s %10s %-22s %-15s %-s", {"Top", "Base", "Lithology", "Contact", "Description"});
        },
        [](int n, const TBaseData &item) {
            const auto &l = As<TLithologyData>(item);
            // The description comes last and has no width, so its length shifts no other column.
            return Fmt("%3d. %10s %10s %-22s %-15s %-s",
                       {n, l.Top.AsText(), l.Base.AsText(), l.Key, l.Contact, l.Description});
        }};
    t[qdWaterLevel] = {[] {
                           return Fmt(" row %10s %10s %-18s %-15s", {"Top", "Base", "Aquifer Name", "Sample Date"});
                       },
                       [](int n, const TBaseData &item) {
                           const auto &w = As<TWaterLevelData>(item);
                           // A level without a sample date gets an empty text, padded to the
                           // fifteen places of the column.
                           return Fmt("%3d. %10s %10s %-18s %-15s",
                                      {n, w.Top.AsText(), w.Base.AsText(), w.Key, DateText(w.SampleDate)});
                       }};
    t[qdWellConstruction] = {[] {
                                 return Fmt(" row %10s %10s %10s %10s %-18s %10s %-s",
                                            {"Top", "Base", "Inner Dia", "Outer Dia", "Material", "Offset",
                                             "Description"});
                             },
                             [](int n, const TBaseData &item) {
                                 const auto &w = As<TWellConstructionData>(item);
                                 return Fmt("%3d. %10s %10s %10s %10s %-18s %10s %-s",
                                            {n, w.Top.AsText(), w.Base.AsText(), w.InnerDiam.AsText(),
                                             w.OuterDiam.AsText(), w.Key, w.Offset.AsText(), w.Description});
                             }};
    t[qdSymbol] = {[] {
                       return Fmt(" row %10s %10s %8s %-30s", {"Top", "Base", "Size", "Symbol"});
                   },
                   [](int n, const TBaseData &item) {
                       const auto &s = As<TSymbolData>(item);
                       return Fmt("%3d. %10s %10s %8s %-30s",
                                  {n, s.Top.AsText(), s.Base.AsText(), s.Size.AsText(), s.Symbol.AsString(u'/')});
                   }};
    t[qdPtSymbol] = {[] {
                         return Fmt(" row %10s %-30s %10s", {"Depth", "Description", "Symbol"});
                     },
                     [](int n, const TBaseData &item) {
                         const auto &s = As<TPtSymbolData>(item);
                         return Fmt("%3d. %10s %-30s %10s", {n, s.Depth.AsText(), s.Text, s.Symbol.AsString(u'/')});
                     }};
    t[qdOrientation] = {
        [] {
            return Fmt(" row %10s %18s %18s", {"Depth", "Azimuth", "Dip"});
        },
        [](int n, const TBaseData &item) {
            const auto &o = As<TOrientationData>(item);
            return Fmt("%3d. %10s %18s %18s", {n, o.Depth.AsText(), o.Azimuth.AsText(), o.Dip.AsText()});
        }};
    t[qdScales] = {[] {
                       return Fmt(" row %10s %10s %18s %18s", {"Top", "Base", "Min Value", "Max Value"});
                   },
                   [](int n, const TBaseData &item) {
                       const auto &s = As<TScaleData>(item);
                       return Fmt("%3d. %10s %10s %18s %18s",
                                  {n, s.Top.AsText(), s.Base.AsText(), s.MinValue.AsText(), s.MaxValue.AsText()});
                   }};
    t[qdTadpole] = {TadpoleTitles, TadpoleRow};
    t[qdFracture] = {
        [] {
            return Fmt(" row %10s %10s %10s  %6s %8s %8s", {"Depth", "Azimuth", "Dip", "Color", "Aperture", "Radius"});
        },
        [](int n, const TBaseData &item) {
            const auto &f = As<TFractureData>(item);
            // Relies on a fracture being a TTadpoleData too, else the cast in TadpoleRow throws.
            // The tadpole's Value lands under the title Aperture, and the radius follows in eight
            // more places.
            return TadpoleRow(n, item) + Fmt(" %8s", {f.Radius.AsText()});
        }};
    t[qdHorzLine] = {[] {
                         return QStringLiteral(" row ") + Fmt("%10s %10s %-s", {"Left", "Right", "Line"});
                     },
                     [](int n, const TBaseData &item) {
                         const auto &h = As<THorizLineData>(item);
                         return Fmt("%3d. %10s %10s %-s", {n, h.Left().AsText(), h.Right().AsText(), h.Line});
                     }};
    t[qdBitmap] = {[] {
                       return Fmt(" row %10s %10s %8s %8s %s", {"Top", "Base", "Header", "Footer", "Filename"});
                   },
                   [](int n, const TBaseData &item) {
                       const auto &b = As<TBitmapData>(item);
                       // The two pixel counts are whole numbers and go through %8d; the depths are
                       // already text.
                       return Fmt("%3d. %10s %10s %8d %8d %-s",
                                  {n, b.Top.AsText(), b.Base.AsText(), b.HeaderPixels, b.FooterPixels, b.Filename});
                   }};
    t[qdPointText] = {[] {
                          return Fmt(" row %10s %-18s", {"Depth", "Value"});
                      },
                      [](int n, const TBaseData &item) {
                          const auto &p = As<TPointTextData>(item);
                          return Fmt("%3d. %10s %-18s", {n, p.Depth.AsText(), p.Text});
                      }};
    return t;
}();

// Top, base and one text: interval and vertical texts (with their group line),
// fill bars and interbeds.
class TShowIntervalText : public TShowBase {
public:
    // The name serves just as the heading of the third column; what stands in the cells is chosen
    // by GetItemText.
    TShowIntervalText(TQDData type, const char *textName) : TShowBase(type), fTextName(QString::fromLatin1(textName)) {}

    QStringList ShowData(const TBaseDataList &BaseList) const override
    {
        QStringList lines{Header(BaseList)};
        // The lister's kind decides on this line, not the name: a grouped kind with an empty group
        // name still gets it, while Header leaves an empty name out.
        if (GroupedDataTypes.Contains(fType))
            lines.append(QStringLiteral("group: ") + BaseList.GroupName);
        lines.append(Fmt(" row %10s %10s %-18s", {"Top", "Base", TitleCase(fTextName)}));
        for (int i = 0; i < BaseList.Count(); ++i) {
            // The depths need only TLineData, which lets one loop serve texts, fills and
            // interbeds; GetItemText looks for the exact class.
            const auto &item = As<TLineData>(*BaseList.Items(i));
            lines.append(
                Fmt("%3d. %10s %10s %-18s", {i + 1, item.Top.AsText(), item.Base.AsText(), GetItemText(item)}));
        }
        return lines;
    }

    // The item's text: the interval text, or the keyword of a fill or interbed.
    virtual QString GetItemText(const TBaseData &Item) const
    {
        // The pointer cast gives null for a fill or an interbed, which then goes on to the
        // TFillData cast below. An item that is neither throws there.
        if (const auto *text = dynamic_cast<const TIntervalTextData *>(&Item))
            return text->Text;
        return As<TFillData>(Item).Key;
    }

protected:
    QString fTextName;
};

// Top, base and one column per component of the table.
class TShowPercentage : public TShowBase {
public:
    TShowPercentage() : TShowBase(qdPercentage) {}

    QStringList ShowData(const TBaseDataList &BaseList) const override
    {
        // The component names belong to the percentage list, so the table must be one; the
        // reference cast throws for another list class.
        const auto &table = dynamic_cast<const TPercentDataList &>(BaseList);
        QString titles = QStringLiteral(" row ") + Fmt("%10s %10s", {"Top", "Base"});
        // One title of 18 places per component: a table with three fields has five columns after
        // the row number.
        for (const QString &name : table.Fields)
            titles += Fmt(" %18s", {name});
        QStringList lines{Header(BaseList), titles};
        for (int i = 0; i < table.Count(); ++i) {
            const auto &item = As<TPercentData>(*table.Items(i));
            QString line = Fmt("%3d. %10s %10s", {i + 1, item.Top.AsText(), item.Base.AsText()});
            // The cells follow the item's own values, not the field names, so they stand under the
            // right titles while an item holds one value per field in the same order.
            for (const TFloatValue &value : item.Values.Values)
                line += Fmt(" %18s", {value.AsText()});
            lines.append(line);
        }
        return lines;
    }
};

// The kind is a template argument so that each kind has a maker callable without arguments, as
// ShowClasses needs. The layout is read when the maker is called, not when its address is stored,
// so ColumnListers must be built by then.
template <TQDData Kind>
std::unique_ptr<TShowBase> MakeColumnLister()
{
    return std::make_unique<TShowColumns>(Kind, ColumnListers[Kind]);
}

template <TQDData Kind>
std::unique_ptr<TShowBase> MakeTextLister()
{
    // Chosen at compile time: qdFill gives "fill", qdInterbed gives "lithology", and both interval
    // and vertical texts fall through to "value".
    constexpr const char *textName = Kind == qdFill ? "fill" : Kind == qdInterbed ? "lithology" : "value";
    return std::make_unique<TShowIntervalText>(Kind, textName);
}

std::unique_ptr<TShowBase> MakePercentageLister()
{
    return std::make_unique<TShowPercentage>();
}

}  // namespace

TShowBase::~TShowBase() = default;

// Names the kind the lister was made for, which is the table's own kind when the maker was looked
// up by TableType. The group part is added just for a table that has a group name.
QString TShowBase::Header(const TBaseDataList &BaseList) const
{
    const QString kind = DataTypeName(fType);
    if (BaseList.GroupName.isEmpty())
        return Fmt("Type: %s -- Table Name: \"%s\"", {kind, BaseList.TableName});
    return Fmt("Type: %s -- Table Name: \"%s\", Group Name: \"%s\"", {kind, BaseList.TableName, BaseList.GroupName});
}

// The entries are found by position, so their order must be that of TQDData; an entry out of place
// would give a table the lister of another kind, whose casts then throw. A null entry means the
// kind is left out of the report.
const TQDDataArray<TShowClass> ShowClasses = {
    nullptr,                               // qdBase: no tables
    MakeColumnLister<qdNote>,              //
    MakeColumnLister<qdText>,              //
    MakeColumnLister<qdPoint>,             //
    MakeColumnLister<qdInterval>,          //
    MakeColumnLister<qdTmInterval>,        //
    MakeColumnLister<qdLithology>,         //
    MakeColumnLister<qdWaterLevel>,        //
    MakeColumnLister<qdWellConstruction>,  //
    MakeTextLister<qdIntervalText>,        //
    MakeColumnLister<qdSymbol>,            //
    MakeColumnLister<qdPtSymbol>,          //
    MakePercentageLister,                  //
    MakeColumnLister<qdOrientation>,       //
    MakeColumnLister<qdScales>,            //
    MakeColumnLister<qdTadpole>,           //
    MakeColumnLister<qdFracture>,          //
    MakeTextLister<qdFill>,                //
    MakeColumnLister<qdHorzLine>,          //
    MakeColumnLister<qdBitmap>,            //
    MakeColumnLister<qdPointText>,         //
    MakeTextLister<qdInterbed>,            //
    MakeTextLister<qdVerticalText>,        //
};

QStringList DataModuleReport(const TQDDataModule &DataModule)
{
    QStringList lines;
    // Room set aside to spare regrowth; a longer report still grows past it.
    lines.reserve(400);
    const auto text = [&](const char *label, const QString &value) {
        // The longest label, Collar Elevation, has 16 characters, so 17 places keep the colons in
        // one column.
        lines.append(Fmt("%-17s: %-40s", {label, value}));
    };
    const auto number = [&](const char *label, double value) { lines.append(Fmt("%-17s: %f", {label, value})); };
    text("Name", DataModule.Name);
    number("Easting", DataModule.Easting);
    number("Northing", DataModule.Northing);
    number("Elevation", DataModule.Elevation);
    number("Collar Elevation", DataModule.Collar);
    number("Start Depth", DataModule.TopDepth);
    number("End Depth", DataModule.BaseDepth);
    text("Modified", FormatDateTime(QStringLiteral("c"), DataModule.LastModified, Local()));
    text("Comments", DataModule.Comments);
    // Together with the blank line before each table, this sets the first table off by two blank
    // lines and later ones by one.
    lines.append(QString());
    for (const TBaseDataList *table : DataModule) {
        // The kind is used as an index without a range check, so it must be one that ShowClasses
        // covers.
        const TShowClass makeLister = ShowClasses[table->TableType()];
        if (!makeLister)
            continue;
        lines.append(QString());
        // The lister is a temporary that lives until the end of this statement, long enough
        // because ShowData returns its lines by value.
        lines.append(makeLister()->ShowData(*table));
    }
    return lines;
}

// The file goes with its owner, so the object has to outlive the use of the listing it wrote.
TListingFiles::~TListingFiles()
{
    Clear();
}

// Saves the lines as a new temporary file and returns its name. The former listing is removed only
// after the new one is written, so a failed write leaves it in place and still remembered.
QString TListingFiles::Write(const QStringList &lines)
{
    QByteArray bytes;
    // Each line gets its own ending, the last included: the lines "a" and "b" make six bytes.
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    const QString written = CreateTempFileName(QStringLiteral("listing-"), QStringLiteral(".txt"));
    try {
        SaveFileAtomic(written, bytes);
    } catch (...) {
        // Nothing remembers the new name yet, so a file left under it would never be removed by
        // Clear; the exception then goes on to the caller.
        QFile::remove(written);
        throw;
    }
    // Must come before the assignment: Clear removes the file m_file names, which would otherwise
    // be the one just written.
    Clear();
    m_file = written;
    return m_file;
}

// Forgetting the name makes a second call do nothing, so Write and the destructor may both call it
// freely.
void TListingFiles::Clear()
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
}

TListingFiles &ProgramListingFiles()
{
    // Made at the first call and destroyed at normal program exit, when its destructor removes the
    // last listing.
    static TListingFiles files;
    return files;
}

// The files object must stay alive after this returns, because its destructor deletes the listing
// the editor was given.
void ShowDataModule(const TQDDataModule *DataModule, TListingFiles &files)
{
    // Without a module the user gets a message and nothing is written, so an earlier listing stays
    // as it is.
    if (!DataModule) {
        ErrorBox(QStringLiteral("No data"), QStringLiteral("The Quendal data is missing"));
        return;
    }
    // The file is complete before the editor is asked to open it; when Write throws, no editor is
    // started.
    OpenInTextEditor(files.Write(DataModuleReport(*DataModule)));
}
