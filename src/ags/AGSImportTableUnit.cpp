/*
 * Turns groups of an AGS file into boreholes and their data lists, guided by a field map of
 * "program field=heading" lines. SetImportTable picks the group and SetHxTable the data kind,
 * which rebuilds the map; SetFieldMapping or a template fills it, and ImportData then walks the
 * rows. The location table creates the boreholes in Control->QdDataList and the other tables look
 * them up there by name, so it must be imported first. Transforms turn cells into "name=value"
 * rows for a converter. The tables share one reader holding one current block, so each import
 * first makes sure the block is its own.
 */
#include "ags/AGSImportTableUnit.h"

#include "ags/AgsDm.h"
#include "ags/DataSaver.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"
#include "data/BoreholeUnits.h"
#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "shell/ErrorUnit.h"
#include "shell/ZardozFrm.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <array>

namespace {

// These texts are field names in the map and are written to templates as such, so changing one
// would stop saved mappings from being recognised.
const QString BoreholeReference = QStringLiteral("Borehole Reference");
const QString ColumnTitle = QStringLiteral("Column Title");
const QString ValueField = QStringLiteral("Value");
const QString EditTextField = QStringLiteral("Edit Text");

// A program field and the part of an AGS heading that proposes it.
struct TAutoMapPair {
    const char *Field;
    const char *HeadingPart;
};
// A part is searched for anywhere in a heading, so "_TOP" matches both GEOL_TOP and SAMP_TOP. Each
// field stands here once, so the order of the pairs has no effect.
constexpr std::array<TAutoMapPair, 10> AutoMapPairs = {{
    {"End Depth", "_FDEP"},
    {"Easting", "_NATE"},
    {"Northing", "_NATN"},
    {"Elevation", "_GL"},
    {"Top", "_TOP"},
    {"Base", "_BASE"},
    {"Depth", "_DPTH"},
    {"Description", "_DESC"},
    {"Column Title", "_CODE"},
    {"Value", "_RESL"},
}};

// The column kinds a program field may take an AGS heading for; colours,
// lines, patterns and symbols have no AGS counterpart.
bool IsImportableColumn(TColType type)
{
    // A column kind not listed here is refused by default, so a new kind stays out of the field
    // map until it is added.
    switch (type) {
    case ctString:
    case ctNumber:
    case ctInteger:
    case ctBoolean:
    case ctDate:
    case ctKeyword:
    case ctFmtString:
    case ctFile:
        return true;
    default:
        return false;
    }
}

// True when the line is "name=..." for that name, ignoring ASCII case.
bool LineHasName(const QString &line, const QString &name)
{
    // The size test keeps the index below in range. Requiring the equals sign right after the name
    // stops "Depth" from matching a longer name that begins with it.
    if (line.size() <= name.size() || line[name.size()] != u'=')
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t a = line[i].unicode();
        const char16_t b = name[i].unicode();
        // Setting bit 0x20 folds a capital onto its small letter, but also folds "[" onto "{" and
        // "@" onto the backquote; the a to z range test rejects those pairs. Letters beyond ASCII
        // must be equal as they stand.
        if (a != b && !(a < 128 && b < 128 && (a | 0x20) == (b | 0x20) && ((a | 0x20) >= u'a' && (a | 0x20) <= u'z')))
            return false;
    }
    return true;
}

// The index of the first line of that name (ignoring case), or -1. Rows are
// built per data row, so this allocates nothing.
int IndexOfName(const QStringList &lines, const QString &name)
{
    for (int i = 0; i < lines.size(); ++i)
        if (LineHasName(lines[i], name))
            return i;
    return -1;
}

// Sets a row value as a string list's Values[] does: an empty value removes
// the name, another replaces the value of the line of that name or appends one.
void SetRowValue(QStringList &row, const QString &name, const QString &value)
{
    // When two map lines feed the same field, the later one decides: its value replaces the
    // earlier one, and an empty later cell takes the earlier value away.
    const int at = IndexOfName(row, name);
    if (value.isEmpty()) {
        if (at >= 0)
            row.removeAt(at);
        return;
    }
    QString line = name + u'=' + value;
    if (at >= 0)
        row[at] = std::move(line);
    else
        row.append(std::move(line));
}

TdmAGS *Dictionary()
{
    TdmAGS *dm = dmAGS();
    // A dictionary that is not connected counts as none, so callers need just one null test.
    return dm && dm->Connected() ? dm : nullptr;
}

// Reads a date by a unit mask such as "dd/mm/yyyy": each part joins the
// characters of the text standing where the mask holds its letter.
int DigitsAt(const QString &text, const QString &mask, QChar letter)
{
    // With the text "25/12/2019" and the mask "dd/mm/yyyy", the letter m collects "12". The
    // shorter of the two ends the loop, and a part without a readable number gives 0, leaving
    // TryEncodeDate to judge it.
    QString digits;
    for (int i = 0; i < mask.size() && i < text.size(); ++i)
        if (mask[i] == letter)
            digits.append(text[i]);
    int value = 0;
    return TryStrToInt(digits, value) ? value : 0;
}

