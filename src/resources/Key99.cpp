/*
 * Keeps named entries in CompareText order and converts them to and from text lines. Both loaders
 * pass through LoadFromBytes, which checks the header, parses lines with SetPattern and sorts;
 * both savers take their bytes from ToBytes, which pairs each name with AsString. AddKeyWord
 * relies on the order, so a name changed in place calls for Sort before the next insertion. The
 * list owns its entries: sorting and inserting move only the owning pointers, so an entry's
 * address holds until it is deleted, replaced or cleared away.
 */
#include "resources/Key99.h"

#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "shell/HXStrings.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Saving writes this header only; the previous one is just accepted on reading.
const QString HeaderCurrent = QStringLiteral("<KEY2.0>");
const QString HeaderPrevious = QStringLiteral("<KEY99>");

constexpr TColor MaxColor = 0xFFFFFF;
constexpr double MinDensity = 0.1;
constexpr double MaxDensity = 10.0;

// Blanks and control characters off both ends, as the files were trimmed.
QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1) <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

TColor ClampColor(TColor color)
{
    return std::clamp(color, TColor(0), MaxColor);
}

int IntField(const QString &text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

double FloatField(const QString &text, double defaultValue)
{
    double value = 0.0;
    // The fixed format settings make a file read the same whatever number format the user has set.
    return TryStrToFloat(text, value, USFormatSettings()) ? value : defaultValue;
}

bool BorderField(const QString &text)
{
    // An empty field counts as yes, which is the border's default, and the emptiness test must
    // come first because at(0) needs a character. Otherwise the first letter decides: "Y" and
    // "true" give a border, "N" or "0" none.
    return text.isEmpty() || QStringLiteral("TtYy").contains(text.at(0));
}

}  // namespace

// ===========================================================================
// TKeyPattern
// ===========================================================================
QString TKeyPattern::AsString() const
{
    // The field order must match the reads in SetPattern. An entry with default values gives
    // "1/3.00/16777215/0/100/Y/1/1.00".
    return Format("%d/%.2f/%d/%d/%d/%s/%d/%f", {Index, Density, ClampColor(Background), ClampColor(Foreground),
                                                PercentWidth, Border ? "Y" : "N", LineWidth, GValue});
}

// "Sand", TAB, "5/20" gives Index 5 and Density 10.0, clamped from 20, while the remaining fields
// take their defaults. Without a TAB the whole text is the name.
void TKeyPattern::SetPattern(const QString &st)
{
    const qsizetype tab = st.indexOf(u'\t');
    Name = tab < 0 ? st : st.left(tab);
    const QString fields = tab < 0 ? QString() : st.mid(tab + 1);
    int position = 1;
    // Each call moves position past one token, so the reads below must stay in file order.
    // position counts from 1, which is why the last field is cut with position - 1.
    auto next = [&]() { return NextToken(fields, position, u'/'); };
    Index = IntField(next(), 1);
    Density = std::clamp(FloatField(next(), 3.0), MinDensity, MaxDensity);
    Background = ClampColor(IntField(next(), 0xFFFFFF));
    Foreground = ClampColor(IntField(next(), 0));
    PercentWidth = IntField(next(), 100);
    Border = BorderField(next());
    LineWidth = IntField(next(), 1);
    // The last field runs to the end of the line.
    GValue = FloatField(position <= fields.size() ? fields.mid(position - 1) : QString(), 1.0);
}

Pattern_Rec TKeyPattern::GetPatternRec() const
{
    return MakePatternRec(Index, Density, Background, Foreground, LineWidth);
}

// Name, PercentWidth, Border and GValue are not part of the record and keep their values.
void TKeyPattern::SetPatternRec(const Pattern_Rec &rec)
{
    Index = rec.Number;
    Density = rec.Size;
    Background = rec.Background;
    Foreground = rec.Foreground;
    LineWidth = rec.Thickness;
}

int TKeyListComparer::Compare(const TKeyPattern &left, const TKeyPattern &right) const
{
    return CompareText(left.Name, right.Name);
}

// ===========================================================================
// TKeyList
// ===========================================================================
TKeyList::~TKeyList() = default;

// The list keeps ownership of the returned entry. DataObject is the variant that answers null
// instead of raising.
TKeyPattern *TKeyList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception(Format("List index out of bounds (%d)", {index}));
    return m_items[size_t(index)].get();
}

void TKeyList::Clear()
{
    m_items.clear();
}

