#include "exchange/ULASWriter.h"

#include "data/BoreholeUnits.h"
#include "data/FieldData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/LasElevations.h"
#include "platform/UiServices.h"
#include "shell/ZardozFrm.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

const QString kPointGroup = QStringLiteral("Point Data");
// The entry the log headers show a well's elevations by.
const QString kElevationEntry = QStringLiteral("Elevation");

// Closes the status window however the import ends.
struct TStatusWindowCloser {
    ~TStatusWindowCloser() { ZardozClose(); }
};

// The edit-text entries by name (ignoring case), so that many header
// variables are matched without searching the list for each. Of a name given
// twice the last entry is kept: it is the one the LAS export writes, so an
// import of what was exported updates the entry the next export shows.
class TEntryIndex {
public:
    explicit TEntryIndex(const TEditList &list)
    {
        for (int i = 0; i < list.Count(); ++i)
            Note(list.GetData(i));
    }
    TEditData *Find(const QString &name) const { return m_last.value(UpperCase(name), nullptr); }
    // An entry counts as present only when its text is not empty.
    bool Present(const QString &name) const
    {
        const TEditData *entry = Find(name);
        return entry && !entry->Text.isEmpty();
    }
    void Note(TEditData *entry)
    {
        if (entry)
            m_last.insert(UpperCase(entry->FieldName), entry);  // a later entry of a name replaces the one before
    }
    // "name (n)" with the smallest n from 1 up that is not present.
    QString FreeName(const QString &name)
    {
        int &next = m_nextNumber[UpperCase(name)];
        next = std::max(next, 1);
        // Numbers below `next` were present when last looked at; entries only
        // ever gain a text here, so they still are.
        while (Present(QStringLiteral("%1 (%2)").arg(name).arg(next)))
            ++next;
        return QStringLiteral("%1 (%2)").arg(name).arg(next);
    }
    void Taken(const QString &name, const QString &freeName)
    {
        if (Present(freeName))
            ++m_nextNumber[UpperCase(name)];
    }

private:
    QHash<QString, TEditData *> m_last;
    QHash<QString, int> m_nextNumber;
};

// The depth factor the reader applies as it stands.
double ChosenFactor(const TLASReader &reader)
{
    return reader.ConvertDepths ? reader.DepthConversion : 1;
}

// The unit of the depths as they are imported: the file's own through the
// factor chosen; tuUnknown when that is neither metres nor feet.
TUnits ImportedDepthUnit(const TLASReader &reader)
{
    const double factor = ChosenFactor(reader);
    return factor == 0 ? tuUnknown : DepthUnitOfMetres(reader.DepthUnitLength / factor);
}

// The unit of the file's depths as the user knows it.
QString FileUnitWord(const TLASReader &reader)
{
    return reader.DepthUnit != tuUnknown ? DepthUnitWord(reader.DepthUnit) : reader.DepthUnitText;
}

// The depths of the file go into a data file in metres or feet, whatever
// length unit the file names: into the unit the data file already holds its
// depths in, else into the unit the conversion chosen gives, else into
// metres (feet for a file in inches). A data file never holds depths in two
// units, nor in a unit it cannot name. The reader's conversion is set for
// the import and given back after it; the depth window, typed in the depths'
// unit as chosen, moves with it. A factor of the user's own that gives no
// unit is left as it is.
class TDepthsInDataUnit {
public:
    TDepthsInDataUnit(TLASReader &reader, TUnits held, QStringList &notes) : m_reader(reader), m_saved(reader)
    {
        const double fileLength = reader.DepthUnitLength;
        if (fileLength == 0)
            return;
        const double chosenFactor = ChosenFactor(reader);
        const TUnits chosen = ImportedDepthUnit(reader);
        if (chosen == tuUnknown && reader.ConvertDepths && std::fabs(chosenFactor - 1) > 1e-12)
            return;
        const bool imperial = std::fabs(fileLength / DepthUnitMetres(tuFeet) - 1) < 1e-5 || fileLength == 0.0254;
        const TUnits target = held != tuUnknown ? held : chosen != tuUnknown ? chosen : imperial ? tuFeet : tuMeters;
        if (chosen == target)
            return;
        const double factor = fileLength / DepthUnitMetres(target);
        reader.ConvertDepths = true;
        reader.DepthConversion = factor;
        if (reader.FilterDepths && chosenFactor != 0) {
            reader.FilterMin = reader.FilterMin / chosenFactor * factor;
            reader.FilterMax = reader.FilterMax / chosenFactor * factor;
        }
        if (held != tuUnknown)
            notes << QStringLiteral("The data already held has its depths in %1: the depths of the file, in %2, were "
                                    "imported in %1, as a data file holds its depths in one unit.")
                         .arg(DepthUnitWord(held), FileUnitWord(reader));
        else
            notes << QStringLiteral("The depths of the file, in %2, were imported in %1, a unit a data file holds "
                                    "its depths in.")
                         .arg(DepthUnitWord(target), FileUnitWord(reader));
    }
    ~TDepthsInDataUnit()
    {
        m_reader.ConvertDepths = m_saved.ConvertDepths;
        m_reader.DepthConversion = m_saved.DepthConversion;
        m_reader.FilterMin = m_saved.FilterMin;
        m_reader.FilterMax = m_saved.FilterMax;
    }
    TDepthsInDataUnit(const TDepthsInDataUnit &) = delete;
    TDepthsInDataUnit &operator=(const TDepthsInDataUnit &) = delete;

private:
    struct TSaved {
        explicit TSaved(const TLASReader &reader)
            : ConvertDepths(reader.ConvertDepths), DepthConversion(reader.DepthConversion), FilterMin(reader.FilterMin),
              FilterMax(reader.FilterMax)
        {
        }
        bool ConvertDepths;
        double DepthConversion, FilterMin, FilterMax;
    };
    TLASReader &m_reader;
    TSaved m_saved;
};