int IntAt(const QString &text, int from, int count)
{
    int value = 0;
    // The length is tested because mid() returns what is left of a short text: "2019123" would
    // otherwise pass with 3 as its day.
    if (text.size() < from + count || !TryStrToInt(text.mid(from, count), value))
        throw EConvertError(Format(QStringLiteral("'%s' is not a valid date"), {text}));
    return value;
}

// Progress over the rows of one group, shown through the table's callback and
// the status window whenever the percentage changes, and the user's Cancel.
class TRowProgress {
public:
    // The product is taken in 64 bits, since passes times rows may not fit an int.
    TRowProgress(TImportTable &table, const QString &group, int passes, int rows)
        : m_table(table), m_message(QStringLiteral("Importing ") + group), m_total(qint64(passes) * rows)
    {
    }

    // False when the user asked to stop.
    bool Step(qint64 done)
    {
        if (ZardozCancelled())
            return false;
        // A group without rows has no percentage; this also keeps zero out of the division below.
        if (m_total <= 0)
            return true;
        // Done counts the rows before the current one, so with 3000 rows the figure moves from 0
        // to 1 at row index 30 and ends at 99. The closing 100 is sent by ImportData. The start
        // value of -1 makes the first row report 0.
        const int percent = int(done * 100 / m_total);
        if (percent == m_percent)
            return true;
        m_percent = percent;
        ZardozProgress(double(done), double(m_total));
        bool aborted = false;
        m_table.UpdateStatus(percent, percent, m_message, aborted);
        // Cancel is asked for again so that a request raised during the two calls above stops the
        // import at this row, not at the next change.
        return !aborted && !ZardozCancelled();
    }

private:
    TImportTable &m_table;
    QString m_message;
    qint64 m_total = 0;
    int m_percent = -1;
};

}  // namespace

// ---------------------------------------------------------------------------
// The import run
// ---------------------------------------------------------------------------

TImportControl::TImportControl() = default;

TImportControl::~TImportControl()
{
    // The reader goes first and the boreholes after it, whatever order the members are declared
    // in.
    Reader.reset();
    QdDataList.clear();
}

QStringList FieldNames(const THxFieldList &fields)
{
    QStringList names;
    names.reserve(qsizetype(fields.size()));
    for (const THxField &field : fields)
        names.append(field.Name);
    return names;
}

// ---------------------------------------------------------------------------
// Import table
// ---------------------------------------------------------------------------

TImportTable::TImportTable() = default;
TImportTable::~TImportTable() = default;

void TImportTable::SetImportTable(const QString &name)
{
    // A new group name earns its own missing-block warning, so the flag is cleared before
    // LoadBlock, which moves the shared reader to the group at once.
    m_importTable = name;
    m_missingBlockTold = false;
    LoadBlock();
}

void TImportTable::SetHxTable(const QString &name)
{
    // An unknown name leaves the table with no kind name and an empty map, a state PrepareImport
    // refuses with an exception. Any earlier mapping is lost in either case.
    QdDataType = qdBase;
    m_hxTable.clear();
    for (TQDData kind : AllQDData) {
        if (SameText(name, DataTypeName(kind))) {
            QdDataType = kind;
            m_hxTable = DataTypeName(kind);
            break;
        }
    }
    FieldMap.clear();
    if (m_hxTable.isEmpty())
        return;
    // Control has to be set beforehand for the key heading to be filled in here; with an empty
    // one, KeyColumn asks the reader again at import. The other fields start unmapped, with
    // nothing after the equals sign.
    const QString keyHeading = Control && Control->Reader ? Control->Reader->BhRefName : QString();
    FieldMap.append(BoreholeReference + u'=' + keyHeading);
    for (const THxField &field : HxTableFieldList())
        FieldMap.append(field.Name + u'=');
}

THxFieldList TImportTable::HxTableFieldList() const
{
    THxFieldList fields;
    // Grouped kinds get an extra field that no column definition supplies: the heading whose cells
    // name the lists.
    if (GroupedDataTypes.Contains(QdDataType))
        fields.push_back({ColumnTitle, false});
    const TDataItemClass &itemClass = DataItemClasses[QdDataType];
    const int count = itemClass.FDefCnt ? itemClass.FDefCnt() : 0;
    for (int i = 0; i < count; ++i) {
        const TDataDef def = itemClass.FDef(i);
        if (IsImportableColumn(def.ColType))
            fields.push_back({def.Title, def.GrpField});
    }
    return fields;
}

