/*
 * Takes a pattern through the clipboard as XML bytes and pastes it into a second pattern that
 * already holds a line, and checks that a format nobody stored reads as absent.
 */
#include "ResourceTestSupport.h"

#include "resources/ClipboardStreams.h"
#include "resources/PatLineGx.h"
#include "resources/PatternXML.h"

#include <gtest/gtest.h>

namespace {

class PatternClipboard : public ResourceTest {};

TEST_F(PatternClipboard, PatternElementsTravelUnderThePrivateFormat)
{
    const QString format = QString::fromLatin1(PatternClipboardFormat);
    TPattern source;
    auto line = std::make_unique<TPatLine>(&source);
    line->AddPoint({0, 0});
    line->AddPoint({300, 600});
    source.Add(std::move(line));
    XmlDoc doc;
    XmlElement root = doc.resetRoot("CLIPBOARD");
    source.Save(root);
    ASSERT_TRUE(StreamToClipboard(format, doc.toBytes()));
    EXPECT_TRUE(ClipboardHasFormat(format));
    EXPECT_FALSE(ClipboardHasFormat(QStringLiteral("application/x-other")));
    EXPECT_FALSE(ClipboardToStream(QStringLiteral("application/x-other")).has_value());

    const std::optional<QByteArray> bytes = ClipboardToStream(format);
    ASSERT_TRUE(bytes.has_value());
    TPattern target;
    auto kept = std::make_unique<TPatLine>(&target);
    kept->AddPoint({0, 0});
    kept->AddPoint({1500, 100});
    target.Add(std::move(kept));
    target.Load(XmlDoc::fromBytes(*bytes).root());  // a paste appends
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(1)->VertexArray(), (TPoints{{0, 0}, {300, 600}}));
    // Each extent is the larger of the two lines': 1500 from the kept line and 600 from the pasted
    // one. Replacing the size on load would give 300 by 600.
    EXPECT_EQ(target.Size, Point(1500, 600));
}

}  // namespace
