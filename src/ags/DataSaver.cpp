#include "ags/DataSaver.h"

#include "data/ClassDefs.h"
#include "data/DataLists.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "platform/AppContext.h"
#include "resources/Key99.h"
#include "shell/ErrorUnit.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <limits>
#include <span>

namespace {

// ---------------------------------------------------------------------------
// The keyword table of the running import
// ---------------------------------------------------------------------------
struct ImportKeyWordsSlot {
    TKeyList *keys = nullptr;  // owned by the import dialog
};

ImportKeyWordsSlot &keyWordsSlot()
{
    return AppContext::instance().service<ImportKeyWordsSlot>();
}

// ---------------------------------------------------------------------------
// Row layouts: which row name goes to which member of the item, read how
// ---------------------------------------------------------------------------
enum class TRowValue { Number, Integer, Keyword, Text, Date };

struct TRowField {
    const char *Name;
    TRowValue Kind;
    // The member the value goes to; the one matching Kind is set.
    TFloatValue *(*Cell)(TBaseData &) = nullptr;
    int *(*Integer)(TBaseData &) = nullptr;
    QString *(*Text)(TBaseData &) = nullptr;
    TDateTime *(*Date)(TBaseData &) = nullptr;
};

template <class Owner, class T, T Owner::*Member>
T *memberOf(TBaseData &item)
{
    return &(static_cast<Owner &>(item).*Member);
}

template <class Owner, TFloatValue Owner::*Member>
constexpr TRowField Number(const char *name)
{
    TRowField field{name, TRowValue::Number};
    field.Cell = &memberOf<Owner, TFloatValue, Member>;
    return field;
}

template <class Owner, int Owner::*Member>
constexpr TRowField Integer(const char *name)
{
    TRowField field{name, TRowValue::Integer};
    field.Integer = &memberOf<Owner, int, Member>;
    return field;
}

template <class Owner, QString Owner::*Member>
constexpr TRowField Text(const char *name, TRowValue kind = TRowValue::Text)
{
    TRowField field{name, kind};
    field.Text = &memberOf<Owner, QString, Member>;
    return field;
}

template <class Owner, QString Owner::*Member>
constexpr TRowField Keyword(const char *name)
{
    return Text<Owner, Member>(name, TRowValue::Keyword);
}

template <class Owner, TDateTime Owner::*Member>
constexpr TRowField Date(const char *name)
{
    TRowField field{name, TRowValue::Date};
    field.Date = &memberOf<Owner, TDateTime, Member>;
    return field;
}

constexpr TRowField Top = Number<TLineData, &TLineData::Top>("Top");
constexpr TRowField Base = Number<TLineData, &TLineData::Base>("Base");
constexpr TRowField Depth = Number<TPointBaseData, &TPointBaseData::Depth>("Depth");
constexpr TRowField Azimuth = Number<TOrientationData, &TOrientationData::Azimuth>("Azimuth");
constexpr TRowField Dip = Number<TOrientationData, &TOrientationData::Dip>("Dip");
constexpr TRowField TadpoleColor = Integer<TTadpoleData, &TTadpoleData::Color>("Color");
constexpr TRowField Description = Text<TDescriptionData, &TDescriptionData::Description>("Description");

constexpr TRowField EditTextRow[] = {Text<TEditData, &TEditData::FieldName>("Name"),
                                     Text<TEditData, &TEditData::Text>("Text")};
constexpr TRowField PointRow[] = {Depth, Number<TPointData, &TPointData::Value>("Value")};
constexpr TRowField IntervalRow[] = {Top, Base, Number<TIntervalData, &TIntervalData::Value>("Value")};
constexpr TRowField TmIntervalRow[] = {Top, Base, Date<TTmIntervalData, &TTmIntervalData::SampleDate>("Sample Date"),
                                       Number<TIntervalData, &TIntervalData::Value>("Value")};
constexpr TRowField LithologyRow[] = {Top, Base, Keyword<TFillData, &TFillData::Key>("Lithology"), Description};
constexpr TRowField WaterLevelRow[] = {Top, Base, Keyword<TFillData, &TFillData::Key>("Aquifer Name"),
                                       Date<TWaterLevelData, &TWaterLevelData::SampleDate>("Sample Date")};
constexpr TRowField WellConstructionRow[] = {
    Top,
    Base,
    Number<TWellConstructionData, &TWellConstructionData::OuterDiam>("Outer Dia"),
    Number<TWellConstructionData, &TWellConstructionData::InnerDiam>("Inner Dia"),
    Number<TWellConstructionData, &TWellConstructionData::Offset>("Offset"),
    Keyword<TFillData, &TFillData::Key>("Material"),
    Description};
constexpr TRowField IntervalTextRow[] = {Top, Base, Text<TIntervalTextData, &TIntervalTextData::Text>("Value")};
constexpr TRowField FillRow[] = {Top, Base, Keyword<TFillData, &TFillData::Key>("Fill")};
constexpr TRowField InterbedRow[] = {Top, Base, Keyword<TFillData, &TFillData::Key>("Lithology")};
constexpr TRowField SymbolRow[] = {Top, Base, Number<TSymbolData, &TSymbolData::Size>("Size")};
constexpr TRowField PtSymbolRow[] = {Depth, Text<TPointTextData, &TPointTextData::Text>("Description")};
constexpr TRowField PercentageRow[] = {Top, Base};
constexpr TRowField OrientationRow[] = {Depth, Azimuth, Dip};
constexpr TRowField ScalesRow[] = {Top, Base, Number<TScaleData, &TScaleData::MinValue>("Min Value"),
                                   Number<TScaleData, &TScaleData::MaxValue>("Max Value")};
constexpr TRowField TadpoleRow[] = {Depth, Azimuth, Dip, Number<TPointData, &TPointData::Value>("Value"), TadpoleColor};
constexpr TRowField FractureRow[] = {Depth,
                                     Number<TOrientationData, &TOrientationData::Azimuth>("Dip Direction"),
                                     Number<TOrientationData, &TOrientationData::Dip>("Dip Angle"),
                                     Number<TPointData, &TPointData::Value>("Aperture"),
                                     Number<TFractureData, &TFractureData::Radius>("Radius"),
                                     TadpoleColor};
constexpr TRowField HorzLineRow[] = {Number<TLineData, &TLineData::Top>("Left"),
                                     Number<TLineData, &TLineData::Base>("Right")};
constexpr TRowField BitmapRow[] = {Top, Base, Integer<TBitmapData, &TBitmapData::HeaderPixels>("Header"),
                                   Integer<TBitmapData, &TBitmapData::FooterPixels>("Footer"),
                                   Text<TBitmapData, &TBitmapData::Filename>("Filename")};
constexpr TRowField PointTextRow[] = {Depth, Text<TPointTextData, &TPointTextData::Text>("Value")};

// How the item of a kind is made before the row is walked, and finished after.
enum class TItemMaking {
    Plain,       // the kind's item class in its start state
    EditEntry,   // an edit text entry numbered by the converter
    TwoPercents  // a percentage item of two empty values
};

struct TRowLayout {
    std::span<const TRowField> Fields;
    TItemMaking Making = TItemMaking::Plain;
};

// The converter of each kind; the header kind has none (it appends nothing).
const TQDDataArray<TRowLayout> RowLayouts = {
    TRowLayout{},                                     // qdBase
    TRowLayout{EditTextRow, TItemMaking::EditEntry},  // qdNote
    TRowLayout{EditTextRow, TItemMaking::EditEntry},  // qdText
    TRowLayout{PointRow},
    TRowLayout{IntervalRow},
    TRowLayout{TmIntervalRow},
    TRowLayout{LithologyRow},
    TRowLayout{WaterLevelRow},
    TRowLayout{WellConstructionRow},
    TRowLayout{IntervalTextRow},
    TRowLayout{SymbolRow},
    TRowLayout{PtSymbolRow},
    TRowLayout{PercentageRow, TItemMaking::TwoPercents},
    TRowLayout{OrientationRow},
    TRowLayout{ScalesRow},
    TRowLayout{TadpoleRow},
    TRowLayout{FractureRow},
    TRowLayout{FillRow},
    TRowLayout{HorzLineRow},
    TRowLayout{BitmapRow},
    TRowLayout{PointTextRow},
    TRowLayout{InterbedRow},
    TRowLayout{IntervalTextRow},  // qdVerticalText
};

const TRowField *findField(const TRowLayout &layout, const QString &name)
{
    for (const TRowField &field : layout.Fields)
        if (SameText(name, QLatin1String(field.Name)))
            return &field;
    return nullptr;
}

// A cell holding exactly this text. The cell's own reading would take a
// text that is a number in the user's or the invariant format for that
// number, but the import's format has said it is none.
void setTextCell(TFloatValue &cell, const QString &text)
{
    cell.SetValue(text);
    if (cell.IsReal()) {
        cell.SetNumber(std::numeric_limits<double>::infinity());
        cell.SetFloatKind(fkString);
    }
}

// The converter of every kind with items: walks the row through the kind's layout.
class TSaveRow final : public TSaveCustom {
public:
    TSaveRow(TQDData kind, const TRowLayout &layout) : m_kind(kind), m_layout(layout) {}