// Whether the data file holds any depth before the import.
bool HoldsDepths(TQDDataModule &module)
{
    module.UpdateMinMaxDepth();
    return module.MinDepth() <= module.MaxDepth();
}

}  // namespace

void TLASWriter::Import()
{
    m_itemsAdded = 0;
    m_cancelled = false;
    m_elevationEntry.clear();
    TLASReader &reader = *LasImp_Ref;
    m_warnings.clear();
    // Depths in a unit that cannot be converted would stand as another unit's.
    if (reader.DepthUnitLength == 0 && !reader.DepthUnitText.isEmpty()) {
        m_warnings << QStringLiteral("Nothing was imported from %1: its depths are in \"%2\", which is not a length "
                                     "unit the import knows (m, cm, mm, km, ft or in).")
                          .arg(reader.Filename(), reader.DepthUnitText);
        ZardozWarning(m_warnings.front());
        return;
    }
    m_heldDepths = HoldsDepths(*TheList_Ref);
    m_unitNotes.clear();
    const TDepthsInDataUnit inDataUnit(reader, ModuleDepthUnit(*TheList_Ref), m_unitNotes);
    {
        const TStatusWindowCloser closer;
        ZardozStatus(QStringLiteral("Extracting data from ") + reader.Filename());
        TLASRows rows;
        const int rowCount = reader.ExtractData(rows);
        m_warnings = reader.DataFindings().Texts(int(reader.DataCols.size()));
        if (rowCount > 0) {
            // A borehole without a name takes the well's.
            if (TheList_Ref->Name.trimmed().isEmpty())
                TheList_Ref->Name = reader.WellName;
            if (UpdateBhInfo)
                UpdateBoreholeInfo();
            AddHeaderEntries();
            AddUnits();
            AddCurveTables(rows, rowCount);
            rows = TLASRows();
            if (ImportOrientation && !m_cancelled)
                BuildOrientationTable();
        }
    }
    // Rows left out and values read as missing are told, with their lines.
    const QString findings = m_warnings.isEmpty() ? QString() : u'\n' + m_warnings.join(u'\n');
    // How the depths were taken is said after what was left out.
    const QString notes = m_unitNotes.isEmpty() ? QString() : u'\n' + m_unitNotes.join(u'\n');
    if (m_cancelled)
        ZardozWarning(QStringLiteral("The LAS import was cancelled."));
    else if (m_itemsAdded == 0)
        ZardozWarning(QStringLiteral("No data was imported from %1.").arg(reader.Filename()) + findings);
    else if (!m_warnings.isEmpty())
        ZardozWarning(QStringLiteral("%1 was imported, but not all of it:").arg(reader.Filename()) + findings + notes);
    else if (!m_unitNotes.isEmpty())
        ZardozWarning(QStringLiteral("%1 was imported.").arg(reader.Filename()) + notes);
    m_warnings += m_unitNotes;
}