void TImportTable::AutoMap(const QStringList &InFields, const QStringList &OutFields, std::vector<int> &Map) const
{
    // Map runs parallel to OutFields and holds an index into InFields, or -1 for no proposal; the
    // first matching heading wins. Fields "Top" and "Colour" against headings LOCA_ID and GEOL_TOP
    // give 1 and -1. FieldMap itself is not changed.
    Map.assign(std::size_t(OutFields.size()), -1);
    for (int i = 0; i < OutFields.size(); ++i) {
        for (const TAutoMapPair &pair : AutoMapPairs) {
            if (!SameText(OutFields[i], QLatin1String(pair.Field)))
                continue;
            const QString part = QLatin1String(pair.HeadingPart);
            for (int h = 0; h < InFields.size(); ++h) {
                if (InFields[h].contains(part, Qt::CaseInsensitive)) {
                    Map[std::size_t(i)] = h;
                    break;
                }
            }
        }
    }
}

void TImportTable::SetFieldMapping(const QString &Name, const QString &Value)
{
    if (Name.trimmed().isEmpty())
        return;
    // Just the first line of that name is changed, and a name the map lacks is ignored rather than
    // added, so fields the data kind does not have cannot slip in this way.
    const int at = IndexOfName(FieldMap, Name);
    if (at < 0)
        return;
    // The map's own spelling of the name is kept, whatever case the caller used. A blank heading
    // is stored as empty, because the readers of the map take an empty value to mean unmapped.
    const QString name = FieldMapName(FieldMap[at]);
    FieldMap[at] = name + u'=' + (Value.trimmed().isEmpty() ? QString() : Value);
}

void TImportTable::UpdateStatus(int MajorProgress, int MinorProgress, const QString &StatusMessage, bool &Aborted)
{
    // Aborted is left as it was when the call is dropped, so the caller must set it to false
    // beforehand.
    if (!StatusCallback || (MajorProgress == m_lastMajor && MinorProgress == m_lastMinor))
        return;
    StatusCallback(MajorProgress, MinorProgress, StatusMessage, Aborted);
    m_lastMajor = MajorProgress;
    m_lastMinor = MinorProgress;
}

void TImportTable::ReportWarning(const QString &Caption, const QString &Msg) const
{
    ErrorObj().ReportError(esWarning, Caption, Msg, -1);
}

void TImportTable::LoadBlock()
{
    TAGSReader *reader = Control ? Control->Reader.get() : nullptr;
    if (!reader) {
        ReportWarning(QStringLiteral("Missing Reader"), QStringLiteral("The AGS Reader has not been set."));
        return;
    }
    // NextBlock is asked only after FindBlock has succeeded; if either fails, the reader may be
    // left on another group, which PrepareImport checks for.
    if (reader->FindBlock(m_importTable) && reader->NextBlock())
        return;
    // The block is looked for again before the import: a group the file
    // lacks is told once for the table, not at every look.
    if (!m_missingBlockTold)
        ReportWarning(QStringLiteral("Missing Block"),
                      QStringLiteral("Block '") + m_importTable + QStringLiteral("' was not found."));
    m_missingBlockTold = true;
}

int TImportTable::KeyColumn(const TInputBlock &Block) const
{
    // The heading mapped to the borehole reference comes first, then the reader's own key heading,
    // and column 0 when the block has no column titled so. The result is therefore never negative,
    // though a block without columns has no such column.
    const int mapped = IndexOfName(FieldMap, BoreholeReference);
    QString heading = mapped < 0 ? QString() : FieldMapValue(FieldMap[mapped]).trimmed();
    if (heading.isEmpty() && Control && Control->Reader)
        heading = Control->Reader->BhRefName;
    for (int c = 0; c < Block.ColTitles.size(); ++c)
        if (SameText(Block.ColTitles[c].trimmed(), heading))
            return c;
    return 0;
}

bool TImportTable::PrepareImport()
{
    // Incomplete setup throws, while a group the file lacks gives false, since LoadBlock has
    // already told the user about it.
    if (!Control || !Control->Reader)
        throw Exception(QStringLiteral("The connections is not set."));
    if (m_hxTable.isEmpty() || m_importTable.isEmpty() || FieldMap.isEmpty())
        throw Exception(QStringLiteral("The tables are not set."));
    TInputBlock &block = Control->Reader->Block();
    // The reference is to the reader's own block, so the final test sees the name LoadBlock left
    // there. This first test is exact and the last ignores case: a name differing just in case is
    // looked up once more and then accepted.
    if (block.Name != m_importTable)
        LoadBlock();
    // The reader holds another group when this one could not be found: its
    // rows must not be taken for this table's.
    return SameText(block.Name, m_importTable);
}