// The table is emptied before the header is checked, so a caller that must keep its old entries on
// failure has to load into a separate list, as TKeyEditModel::ReadTable does.
bool TKeyList::LoadFromBytes(const QByteArray &bytes)
{
    Clear();
    const QStringList lines = SplitLines(DecodeText(bytes).text);
    if (lines.isEmpty())
        return false;
    const QString header = TrimControls(lines.first());
    if (!SameText(header, HeaderCurrent) && !SameText(header, HeaderPrevious))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming also strips TABs at the ends, so a name with nothing after its TAB is skipped
        // below like a blank line.
        const QString line = TrimControls(lines.at(i));
        if (!line.contains(u'\t'))
            continue;
        auto entry = std::make_unique<TKeyPattern>();
        entry->SetPattern(line);
        m_items.push_back(std::move(entry));
    }
    // The file may list its entries in any order. Equal names are all kept, in file order.
    Sort();
    Modified = false;
    return true;
}

void TKeyList::Sort()
{
    const TKeyListComparer comparer;
    std::stable_sort(m_items.begin(), m_items.end(),
                     [&](const auto &a, const auto &b) { return comparer.Compare(*a, *b) < 0; });
}

bool TKeyList::LoadKeysFromFile(const QString &Filename)
{
    // The file is read before LoadFromBytes clears anything, so an exception from reading leaves
    // the old table in place.
    if (!LoadFromBytes(ReadFileBytes(Filename)))
        return false;
    CurrFile = Filename;
    return true;
}

bool TKeyList::LoadFromStream(QIODevice &s)
{
    if (!LoadFromBytes(s.readAll()))
        return false;
    CurrFile.clear();
    return true;
}

QByteArray TKeyList::ToBytes()
{
    QStringList lines{HeaderCurrent};
    lines.reserve(Count() + 1);
    for (const auto &entry : m_items)
        lines.append(entry->Name + u'\t' + entry->AsString());
    return EncodeText(JoinLines(lines, QStringLiteral("\r\n")), TextEncoding::Utf8, true);
}

void TKeyList::SaveKeysToFile(const QString &Filename)
{
    SaveFileAtomic(Filename, ToBytes());
    // Reached only when the write did not raise, so a failed save still counts as modified.
    Modified = false;
}

void TKeyList::SaveToStream(QIODevice &s)
{
    const QByteArray bytes = ToBytes();
    // A short write is treated as a failure, just like an error result.
    if (s.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("The keyword table could not be written: ") + s.errorString());
    Modified = false;
}

// Scans from the start without using the order, so it also works while the table is unsorted.
int TKeyList::IndexOfName(const QString &Value) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareText(m_items[size_t(i)]->Name, Value) == 0)
            return i;
    return -1;
}

// Walks to the first name not below the new one: adding B to A, C passes A, stops at C, inserts
// there and answers 1. KeyPattern must not be null.
int TKeyList::AddKeyWord(std::unique_ptr<TKeyPattern> KeyPattern, bool Replace)
{
    const TKeyListComparer comparer;
    for (int i = 0; i < Count(); ++i) {
        const int order = comparer.Compare(*m_items[size_t(i)], *KeyPattern);
        if (order > 0) {
            m_items.insert(m_items.begin() + i, std::move(KeyPattern));
            Modified = true;
            return i;
        }
        if (order == 0) {
            // Without Replace the offered entry is destroyed on return and Modified stays as it
            // was. The index looks the same in both cases, so a caller learns of an insertion only
            // from Count.
            if (Replace) {
                // This destroys the old entry, so pointers to it end here.
                m_items[size_t(i)] = std::move(KeyPattern);
                Modified = true;
            }
            return i;
        }
    }
    m_items.push_back(std::move(KeyPattern));
    Modified = true;
    return Count() - 1;
}

int TKeyList::AddKeyWord(const QString &Name, int Index, int Density, TColor Background, TColor Foreground,
                         int PercentWidth, bool Border, int LineWidth, double GValue, bool Replace)
{
    auto entry = std::make_unique<TKeyPattern>(Name);
    entry->Index = Index;
    entry->Density = Density;
    entry->Background = Background;
    entry->Foreground = Foreground;
    entry->PercentWidth = PercentWidth;
    entry->Border = Border;
    entry->LineWidth = LineWidth;
    entry->GValue = GValue;
    return AddKeyWord(std::move(entry), Replace);
}

void TKeyList::AssignNamesToList(QStringList &lst) const
{
    lst.clear();
    for (const auto &entry : m_items)
        lst.append(entry->Name);
}

bool TKeyList::DeleteKeyword(const QString &Name)
{
    const int index = IndexOfName(Name);
    if (index < 0)
        return false;
    m_items.erase(m_items.begin() + index);
    Modified = true;
    return true;
}

void TKeyList::Data(int Index, QString &Data) const
{
    Data = Items(Index)->Name;
}

void TKeyList::DataObject(int Index, TKeyPattern *&DataObject) const
{
    // Accepting any index lets TKeyEditModel pass -1 for no selection.
    DataObject = Index >= 0 && Index < Count() ? m_items[size_t(Index)].get() : nullptr;
}