void TLASWriter::UpdateBoreholeInfo()
{
    const TLASReader &reader = *LasImp_Ref;
    TQDDataModule &module = *TheList_Ref;
    ZardozStatus(QStringLiteral("Updating Borehole Information:..."));
    // In the unit the depths are imported in. A data file that held depths
    // before keeps its range, widened to take the file's.
    const double factor = ChosenFactor(reader);
    const double start = reader.Start * factor;
    const double stop = reader.Stop * factor;
    if (m_heldDepths) {
        module.TopDepth = std::min({module.TopDepth, start, stop});
        module.BaseDepth = std::max({module.BaseDepth, start, stop});
    } else {
        module.TopDepth = start;
        module.BaseDepth = stop;
    }
    // The hole's top is the ground; a file that gives no ground elevation
    // has its top where its depths count from.
    const TLasElevations elevations = ReadLasElevations(reader, ImportedDepthUnit(reader));
    if (elevations.DepthDatum)
        module.Elevation = *elevations.DepthDatum;
    if (const std::optional<double> collar = elevations.Ground ? elevations.Ground : elevations.DepthDatum)
        module.Collar = *collar;
    if (elevations.Easting)
        module.Easting = *elevations.Easting;
    if (elevations.Northing)
        module.Northing = *elevations.Northing;
    m_elevationEntry = elevations.Shown;
    m_warnings += elevations.Problems;
    m_unitNotes += elevations.Notes;
    // The ~Other lines are plain text; the comments are formatted text.
    QString text;
    for (const QString &line : reader.Comments)
        text += line.toHtmlEscaped() + QStringLiteral("<br>");
    if (module.Comments.isEmpty() || module.Comments == QLatin1String("<br>"))
        module.Comments = text + QStringLiteral("<br>");
    else
        module.Comments += text + QStringLiteral("<br>");
}

void TLASWriter::AddHeaderEntries()
{
    const TLASReader &reader = *LasImp_Ref;
    TQDDataModule &module = *TheList_Ref;
    auto *list = static_cast<TEditList *>(module.AddNewList(QString(), QString(), qdText));
    TEntryIndex entries(*list);
    int order = list->Count();
    for (const auto &var : reader.WellIdent) {
        if (!var->Include)
            continue;
        const bool present = entries.Present(var->Name);
        if (UpdateBhInfo && present) {
            entries.Find(var->Name)->Text = var->Value;
            ++m_itemsAdded;
            continue;
        }
        const QString name = present ? entries.FreeName(var->Name) : var->Name;
        auto entry = std::make_unique<TEditData>(QStringLiteral("Well Information"), name, var->Value, order++);
        TEditData *added = entry.get();
        list->AddData(std::move(entry));
        entries.Note(added);
        if (present)
            entries.Taken(var->Name, name);
        ++m_itemsAdded;
    }
    // The elevations as the header shows them, beside the numbers taken.
    if (UpdateBhInfo && !m_elevationEntry.isEmpty()) {
        if (TEditData *shown = entries.Find(kElevationEntry))
            shown->Text = m_elevationEntry;
        else
            list->AddData(std::make_unique<TEditData>(QStringLiteral("Well Information"), kElevationEntry,
                                                      m_elevationEntry, order++));
    }
    if (list->Count() == 0)
        module.Delete(module.IndexOf(list));
}

void TLASWriter::AddUnits()
{
    const TLASReader &reader = *LasImp_Ref;
    TQDDataModule &module = *TheList_Ref;
    // Depths going into data held in a unit are imported in that unit.
    if (ModuleDepthUnit(module) == tuUnknown)
        SetModuleDepthUnit(module, ImportedDepthUnit(reader));
    std::vector<std::pair<QString, TColumnInfo>> columns;
    for (const auto &curve : reader.DataCols)
        if (curve->Include && !SameText(curve->FieldName, QStringLiteral("Depth")) &&
            !(curve->Units.isEmpty() && curve->Desc.isEmpty()))
            columns.emplace_back(curve->FieldName, TColumnInfo{curve->Units, curve->Desc});
    SetModuleColumnInfos(module, columns);
}

void TLASWriter::AddCurveTables(const TLASRows &rows, int rowCount)
{
    const TLASReader &reader = *LasImp_Ref;
    TQDDataModule &module = *TheList_Ref;
    // The point tables already there, by name (ignoring case), the first of each.
    QHash<QString, TBaseDataList *> tables;
    for (TBaseDataList *table : module.FindDataLists(TQDDataSet{qdPoint}))
        tables.insert(UpperCase(table->TableName), table);  // keeps the first of a name

    const size_t rowSize = size_t(reader.InclColCount());
    size_t slot = 0;  // the curve's place within a row
    for (const auto &curve : reader.DataCols) {
        if (!curve->Include)
            continue;
        const size_t column = slot++;
        if (SameText(curve->FieldName, QStringLiteral("Depth")))
            continue;
        try {
            TBaseDataList *&table = tables[UpperCase(curve->FieldName)];
            if (!table) {
                auto created = std::make_unique<TPointDataList>(curve->FieldName, kPointGroup, true);
                module.Add(created.get());
                table = created.release();
            }
            ZardozStatus(QStringLiteral("  Writing data..."));
            table->SetCapacity(table->Count() + rowCount);
            m_percentShown = 0;
            for (int row = 0; row < rowCount; ++row) {
                const double *values = rows.data() + size_t(row) * rowSize;
                const double value = values[column];
                const bool missing = value == reader.NullVal;
                if (!(IgnoreNullVals && missing)) {
                    // A value kept missing is an empty cell: the null value
                    // is the file's mark for no value, not a reading.
                    auto item = std::make_unique<TPointData>();
                    item->Depth.SetValue(values[0], fkReal);
                    item->Value.SetValue(missing ? 0 : value, missing ? fkEmpty : fkReal);
                    table->AddData(std::move(item));
                    ++m_itemsAdded;
                }
                if (StepAndCancelled(row, rowCount))
                    return;  // Cancel stops the whole import, not just this curve
            }
        } catch (const std::exception &error) {
            uiServices().message(MessageKind::Error, QString(),
                                 QString::fromUtf8(error.what()) +
                                     QStringLiteral(" - Failure writing the data to the editor."),
                                 DialogButton::OK);
        }
    }
}