namespace {

// The transforms of one table's import, in field-map order, and the value
// transform of each pass.
struct TTransformSet {
    // All owns the transforms and Values points at some of them. The pointers survive growth of
    // the vector because the objects stay on the heap when their unique_ptr moves.
    std::vector<std::unique_ptr<TImportTransform>> All;
    std::vector<TImportValueTransform *> Values;
};

TTransformSet BuildTransforms(const QStringList &fieldMap, const TInputBlock &block, bool grouped)
{
    TTransformSet set;
    // Without a dictionary no heading counts as a pick list, and coded cells are imported as the
    // codes themselves.
    TdmAGS *dictionary = Dictionary();
    for (const QString &line : fieldMap) {
        const QString name = FieldMapName(line);
        const QString heading = FieldMapValue(line);
        // The key line gets no transform: ImportData reads the id through KeyColumn and uses it to
        // find the borehole.
        if (heading.isEmpty() || SameText(name, BoreholeReference))
            continue;
        if (grouped && SameText(name, ValueField)) {
            auto value = std::make_unique<TImportValueTransform>(block, name, heading);
            // Without a mapped title the index stays -1, and the value heading itself names the
            // list. The inner loop searches the whole map, so the title line may stand before or
            // after the value line.
            value->AGSTitleField = heading;
            value->AGSTitle_Idx = -1;
            for (const QString &titleLine : fieldMap) {
                const QString titleHeading = FieldMapValue(titleLine);
                if (SameText(FieldMapName(titleLine), ColumnTitle) && !titleHeading.isEmpty()) {
                    value->AGSTitleField = titleHeading;
                    value->AGSTitle_Idx = block.ColumnByName(titleHeading);
                    break;
                }
            }
            set.Values.push_back(value.get());
            // Numbering starts at 1 because ImportData takes 0 to mean a transform for every pass:
            // two Value lines get 1 and 2 and are served by passes 0 and 1.
            value->Val_Idx = int(set.Values.size());
            set.All.push_back(std::move(value));
        } else if (grouped && SameText(name, ColumnTitle)) {
            // The title cell names the list and is read by the value transform, so it is not
            // written into the row as well.
            continue;
        } else if (dictionary && dictionary->IsFieldPickList(heading)) {
            // This constructor copies the codes from a query the dictionary shares between
            // headings, so it must run before IsFieldPickList is called for the next line. The
            // branch stands ahead of the depth and date tests, so a pick list heading is looked up
            // whatever field it feeds.
            set.All.push_back(std::make_unique<TImportLookupTransform>(block, name, heading));
        } else if (SameText(name, QLatin1String("Depth")) || SameText(name, QLatin1String("Top")) ||
                   SameText(name, QLatin1String("Base"))) {
            set.All.push_back(std::make_unique<TImportDepthTransform>(block, name, heading));
        } else if (SameText(name, QLatin1String("Sample Date"))) {
            set.All.push_back(std::make_unique<TImportDateTransform>(block, name, heading));
        } else {
            set.All.push_back(std::make_unique<TImportTransform>(block, name, heading));
        }
    }
    return set;
}

// Finds each row's borehole by its location id: the first borehole of that
// exact name. A row of an id that names no borehole is reported once per id.
class TBoreholeFinder {
public:
    TBoreholeFinder(const std::vector<std::unique_ptr<TQDDataModule>> &boreholes, QString group)
        : m_group(std::move(group))
    {
        // The map holds plain pointers to boreholes the list owns, so the finder must not outlive
        // them. The contains test keeps the first of two equal names, as insert would replace it
        // with the later one.
        m_byName.reserve(qsizetype(boreholes.size()));
        for (const auto &borehole : boreholes)
            if (!m_byName.contains(borehole->Name))
                m_byName.insert(borehole->Name, borehole.get());
    }

    TQDDataModule *Find(const QString &id, int row)
    {
        if (TQDDataModule *borehole = m_byName.value(id, nullptr))
            return borehole;
        // One finder serves all passes of an import, so an id missing in three passes is still
        // reported once. The row in the message counts from 1.
        if (!m_reported.contains(id)) {
            m_reported.insert(id);
            ErrorObj().ReportError(esWarning, QStringLiteral("Import"),
                                   Format(QStringLiteral("unknown location id '%s' in group %s, row %d"),
                                          {id, m_group, row + 1}),
                                   -1);
        }
        return nullptr;
    }

private:
    QString m_group;
    QHash<QString, TQDDataModule *> m_byName;
    QSet<QString> m_reported;
};

}  // namespace

