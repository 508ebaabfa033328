/*
 * Holds the state behind keyword editing, namely an owned table, a selected index and a changed
 * flag, together with the commands that alter them. Files are first read into a separate table by
 * ReadTable, then swapped in by Load or copied entry by entry by Merge, so a failed read costs
 * nothing. The selection is an index into a sorted table, so commands that may shift entries
 * select again afterwards. The changed flag is the model's own, apart from TKeyList::Modified,
 * because edits made directly in an entry never reach the list's flag.
 */
#include "resources/KeyEditModel.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"

namespace {

const QString StandardExtension = QStringLiteral(".qdkey");
const QChar Tab = u'\t';

// Only the density follows the given settings. A default entry named Sand lists as Sand, 1, 3.00,
// 100, True, 000000, FFFFFF with TABs between; under a decimal comma the density reads 3,00.
QString ListingLine(const TKeyPattern &entry, const TFormatSettings &settings)
{
    return Format("%s%s%d%s%0.2f%s%d%s",
                  {entry.Name, Tab, entry.Index, Tab, entry.Density, Tab, entry.PercentWidth, Tab}, settings) +
           (entry.Border ? QStringLiteral("True") : QStringLiteral("False")) + Tab +
           Format("%.6x%s%.6x", {entry.Foreground, Tab, entry.Background});
}

}  // namespace

TSaveDecision DecideOnSave(bool modified, ModalResult answer)
{
    // Tested first, so the answer is ignored for an unchanged table and the caller need not have
    // asked.
    if (!modified)
        return TSaveDecision::Proceed;
    if (answer == mrYes)
        return TSaveDecision::SaveThenProceed;
    if (answer == mrNo)
        return TSaveDecision::Proceed;
    return TSaveDecision::Stop;
}

QString KeywordExistsMessage(const QString &name)
{
    return (name.isEmpty() ? QString() : u'"' + name + u'"') + QStringLiteral(" already exists.");
}

bool HasStandardKeywordExtension(const QString &fileName)
{
    // ExtractFileExt keeps the dot, as StandardExtension does.
    return SameText(ExtractFileExt(fileName), StandardExtension);
}

QString WithStandardKeywordExtension(const QString &fileName)
{
    // Replaces an extension already there: "soil.txt" becomes "soil.qdkey".
    return ChangeFileExt(fileName, StandardExtension);
}

QByteArray KeywordListing(const TKeyList &keys, const TFormatSettings &settings)
{
    // The column titles must stay in the order in which ListingLine writes its fields, foreground
    // colour before background.
    QStringList lines{QStringLiteral("Quendal KeyWord List"), QString(20, u'-'),
                      QStringList{QStringLiteral("KeyWord"), QStringLiteral("Pattern"), QStringLiteral("Density"),
                                  QStringLiteral("Width(%)"), QStringLiteral("Border"), QStringLiteral("Color"),
                                  QStringLiteral("Fill Color")}
                          .join(Tab),
                      QString()};
    for (int i = 0; i < keys.Count(); ++i)
        lines.append(ListingLine(*keys.Items(i), settings));
    return EncodeText(JoinLines(lines, QStringLiteral("\r\n")), TextEncoding::Utf8, true);
}

void WriteKeywordListing(const TKeyList &keys, const QString &fileName, const TFormatSettings &settings)
{
    SaveFileAtomic(fileName, KeywordListing(keys, settings));
}

// ===========================================================================
// TKeyEditModel
// ===========================================================================
TKeyEditModel::TKeyEditModel() : m_keys(std::make_unique<TKeyList>())
{
}

// Select(0) on an empty table gives -1, so callers can use it without testing Count first.
void TKeyEditModel::Select(int index)
{
    m_selected = index >= 0 && index < Count() ? index : -1;
}

TKeyPattern *TKeyEditModel::SelectedEntry() const
{
    TKeyPattern *entry = nullptr;
    m_keys->DataObject(m_selected, entry);
    return entry;
}

// Compares addresses, not names, to find an entry again after sorting or inserting has moved it.
int TKeyEditModel::IndexOfEntry(const TKeyPattern *entry) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_keys->Items(i) == entry)
            return i;
    return -1;
}

// An exception and a plain refusal both end as null, so callers have a single failure to handle.
std::unique_ptr<TKeyList> TKeyEditModel::ReadTable(const QString &fileName)
{
    auto table = std::make_unique<TKeyList>();
    try {
        if (table->LoadKeysFromFile(fileName))
            return table;
    } catch (const Exception &) {
        // An unreadable file is treated as no keyword table: the caller reports it.
    }
    return nullptr;
}

