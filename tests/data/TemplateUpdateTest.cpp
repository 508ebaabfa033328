/*
 * Checks that merging a design's template into a module adds the tables and text entries the
 * module lacks and leaves those it has untouched. DesignTemplate builds an equal template at each
 * call, so a merge can be repeated against a fresh copy. Tables are matched by kind and name, text
 * entries by field name whatever their group, both without regard to case. The returned flag tells
 * whether anything was added.
 */
#include "data/TemplateUpdate.h"

#include "data/DataLists.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"

#include <gtest/gtest.h>

namespace {

// The empty name finds the module's unnamed table of this kind or makes it at the first call. The
// cast holds for kinds whose table is a TEditList, such as qdText.
TEditList &Entities(TQDDataModule &module, TQDData kind)
{
    return *static_cast<TEditList *>(module.AddNewList(QString(), QString(), kind));
}

// A design's template: a point table, a lithology table and two edit texts.
std::unique_ptr<TQDDataModule> DesignTemplate()
{
    auto tmpl = std::make_unique<TQDDataModule>();
    tmpl->AddNewList(QStringLiteral("Gamma"), QStringLiteral("Logs"), qdPoint);
    tmpl->AddNewList(QStringLiteral("Lith"), QStringLiteral("Geo"), qdLithology);
    TEditList &texts = Entities(*tmpl, qdText);
    texts.AddData(
        std::make_unique<TEditData>(QStringLiteral("Site"), QStringLiteral("Driller"), QStringLiteral("?"), 3));
    texts.AddData(
        std::make_unique<TEditData>(QStringLiteral("Site"), QStringLiteral("Client"), QStringLiteral("-"), 4));
    return tmpl;
}

TEST(MergeTemplateInto, AddsMissingTablesAndEntriesOnly)
{
    TQDDataModule data;
    data.AddNewList(QStringLiteral("gamma"), QStringLiteral("Mine"), qdPoint);  // same name, other case
    data.AddNewList(QStringLiteral("Lith"), QStringLiteral("Geo"), qdPoint);    // same name, other kind
    TEditList &texts = Entities(data, qdText);
    texts.AddData(
        std::make_unique<TEditData>(QStringLiteral("Mine"), QStringLiteral("DRILLER"), QStringLiteral("Bo"), 1));

    EXPECT_TRUE(MergeTemplateInto(data, *DesignTemplate()));

    EXPECT_EQ(data.Count(), 4);  // the lithology table was added beside the point table "Lith"
    ASSERT_NE(data.FindDataList(QStringLiteral("Lith"), qdLithology), nullptr);
    EXPECT_EQ(data.FindDataList(QStringLiteral("Gamma"), qdPoint)->GroupName, "Mine");
    // "DRILLER" in group "Mine" counts as the template's "Driller" in group "Site", so "Client" is
    // the one entry added.
    ASSERT_EQ(texts.Count(), 2);
    EXPECT_EQ(texts.GetData(0)->Text, "Bo");  // the entry there is left as it was
    EXPECT_EQ(texts.GetData(1)->FieldName, "Client");
    EXPECT_EQ(texts.GetData(1)->Group, "Site");
    EXPECT_EQ(texts.GetData(1)->Text, "-");
    // The added entry does not keep the 4 it has in the template.
    EXPECT_EQ(texts.GetData(1)->Order, 0);
}

TEST(MergeTemplateInto, DataThatHasEverythingIsNotChanged)
{
    TQDDataModule data;
    ASSERT_TRUE(MergeTemplateInto(data, *DesignTemplate()));
    const int tables = data.Count();
    EXPECT_FALSE(MergeTemplateInto(data, *DesignTemplate()));
    EXPECT_EQ(data.Count(), tables);
}

}  // namespace