void TImportTable::ImportData()
{
    if (!PrepareImport())
        return;
    const TInputBlock &block = Control->Reader->Block();
    const bool grouped = GroupedDataTypes.Contains(QdDataType);

    // Reports 100 percent on each way out from here on: the normal end, a cancel, the missing
    // Value heading or an exception. The callback's wish to abort is ignored, as nothing is left
    // to stop.
    struct TDoneReport {
        TImportTable &table;
        ~TDoneReport()
        {
            bool aborted = false;
            table.UpdateStatus(100, 100, QStringLiteral("Progress: Done"), aborted);
        }
    } doneReport{*this};

    std::unique_ptr<TSaveCustom> converter = CreateSaveConverter(QdDataType);
    const TTransformSet transforms = BuildTransforms(FieldMap, block, grouped);
    if (grouped && transforms.Values.empty()) {
        // Lists of a grouped kind are named after their value heading: with
        // none mapped there is nothing to name them by, nor any value.
        ReportWarning(QStringLiteral("Import"), QStringLiteral("No heading is mapped to \"Value\" for group ") +
                                                    block.Name + QStringLiteral("; nothing was imported."));
        return;
    }

    // A grouped kind is read once per value heading: 3 headings over 500 rows make 1500 steps. The
    // other kinds have no value transforms and take a single pass.
    const int passes = std::max<int>(1, int(transforms.Values.size()));
    const int rows = block.LineCount();
    const int keyColumn = KeyColumn(block);
    TBoreholeFinder finder(Control->QdDataList, block.Name);
    TRowProgress progress(*this, block.Name, passes, rows);
    TAgsRow row;
    qint64 done = 0;
    for (int pass = 0; pass < passes; ++pass) {
        TImportValueTransform *passValue = grouped ? transforms.Values[std::size_t(pass)] : nullptr;
        // An empty id in the first row equals the empty currentId; without this flag it would
        // never be looked up, and its rows would be skipped with no warning.
        bool haveId = false;
        QString currentId;
        TQDDataModule *borehole = nullptr;
        TBaseDataList *list = nullptr;
        QString listTitle;
        for (int l = 0; l < rows; ++l, ++done) {
            // Rows written before a cancel stay in their boreholes; nothing is rolled back.
            if (!progress.Step(done))
                return;
            const QString id = block.Cell(l, keyColumn);
            // Neighbouring rows of one id share a lookup and a list. Ids in the order A, A, B, A
            // are looked up three times, and the last A calls AddNewList again, so a file sorted
            // by id gives the fewest calls.
            if (!haveId || id != currentId) {
                haveId = true;
                currentId = id;
                list = nullptr;
                borehole = finder.Find(id, l);
            }
            if (!borehole)
                continue;
            if (grouped) {
                const QString title = passValue->ASGTitleValue(block, l);
                // Two holes in a row may use the same title, so the list cleared on a change of id
                // must be tested too, or the second hole's rows would go into the first hole's
                // list.
                if (!list || title != listTitle) {
                    list = borehole->AddNewList(title, block.Name, QdDataType);
                    listTitle = title;
                }
            } else if (!list) {
                list = borehole->AddNewList(block.Name, QString(), QdDataType);
            }
            // The row object is reused, so it is emptied first: a field this pass does not set
            // would otherwise keep the previous row's value.
            row.clear();
            // In the second pass the transforms numbered 0 and 2 run and number 1 is left out, so
            // the row carries one value with the fields common to all passes.
            for (const auto &transform : transforms.All)
                if (transform->Val_Idx == 0 || transform->Val_Idx == pass + 1)
                    SetRowValue(row, transform->QdField, transform->ASGValue(block, l));
            converter->WriteData(row, *list, Control->FmtSettings);
        }
    }
}

void TImportTable::SaveToTemplate(IXMLTableTypeList &Tables) const
{
    if (m_importTable.isEmpty() || m_hxTable.isEmpty())
        return;
    IXMLTableType &table = Tables.Add();
    WriteTemplateTable(table);
    WriteTemplateFields(table);
}

void TImportTable::WriteTemplateTable(IXMLTableType &Table) const
{
    Table.SetTableName(m_importTable);
    Table.SetHxTableName(m_hxTable);
}

void TImportTable::WriteTemplateFields(IXMLTableType &Table) const
{
    for (const QString &line : FieldMap) {
        const QString heading = FieldMapValue(line);
        // Unmapped fields are left out of the template, so loading it cannot tell that they were
        // meant to be empty.
        if (heading.isEmpty())
            continue;
        IXMLFieldType &field = Table.Field().Add();
        field.SetHxField(FieldMapName(line));
        field.SetImField(heading);
    }
}

void TImportTable::SetFromTemplate(const IXMLTableType &Table)
{
    // A grouped kind can have several lines named Value, and SetFieldMapping would put each
    // heading into the first of them; such a map is taken over whole instead.
    if (GroupedDataTypes.Contains(QdDataType)) {
        SetFromTemplateGrouped(Table);
        return;
    }
    // Headings are laid over the present map: a field the template does not mention keeps the
    // heading it had, unless SetHxTable was called to clear it.
    const IXMLFieldTypeList &fields = Table.Field();
    for (int i = 0; i < fields.Count(); ++i)
        SetFieldMapping(fields.Items(i).HxField(), fields.Items(i).ImField());
}