    void WriteData(const TAgsRow &LineData, TBaseDataList &WorkList, const TFormatSettings &FmtSettings) override
    {
        TSaveCustom::WriteData(LineData, WorkList, FmtSettings);
        std::unique_ptr<TBaseData> item = newItem();
        for (const QString &line : LineData) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                continue;
            if (const TRowField *field = findField(m_layout, line.left(equals)))
                store(*field, line.mid(equals + 1), *item);
        }
        if (m_layout.Making == TItemMaking::EditEntry)
            static_cast<TEditData &>(*item).Order = ++m_entries;
        WorkList.AddData(std::move(item));
    }

private:
    std::unique_ptr<TBaseData> newItem() const
    {
        if (m_layout.Making == TItemMaking::TwoPercents) {
            auto item = std::make_unique<TPercentData>(2);
            for (TFloatValue &value : item->Values.Values)
                value.SetValue(std::numeric_limits<double>::quiet_NaN(), fkEmpty);
            return item;
        }
        return DataItemClasses[m_kind].NewItem();
    }

    void store(const TRowField &field, const QString &value, TBaseData &item) const
    {
        switch (field.Kind) {
        case TRowValue::Number:
            SetFloat(*field.Cell(item), value);
            break;
        case TRowValue::Integer:
            setInteger(field, value, *field.Integer(item));
            break;
        case TRowValue::Keyword:
            *field.Text(item) = shared(CheckKeyword(value));
            break;
        case TRowValue::Text:
            *field.Text(item) = shared(value);
            break;
        case TRowValue::Date:
            if (!value.trimmed().isEmpty())
                *field.Date(item) = readDate(field, value);
            break;
        }
    }