bool TKeyEditModel::Load(const QString &fileName)
{
    std::unique_ptr<TKeyList> table = ReadTable(fileName);
    if (!table)
        return false;
    // The old table is freed here, ending pointers and references into it. Select must follow,
    // since it checks against the new Count.
    m_keys = std::move(table);
    Select(0);
    m_modified = false;
    return true;
}

void TKeyEditModel::Save(const QString &fileName)
{
    m_keys->SaveKeysToFile(fileName);
    m_modified = false;
}

bool TKeyEditModel::Merge(const QString &fileName, bool append)
{
    const std::unique_ptr<TKeyList> other = ReadTable(fileName);
    if (!other)
        return false;
    // Insertions can shift the index but not the entry's address. The pointer stays good because
    // adding without Replace removes nothing.
    const TKeyPattern *kept = append ? SelectedEntry() : nullptr;
    const int before = Count();
    // Emptying a table that had entries is a change even if the file adds none, so the count is
    // taken before Clear.
    bool changed = !append && before > 0;
    if (!append)
        m_keys->Clear();
    for (int i = 0; i < other->Count(); ++i) {
        const int countBefore = Count();
        // Each entry is copied because the other table owns its own and is freed on return. With
        // A, B here and b, C in the file, b is dropped and C added.
        m_keys->AddKeyWord(std::make_unique<TKeyPattern>(*other->Items(i)), false);
        changed = changed || Count() != countBefore;
    }
    // An appended table differs from its file: the save question must offer to save it.
    if (changed)
        m_modified = true;
    Select(kept ? IndexOfEntry(kept) : -1);
    if (m_selected < 0)
        Select(0);
    return true;
}

bool TKeyEditModel::NameTaken(const QString &name) const
{
    return name.isEmpty() || m_keys->DataFind(name) >= 0;
}

TKeyNameResult TKeyEditModel::AddKey(const QString &name)
{
    if (NameTaken(name))
        return TKeyNameResult::Exists;
    Select(m_keys->AddKeyWord(std::make_unique<TKeyPattern>(name), false));
    m_modified = true;
    return TKeyNameResult::Accepted;
}

TKeyNameResult TKeyEditModel::RenameSelected(const QString &newName)
{
    TKeyPattern *entry = SelectedEntry();
    if (!entry)
        return TKeyNameResult::NoSelection;
    if (newName == entry->Name)
        return TKeyNameResult::Unchanged;
    if (newName.isEmpty())
        return TKeyNameResult::Exists;
    // The selected entry is passed over so that "sand" can become "Sand"; NameTaken would find the
    // entry itself and refuse.
    for (int i = 0; i < Count(); ++i)
        if (i != m_selected && CompareText(m_keys->Items(i)->Name, newName) == 0)
            return TKeyNameResult::Exists;
    entry->Name = newName;
    // Finding and inserting rely on name order, so the table is sorted at once.
    m_keys->Sort();
    // Sorting may have moved the entry, leaving the old index on a neighbour.
    Select(IndexOfEntry(entry));
    m_modified = true;
    return TKeyNameResult::Accepted;
}

bool TKeyEditModel::DeleteSelected()
{
    const TKeyPattern *entry = SelectedEntry();
    if (!entry)
        return false;
    const int index = m_selected;
    m_keys->DeleteKeyword(entry->Name);
    // Later entries have moved down one place. Of three, deleting item 1 selects the former item
    // 2; deleting item 2 fails 2 < 2 and selects item 0. Emptying the table leaves -1. The entry
    // pointer is no longer valid here.
    Select(index < Count() ? index : 0);
    m_modified = true;
    return true;
}

// The first hit is the nearest name only because the table is sorted: with Clay, Sand and Silt,
// "sa" selects Sand and "t" finds nothing.
bool TKeyEditModel::Find(const QString &text)
{
    for (int i = 0; i < Count(); ++i)
        if (CompareText(m_keys->Items(i)->Name, text) >= 0) {
            Select(i);
            return true;
        }
    return false;
}

bool TKeyEditModel::SetSelectedPattern(const Pattern_Rec &pattern)
{
    TKeyPattern *entry = SelectedEntry();
    if (!entry)
        return false;
    // The name is untouched, so no sorting is needed.
    entry->SetPatternRec(pattern);
    m_modified = true;
    return true;
}

bool TKeyEditModel::SetSelectedBorder(bool border)
{
    TKeyPattern *entry = SelectedEntry();
    if (!entry)
        return false;
    entry->Border = border;
    m_modified = true;
    return true;
}

bool TKeyEditModel::SetSelectedPercentWidth(int percent)
{
    TKeyPattern *entry = SelectedEntry();
    if (!entry)
        return false;
    entry->PercentWidth = percent;
    m_modified = true;
    return true;
}