void TImportTable::SetFromTemplateGrouped(const IXMLTableType &Table)
{
    // The map then holds the template's lines alone, in their order and without a check of the
    // names; fields it leaves out are no longer listed.
    FieldMap.clear();
    const IXMLFieldTypeList &fields = Table.Field();
    for (int i = 0; i < fields.Count(); ++i)
        FieldMap.append(fields.Items(i).HxField() + u'=' + fields.Items(i).ImField());
}

// ---------------------------------------------------------------------------
// Location table
// ---------------------------------------------------------------------------

void TImportLocTable::SetHxTable(const QString &)
{
    // The name passed in is ignored, because a location table has a single target.
    QdDataType = qdBase;
    m_hxTable = BhInfoTableName();
    FieldMap.clear();
    const QString keyHeading = Control && Control->Reader ? Control->Reader->BhRefName : QString();
    FieldMap.append(BoreholeReference + u'=' + keyHeading);
    for (const THxField &field : HxTableFieldList())
        FieldMap.append(field.Name + u'=');
}

THxFieldList TImportLocTable::HxTableFieldList() const
{
    // ImportData asks for these names through HeaderColumn and EditTextField, so a name changed
    // here must be changed there too.
    return {{QStringLiteral("Start Depth"), false},
            {QStringLiteral("End Depth"), false},
            {QStringLiteral("Easting"), false},
            {QStringLiteral("Northing"), false},
            {QStringLiteral("Elevation"), false},
            {QStringLiteral("Collar Elevation"), false},
            {EditTextField, true}};
}

void TImportLocTable::SaveToTemplate(IXMLTableTypeList &Tables) const
{
    TImportTable::SaveToTemplate(Tables);
}

void TImportLocTable::SetFromTemplate(const IXMLTableType &Table)
{
    // Edit Text may be mapped several times, one line for each text, which replacing lines by name
    // could not hold.
    SetFromTemplateGrouped(Table);
}

int TImportLocTable::HeaderColumn(const QString &Name) const
{
    // Gives -1 for an unmapped field. The reader is used without a null test, so this may be
    // called only after PrepareImport has succeeded.
    const int at = IndexOfName(FieldMap, Name);
    const QString heading = at < 0 ? QString() : FieldMapValue(FieldMap[at]);
    return heading.isEmpty() ? -1 : Control->Reader->Block().ColumnByName(heading);
}

namespace {

// One edit text of every borehole: the line's position, its column and caption.
struct TEditTextColumn {
    int Order = 0;
    int Column = 0;
    QString Caption;
};

}  // namespace

void TImportLocTable::ImportData()
{
    if (!PrepareImport())
        return;
    const TInputBlock &block = Control->Reader->Block();

    // Columns and captions are the same for every row: resolve them once.
    struct THeaderValue {
        double TQDDataModule::*Member;
        int Column;
    };
    // Pairing a member pointer with its column lets one loop fill all six numbers of a borehole.
    const std::array<THeaderValue, 6> headerValues = {{
        {&TQDDataModule::TopDepth, HeaderColumn(QStringLiteral("Start Depth"))},
        {&TQDDataModule::BaseDepth, HeaderColumn(QStringLiteral("End Depth"))},
        {&TQDDataModule::Easting, HeaderColumn(QStringLiteral("Easting"))},
        {&TQDDataModule::Northing, HeaderColumn(QStringLiteral("Northing"))},
        {&TQDDataModule::Elevation, HeaderColumn(QStringLiteral("Elevation"))},
        {&TQDDataModule::Collar, HeaderColumn(QStringLiteral("Collar Elevation"))},
    }};

    std::vector<TEditTextColumn> editTexts;
    TdmAGS *dictionary = Dictionary();
    // This stays false without a dictionary, so testing it also guards the use of the dictionary
    // pointer in the loop below.
    bool described = false;
    if (dictionary)
        dictionary->SetFieldTable(m_importTable, described);
    for (int j = 0; j < FieldMap.size(); ++j) {
        const QString heading = FieldMapValue(FieldMap[j]);
        if (FieldMapName(FieldMap[j]) != EditTextField || heading.trimmed().isEmpty())
            continue;
        TEditTextColumn edit;
        // The order is the line's place in the whole map, not among the texts: in a freshly built
        // map, after the key and six numbers, the Edit Text line gets 7.
        edit.Order = j;
        edit.Column = block.ColumnByName(heading);
        if (described && dictionary->qField->Locate(QStringLiteral("DICT_HDNG"), heading))
            edit.Caption = CutAtSpace(dictionary->qField->Field(QStringLiteral("DICT_DESC")).AsString(), 25);
        else
            edit.Caption = block.ColTitles.value(edit.Column);
        editTexts.push_back(std::move(edit));
    }

    const int rows = block.LineCount();
    const int keyColumn = KeyColumn(block);
    TRowProgress progress(*this, block.Name, 1, rows);
    for (int i = 0; i < rows; ++i) {
        // A cancel leaves the loop but keeps the boreholes made so far, and the closing status is
        // still sent.
        if (!progress.Step(i))
            break;
        // Each row makes a borehole, even if its name was seen before; later tables then attach
        // their data to the first of that name.
        auto borehole = std::make_unique<TQDDataModule>();
        borehole->Name = block.Cell(i, keyColumn);
        for (const THeaderValue &header : headerValues) {
            double number = 0;
            // An unmapped column and a cell that is no number in the run's format both give 0, so
            // the two cannot be told apart afterwards.
            if (header.Column < 0 || !TryStrToFloat(block.Cell(i, header.Column), number, Control->FmtSettings))
                number = 0;
            (*borehole).*header.Member = number;
        }
        if (!editTexts.empty()) {
            TBaseDataList *texts = borehole->AddNewList(QString(), QString(), qdText);
            for (const TEditTextColumn &edit : editTexts)
                texts->AddData(
                    std::make_unique<TEditData>(EditTextField, edit.Caption, block.Cell(i, edit.Column), edit.Order));
        }
        // The AGS format gives every depth in metres.
        SetModuleDepthUnit(*borehole, tuMeters);
        Control->QdDataList.push_back(std::move(borehole));
    }
    bool aborted = false;
    UpdateStatus(100, 100, QStringLiteral("Progress: Done"), aborted);
}

