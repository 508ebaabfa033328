#include "ags/AgsTableProposal.h"

#include "ags/AGSImportTableUnit.h"
#include "data/ClassDefs.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "platform/Compat.h"

#include <algorithm>
#include <initializer_list>

namespace {

const QString kDepth = QStringLiteral("Depth");
const QString kTop = QStringLiteral("Top");
const QString kBase = QStringLiteral("Base");
const QString kValue = QStringLiteral("Value");

// A field of the program's table and the headings that may fill it, the
// first one the group holds winning.
struct TFieldHeadings {
    const char *Field;
    std::initializer_list<const char *> Headings;
};

// The groups of the standard a borehole log commonly shows, as the AGS
// dictionary describes them: the kind of data each one is, the headings of
// its values (for grouped kinds, one table per value heading) and the
// headings of other fields. Depths come from the group's depth headings.
// A stratum's lithology is the keyword heading that files made for this
// program add (GEOL_QKEY, named as the keywords are), else the standard's
// legend code.
struct TStandardPair {
    const char *Group;
    TQDData Kind;
    std::initializer_list<const char *> Values;
    std::initializer_list<TFieldHeadings> Fields;
};

const TStandardPair kStandardPairs[] = {
    {"GEOL", qdLithology, {}, {{"Lithology", {"GEOL_QKEY", "GEOL_LEG"}}, {"Description", {"GEOL_DESC"}}}},
    {"SAMP", qdPtSymbol, {}, {{"Description", {"SAMP_REF"}}}},
    {"ISPT", qdPoint, {"ISPT_NVAL"}, {}},
    {"DETL", qdIntervalText, {"DETL_DESC"}, {}},
    {"DREM", qdIntervalText, {"DREM_REM"}, {}},
    {"WETH", qdIntervalText, {"WETH_GRAD"}, {}},
    {"CORE", qdInterval, {"CORE_PREC", "CORE_SREC", "CORE_RQD"}, {}},
    {"FRAC", qdInterval, {"FRAC_FI"}, {}},
    {"DPRB", qdPoint, {"DPRB_BLOW"}, {}},
    {"STCN", qdPoint, {"STCN_RES", "STCN_FRES"}, {}},
    {"SCPT", qdPoint, {"SCPT_RES", "SCPT_FRES"}, {}},
    {"IVAN", qdPoint, {"IVAN_IVAN"}, {}},
};

// The first heading that ends in one of the suffixes, tried in their order.
QString HeadingEndingIn(const QStringList &headings, std::initializer_list<const char *> suffixes)
{
    for (const char *suffix : suffixes)
        for (const QString &heading : headings)
            if (heading.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
                return heading;
    return {};
}

// Where a group's rows stand: the heading of one depth, and of a top and a
// base (empty where the group has none).
struct TDepthHeadings {
    QString Depth;
    QString Top;
    QString Base;
};

TDepthHeadings DepthHeadingsOf(const QStringList &headings)
{
    TDepthHeadings depths;
    depths.Depth = HeadingEndingIn(headings, {"_DPTH", "_TOP", "_DEP", "_FROM"});
    depths.Top = HeadingEndingIn(headings, {"_TOP", "_FROM", "_DPTH", "_DEP"});
    depths.Base = HeadingEndingIn(headings, {"_BASE", "_BOT", "_TO"});
    return depths;
}

QStringList FieldsOfKind(TQDData kind)
{
    TImportTable table;
    table.QdDataType = kind;
    return FieldNames(table.HxTableFieldList());
}

// Whether the group's depths fill the depth fields of a kind.
bool DepthsFit(TQDData kind, const TDepthHeadings &depths)
{
    const QStringList fields = FieldsOfKind(kind);
    if (fields.contains(kDepth))
        return !depths.Depth.isEmpty();
    if (fields.contains(kTop) && fields.contains(kBase))
        return !depths.Top.isEmpty() && !depths.Base.isEmpty();
    return true;
}

const TStandardPair *StandardPairOf(const QString &group)
{
    for (const TStandardPair &pair : kStandardPairs)
        if (SameText(group, QLatin1String(pair.Group)))
            return &pair;
    return nullptr;
}

// The proposal of a kind: its depth fields from the group's depth headings,
// then the values given, then the fields the standard pairs the group's
// headings with when it pairs the group with the same kind; each only where
// the group holds the heading. A grouped kind without a value heading has
// nothing to import: no proposal.
TAgsTableProposal ProposalOf(const QString &group, TQDData kind, const QStringList &headings, QStringList values)
{
    const TStandardPair *standard = StandardPairOf(group);
    std::vector<std::pair<QString, QString>> fields;
    if (standard && standard->Kind == kind) {
        for (const char *value : standard->Values)
            if (!values.contains(QLatin1String(value), Qt::CaseInsensitive))
                values << QString::fromLatin1(value);
        for (const TFieldHeadings &field : standard->Fields) {
            const auto held = std::find_if(field.Headings.begin(), field.Headings.end(), [&](const char *h) {
                return headings.contains(QLatin1String(h), Qt::CaseInsensitive);
            });
            if (held != field.Headings.end())
                fields.emplace_back(QString::fromLatin1(field.Field), QString::fromLatin1(*held));
        }
    }

    TAgsTableProposal proposal;
    const TDepthHeadings depths = DepthHeadingsOf(headings);
    const QStringList kindFields = FieldsOfKind(kind);
    const auto add = [&](const QString &field, const QString &heading) {
        if (!heading.isEmpty() && headings.contains(heading, Qt::CaseInsensitive) && kindFields.contains(field))
            proposal.Fields.emplace_back(field, heading);
    };
    add(kDepth, depths.Depth);
    add(kTop, depths.Top);
    add(kBase, depths.Base);
    const size_t beforeValues = proposal.Fields.size();
    for (const QString &value : values)
        add(kValue, value);
    if (GroupedDataTypes.Contains(kind) && proposal.Fields.size() == beforeValues)
        return {};
    for (const auto &[field, heading] : fields)
        add(field, heading);
    proposal.HxTable = DataTypeName(kind);
    return proposal;
}

// The kind a design table of these kinds is best drawn from for this group:
// the first whose depth fields the group fills, else the first.
TQDData KindForGroup(TQDDataSet kinds, const TDepthHeadings &depths)
{
    TQDData first = qdBase;
    for (TQDData kind : AllQDData) {
        if (!kinds.Contains(kind) || kind == qdBase)
            continue;
        if (DepthsFit(kind, depths))
            return kind;
        if (first == qdBase)
            first = kind;
    }
    return first;
}

}  // namespace

std::vector<TAgsDesignTable> AgsDesignTables(const TldBaseList &design)
{
    std::vector<TAgsDesignTable> tables;
    for (const TldBase *item : design) {
        if (item->LocID != liBody)
            continue;
        const TQDDataSet kinds = DesignDataTypes(item->ldID);
        if (kinds.IsEmpty())
            continue;
        for (const QString &name : item->ItemNames())
            if (!name.trimmed().isEmpty())
                tables.push_back({kinds, name.trimmed(), item->Group.trimmed()});
    }
    return tables;
}

TAgsTableProposal ProposeAgsTable(const QString &group, const QStringList &headings,
                                  const std::vector<TAgsDesignTable> &design)
{
    const TDepthHeadings depths = DepthHeadingsOf(headings);
    // A design column named after the group draws the group's rows; one
    // named after a heading draws that heading's values as a grouped table.
    for (const TAgsDesignTable &table : design) {
        if (!SameText(table.Name, group))
            continue;
        if (const TQDData kind = KindForGroup(table.Kinds, depths); kind != qdBase)
            if (TAgsTableProposal proposal = ProposalOf(group, kind, headings, {}); !proposal.HxTable.isEmpty())
                return proposal;
    }
    for (const TAgsDesignTable &table : design) {
        if (!headings.contains(table.Name, Qt::CaseInsensitive) ||
            !(table.Group.isEmpty() || SameText(table.Group, group)))
            continue;
        TQDDataSet grouped;
        for (TQDData kind : AllQDData)
            if (table.Kinds.Contains(kind) && GroupedDataTypes.Contains(kind))
                grouped = grouped | kind;
        if (const TQDData kind = KindForGroup(grouped, depths); kind != qdBase)
            if (TAgsTableProposal proposal = ProposalOf(group, kind, headings, {table.Name});
                !proposal.HxTable.isEmpty())
                return proposal;
    }
    if (const TStandardPair *standard = StandardPairOf(group))
        return ProposalOf(group, standard->Kind, headings, {});
    return {};
}