    // A field that cannot hold a text keeps its start value when the cell is
    // no whole number; the user is told, since the value is lost.
    void setInteger(const TRowField &field, const QString &value, int &target) const
    {
        if (TryStrToInt(value.trimmed(), target) || value.trimmed().isEmpty())
            return;
        ErrorObj().ReportError(esWarning, QStringLiteral("AGS Import"),
                               QStringLiteral("The %1 value \"%2\" of a %3 row is not a whole number; "
                                              "the field is left empty.")
                                   .arg(QLatin1String(field.Name), value, DataTypeName(m_kind)),
                               -1);
    }

    static TDateTime readDate(const TRowField &field, const QString &value)
    {
        try {
            return ReadDate(value);
        } catch (const EConvertError &error) {
            throw EConvertError(QStringLiteral("%1: %2").arg(QLatin1String(field.Name), error.Message()));
        }
    }

    // Texts repeat down a group (a stratum's name, its description, a
    // sample's type): each distinct text is kept once, shared by every item
    // that holds it, so a big import costs one string per text rather than
    // one per row. The texts kept are bounded, so a column of texts that all
    // differ costs little more than before.
    QString shared(const QString &text) const
    {
        constexpr qsizetype kMostTexts = 4096;
        const auto found = m_texts.constFind(text);
        if (found != m_texts.constEnd())
            return *found;
        if (m_texts.size() < kMostTexts)
            m_texts.insert(text);
        return text;
    }

    TQDData m_kind;
    const TRowLayout &m_layout;
    int m_entries = 0;  // edit entries made by this converter, numbered from 1
    mutable QSet<QString> m_texts;
};

}  // namespace

// ---------------------------------------------------------------------------
// TSaveCustom
// ---------------------------------------------------------------------------
void TSaveCustom::WriteData(const TAgsRow &, TBaseDataList &, const TFormatSettings &FmtSettings)
{
    fSettings = FmtSettings;
}

void TSaveCustom::SetFloat(TFloatValue &Value, const QString &S) const
{
    double number = 0;
    if (TryStrToFloat(S, number, fSettings))
        Value.SetValue(number, fkReal);
    else
        setTextCell(Value, S);  // a text such as "n/a" or "<0.5" is kept, never read as 0
}

QString TSaveCustom::CheckKeyword(const QString &S) const
{
    TKeyList *keys = ImportKeyWords();
    if (keys && !S.isEmpty() && keys->IndexOfName(S) == -1)
        keys->AddKeyWord(std::make_unique<TKeyPattern>(S), false);
    return S;
}

TDateTime TSaveCustom::ReadDate(const QString &S)
{
    const QString text = S.trimmed();
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A time without a zone is UTC as it stands (never shifted by the local
    // zone or its daylight saving); one with an offset is moved to UTC.
    if (when.isValid() && when.timeSpec() == Qt::LocalTime)
        when = QDateTime::fromString(text + u'Z', Qt::ISODateWithMs);
    if (!when.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            when = QDateTime(date, QTime(0, 0), QTimeZone::utc());
    }
    if (!when.isValid())
        throw EConvertError(
            QStringLiteral("\"%1\" is not an ISO 8601 date (such as 2010-12-25 or 2010-12-25T08:30:00Z)").arg(S));
    when = when.toUTC();
    const QDate date = when.date();
    const QTime time = when.time();
    return ComposeDateTime(EncodeDate(date.year(), date.month(), date.day()),
                           EncodeTime(time.hour(), time.minute(), time.second(), time.msec()));
}

// ---------------------------------------------------------------------------
// The table of converters
// ---------------------------------------------------------------------------
std::unique_ptr<TSaveCustom> CreateSaveConverter(TQDData kind)
{
    const TRowLayout &layout = RowLayouts[kind];
    if (layout.Fields.empty())
        return std::make_unique<TSaveCustom>();
    return std::make_unique<TSaveRow>(kind, layout);
}

TKeyList *ImportKeyWords()
{
    return keyWordsSlot().keys;
}

void SetImportKeyWords(TKeyList *keys)
{
    keyWordsSlot().keys = keys;
}