// ---------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------

TImportTransform::TImportTransform(const TInputBlock &Block, const QString &aQdField, const QString &aAGSField)
    : QdField(aQdField), AGSField(aAGSField), AGS_Idx(Block.ColumnByName(aAGSField))
{
}

QString TImportTransform::ASGValue(const TInputBlock &Block, int LineNo) const
{
    // The column index was resolved against the block given to the constructor, so the transform
    // fits that block's column layout only.
    return Block.Cell(LineNo, AGS_Idx);
}

QString TImportValueTransform::ASGTitleValue(const TInputBlock &Block, int LineNo) const
{
    return AGSTitle_Idx < 0 ? AGSField : Block.Cell(LineNo, AGSTitle_Idx);
}

QString TImportDateTransform::ASGValue(const TInputBlock &Block, int LineNo) const
{
    // An empty cell is no date: leaving it empty keeps the field out of the
    // row, where a written date would stand for 30 December 1899.
    if (Block.Cell(LineNo, AGS_Idx).trimmed().isEmpty())
        return QString();
    return IsoDateText(GetDate(Block, LineNo));
}

TDateTime TImportDateTransform::GetDate(const TInputBlock &Block, int LineNo) const
{
    const QString s = Block.Cell(LineNo, AGS_Idx);
    if (s.isEmpty())
        return 0;
    TDateTime date = 0;
    // ISO text is accepted whatever the unit says; the unit's mask is tried only when this fails.
    if (TryIsoDate(s, date))
        return date;

    const auto *agsBlock = dynamic_cast<const TInputBlockAgs *>(&Block);
    const QString unit = agsBlock ? agsBlock->ColUnits.value(AGS_Idx) : QString();
    int year = 0;
    int month = 0;
    int day = 0;
    if (!unit.isEmpty()) {
        const QString mask = unit.toLower();
        year = DigitsAt(s, mask, u'y');
        month = DigitsAt(s, mask, u'm');
        day = DigitsAt(s, mask, u'd');
    } else {
        // Without a unit the text is read as eight digits run together: "20191225" gives 2019, 12
        // and 25.
        year = IntAt(s, 0, 4);
        month = IntAt(s, 4, 2);
        day = IntAt(s, 6, 2);
    }
    // ImportData does not catch this exception, so one unreadable date ends the table's import,
    // leaving the rows before it in place.
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(Format(QStringLiteral("'%s' is not a valid date"), {s}));
    return date;
}