void TLASWriter::BuildOrientationTable()
{
    TLASReader &reader = *LasImp_Ref;
    TQDDataModule &module = *TheList_Ref;
    for (TBaseDataList *old : module.FindDataLists(TQDDataSet{qdOrientation}))
        module.Delete(module.IndexOf(old));
    auto *table =
        static_cast<TOrientationDataList *>(module.AddNewList(QStringLiteral("Orientation"), QString(), qdOrientation));

    // The reader extracts the two curves alone, then gets its own choices back.
    struct TSavedChoices {
        TLASReader &Reader;
        int Decimate = Reader.DecimateInterval;
        std::vector<bool> Include;
        explicit TSavedChoices(TLASReader &reader) : Reader(reader)
        {
            for (const auto &curve : reader.DataCols)
                Include.push_back(curve->Include);
        }
        ~TSavedChoices()
        {
            Reader.DecimateInterval = Decimate;
            for (size_t k = 1; k < Include.size() && k < Reader.DataCols.size(); ++k)
                Reader.DataCols[k]->Include = Include[k];
        }
    } saved(reader);
    const int curves = int(reader.DataCols.size());
    for (int k = 1; k < curves; ++k)
        reader.DataCols[size_t(k)]->Include = k == InclinationIndex || k == AzimuthIndex;
    reader.DecimateInterval = OrientationDecimateInterval > 1 ? OrientationDecimateInterval : 1;

    TLASRows rows;
    const int rowCount = reader.ExtractData(rows);
    // The survey's two curves may hold findings the curves imported did not.
    for (const QString &text : reader.DataFindings().Texts(int(reader.DataCols.size())))
        if (!m_warnings.contains(text))
            m_warnings << QStringLiteral("Orientation data: ") + text;
    ZardozStatus(QStringLiteral("  Writing Orientation data..."));
    // The places of the two curves within a row.
    auto slotOf = [&](int index) {
        if (index < 1 || index >= curves)
            return -1;
        int slot = 0;
        for (int k = 0; k < index; ++k)
            slot += reader.DataCols[size_t(k)]->Include ? 1 : 0;
        return slot;
    };
    const int inclinationSlot = slotOf(InclinationIndex);
    const int azimuthSlot = slotOf(AzimuthIndex);
    if (rowCount > 0 && inclinationSlot >= 0 && azimuthSlot >= 0) {
        const size_t rowSize = size_t(reader.InclColCount());
        table->SetCapacity(rowCount);
        m_percentShown = 0;
        for (int row = 0; row < rowCount; ++row) {
            const double *values = rows.data() + size_t(row) * rowSize;
            const double inclination = values[inclinationSlot];
            const double azimuth = values[azimuthSlot];
            if (inclination != reader.NullVal && azimuth != reader.NullVal) {
                auto item = std::make_unique<TOrientationData>();
                item->Depth.SetValue(values[0], fkReal);
                item->Azimuth.SetValue(azimuth, fkReal);
                item->Dip.SetValue(inclination, fkReal);
                table->AddData(std::move(item));
                ++m_itemsAdded;
            }
            if (StepAndCancelled(row, rowCount))
                break;
        }
    }
    // The file's inclinations in the program's own dip convention.
    table->ConvertDips(InclinationConvention, 0);
}

bool TLASWriter::StepAndCancelled(int row, int rowCount)
{
    const int percent = int(int64_t(row + 1) * 100 / rowCount);
    if (percent != m_percentShown) {
        m_percentShown = percent;
        ZardozProgress(row + 1, rowCount);
    }
    if (ZardozCancelled())
        m_cancelled = true;
    return m_cancelled;
}