TImportLookupTransform::TImportLookupTransform(const TInputBlock &Block, const QString &aQdField,
                                               const QString &aAGSField)
    : TImportTransform(Block, aQdField, aAGSField)
{
    // The dictionary's abbreviation query was just opened on this heading.
    TdmAGS *dictionary = Dictionary();
    // With no open query the index stays empty and ASGValue passes cells through unchanged.
    if (!dictionary || !dictionary->qAbbr || !dictionary->qAbbr->Active())
        return;
    TDbQuery &codes = *dictionary->qAbbr;
    for (codes.First(); !codes.Eof(); codes.Next()) {
        const int at = LookupList.AddIdCodeItem(codes.Field(QStringLiteral("ABBR_CODE")).AsString(),
                                                codes.Field(QStringLiteral("ABBR_DESC")).AsString(), 0);
        if (at >= 0) {
            // Keys are in upper case so that lookup ignores case, and the first of several equal
            // codes wins. The hash spares a linear search for each row.
            const QString key = UpperCase(LookupList.Items(at).Code);
            if (!m_codeIndex.contains(key))
                m_codeIndex.insert(key, at);
        }
    }
}

QString TImportLookupTransform::ASGValue(const TInputBlock &Block, int LineNo) const
{
    QString cell = Block.Cell(LineNo, AGS_Idx);
    const auto found = m_codeIndex.constFind(UpperCase(cell));
    // A code the dictionary does not know is kept as it stands in the file instead of being lost.
    return found == m_codeIndex.constEnd() ? cell : LookupList.Items(found.value()).Desc;
}

// ---------------------------------------------------------------------------
// Code lists
// ---------------------------------------------------------------------------

int TIdCodeList::AddIdCodeItem(const QString &aCode, const QString &aDesc, int aId)
{
    // An empty code is refused with -1. Duplicates are accepted and appended, so the returned
    // index is always the last position.
    if (aCode.isEmpty())
        return -1;
    auto item = std::make_unique<TIdCode>();
    item->Code = aCode;
    item->Desc = aDesc;
    item->Id = aId;
    m_items.push_back(std::move(item));
    return int(m_items.size()) - 1;
}

bool TIdCodeList::Find(const QString &aCode, int &aIdx) const
{
    // The first match wins, and aIdx keeps its old value when there is none, so the result must be
    // tested before the index is used.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (SameText(m_items[i]->Code, aCode)) {
            aIdx = int(i);
            return true;
        }
    }
    return false;
}

bool TIdCodeList::FindDesc(const QString &aDesc, int &aIdx) const
{
    // Several codes may share a description; the first one added is returned.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (SameText(m_items[i]->Desc, aDesc)) {
            aIdx = int(i);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

QString IsoDateText(TDateTime value)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    // The Z is added without any shift, since values here count as UTC, as they do in TryIsoDate.
    // A value of 0 gives "1899-12-30T00:00:00.000Z".
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day, hour, minute, second, msec);
}

bool TryIsoDate(const QString &text, TDateTime &value)
{
    const QString trimmed = text.trimmed();
    // A date needs at least year, month and day in the extended form.
    if (trimmed.size() < 10 || trimmed[4] != u'-')
        return false;
    // A text without a zone is UTC: it is read so, never as local time, which
    // would shift it or lose the hour a clock change leaves out.
    QDateTime parsed;
    if (trimmed.size() == 10) {
        parsed = QDateTime(QDate::fromString(trimmed, Qt::ISODate), QTime(0, 0), QTimeZone::utc());
    } else {
        // The date and its separator are skipped so that the hyphens in the date are not taken for
        // a zone sign.
        const QStringView timeText = QStringView(trimmed).mid(11);
        const bool zoned =
            timeText.endsWith(u'Z', Qt::CaseInsensitive) || timeText.contains(u'+') || timeText.contains(u'-');
        parsed = QDateTime::fromString(zoned ? trimmed : trimmed + u'Z', Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        return false;
    // A zone can move the date as well as the hour: "2019-06-01T01:00+02:00" becomes 23:00 on 31
    // May.
    parsed = parsed.toUTC();
    const QDate date = parsed.date();
    const QTime time = parsed.time();
    TDateTime day = 0;
    TDateTime clock = 0;
    if (!TryEncodeDate(date.year(), date.month(), date.day(), day) ||
        !TryEncodeTime(time.hour(), time.minute(), time.second(), time.msec(), clock))
        return false;
    // The result is written only here, so a refused text leaves the caller's value untouched.
    value = ComposeDateTime(day, clock);
    return true;
}

QString CutAtSpace(const QString &S, int From)
{
    // From counts from 1: "Depth to base" with From 7 is searched from index 6, finds the blank at
    // index 8 and gives "Depth to". A text with no blank from there on is returned whole, so the
    // result can be longer than From.
    const qsizetype blank = S.indexOf(u' ', std::max(0, From - 1));
    return blank < 0 ? S : S.left(blank);
}

QString FieldMapName(const QString &line)
{
    // The first equals sign divides the line, so a heading may contain one but a field name may
    // not: "A=B=C" splits into "A" and "B=C".
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

QString FieldMapValue(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString DoubleQuotedText(const QString &text)
{
    QString inner = text;
    // Inner quotes are doubled before the outer pair is added, so the outer pair stays single; an
    // empty text gives two quotes.
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}
