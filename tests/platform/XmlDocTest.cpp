/*
 * Checks the XML layer from bytes to document and back, with the number and text helpers beside
 * it. Parsed bytes give an XmlDoc whose root leads to children, attributes and texts; these come
 * back as values that take a type, and a default for a missing one, only at the last call. In the
 * other direction a test starts with resetRoot, fills the elements it returns, and compares the
 * written bytes or reads them again. Refused input is expected as an exception. The tests share no
 * state, so their order does not matter.
 */
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "platform/XmlDoc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

XmlDoc parse(const char *text)
{
    return XmlDoc::fromBytes(QByteArray(text));
}

TEST(XmlDoc, FindsChildrenAndAttributesIgnoringCaseFirstMatchWins)
{
    // XML names are case-sensitive, so Id and id are two attributes and the header is well formed;
    // the lookup ignores case and takes the first, 8.0. The body holds four elements, of which
    // three match curve, so the two counts below differ by the Lith.
    const XmlDoc doc = parse("<LDFX><Header Id='8.0' id='ignored'/><body><Curve NAME='a'/><curve "
                             "name='b'/><Lith/><CURVE name='c'/></body></LDFX>");
    const XmlElement root = doc.root();
    EXPECT_TRUE(root.nameIs("ldfx"));
    EXPECT_EQ(root.child("HEADER").attr("ID").toString(), QStringLiteral("8.0"));
    EXPECT_FALSE(root.child("missing"));
    EXPECT_FALSE(root.child("header").hasAttr("idx"));

    QStringList names;
    for (XmlElement curve : root.child("BODY").children("curve"))
        names << curve.attr("Name").toString();
    EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(root.child("body").children().count(), 4);
    EXPECT_TRUE(root.child("body").firstChild().nameIs("curve"));
}

TEST(XmlDoc, NamedValuesTakeTheAttributeThenTheChildElement)
{
    const XmlDoc doc = parse("<header northing='5'><Northing>7</Northing><easting> 12.5 </easting><empty/></header>");
    const XmlElement header = doc.root();
    EXPECT_EQ(header.value("NORTHING").toDouble(0), 5.0);  // the attribute comes first in document order
    EXPECT_EQ(header.value("easting").toDouble(0), 12.5);
    EXPECT_EQ(header.childText("northing").toInt(0), 7);
    EXPECT_FALSE(header.value("elevation").present());
    EXPECT_TRUE(header.value("empty").present());
    // An element without text still counts as present, so the default is not used. QString
    // compares null and empty as equal, so either passes.
    EXPECT_EQ(header.value("empty").toString(QStringLiteral("default")), QString());
}

TEST(XmlDoc, TypedReadsTakeDefaultsOrRaiseWhenChecked)
{
    const XmlDoc doc =
        parse("<v i='42' neg='-7' plus='+3' big='99999999999' f='.5' e='1.5E-3' comma='1,5' bad='x' blank=''"
              " t='TRUE' f0='0' f1='1' no='False' yes='yes' inf='inf' nan='nan' wide='1e400' hex='0x10'/>");
    const XmlElement v = doc.root();
    EXPECT_EQ(v.attr("i").toInt(0), 42);
    EXPECT_EQ(v.attr("neg").toInt(0), -7);
    EXPECT_EQ(v.attr("plus").toInt(0), 3);
    EXPECT_EQ(v.attr("big").toInt(-1), -1);  // does not fit an int
    EXPECT_EQ(v.attr("big").toInt64(0), 99999999999LL);
    EXPECT_EQ(v.attr("f").toDouble(0), 0.5);
    EXPECT_EQ(v.attr("e").toDouble(0), 0.0015);
    EXPECT_EQ(v.attr("i").toDouble(0), 42.0);

    // Missing or unreadable: the default.
    for (const char *name : {"missing", "bad", "blank", "comma", "inf", "nan", "wide", "hex"}) {
        // None of these texts could give the negative defaults, so getting them back shows that
        // nothing was read in part, such as 1 from 1,5 or 0 from 0x10.
        EXPECT_EQ(v.attr(name).toInt(-1), -1) << name;
        EXPECT_EQ(v.attr(name).toDouble(-2.5), -2.5) << name;
        EXPECT_TRUE(v.attr(name).toBool(true)) << name;
    }
    EXPECT_TRUE(v.attr("t").toBool(false));
    EXPECT_FALSE(v.attr("f0").toBool(true));
    EXPECT_TRUE(v.attr("f1").toBool(false));
    EXPECT_TRUE(v.attr("i").toBool(false));  // any non-zero integer
    EXPECT_FALSE(v.attr("no").toBool(true));
    // yes is no boolean word here: the answer follows the default both times, which one read alone
    // could not show.
    EXPECT_TRUE(v.attr("yes").toBool(true));
    EXPECT_FALSE(v.attr("yes").toBool(false));

    // Checked reads: a missing value is still the default, a bad one raises.
    EXPECT_EQ(v.attr("missing").toIntChecked(9), 9);
    EXPECT_EQ(v.attr("i").toIntChecked(9), 42);
    // An attribute that is there but blank raises; only an absent one falls back to the default.
    EXPECT_THROW(v.attr("blank").toIntChecked(0), EConvertError);
    EXPECT_THROW(v.attr("big").toIntChecked(0), EConvertError);
    EXPECT_THROW(v.attr("comma").toDoubleChecked(0), EConvertError);
    EXPECT_THROW(v.attr("yes").toBoolChecked(false), EConvertError);
    try {
        v.attr("bad").toIntChecked(0);
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x' is not a valid integer value"));
    }
}

TEST(XmlDoc, CDataSplitAcrossSectionsReadsWhole)
{
    const XmlDoc doc = parse(
        "<point><rowData><![CDATA[1\t2\r\n]]><![CDATA[3\t4\r\n]]>tail</rowData><one><![CDATA[<b>&x]]></one></point>");
    // The two sections and the plain text after them join with nothing between. CR LF in the input
    // becomes a single LF, as XML line-end handling requires, inside a section too.
    EXPECT_EQ(doc.root().childText("ROWDATA").toString(), QStringLiteral("1\t2\n3\t4\ntail"));
    EXPECT_EQ(doc.root().childText("one").toString(), QStringLiteral("<b>&x"));
}

TEST(XmlDoc, WritesDeclarationIndentationAndReadsItBack)
{
    XmlDoc doc;
    XmlElement root = doc.resetRoot("QuendalData");
    // The document never declares the xsi prefix, so the read at the end of the test works only
    // while the parser does not insist on declared prefixes.
    root.setAttr("xsi:noNamespaceSchemaLocation", "Quendal8.xsd");
    root.appendTextChild("version", "1");
    XmlElement header = root.appendChild("header");
    header.appendTextChild("comments", QStringLiteral("a < b & \u00E9"));
    header.appendChild("empty");

    const QByteArray bytes = doc.toBytes();
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                     "<QuendalData xsi:noNamespaceSchemaLocation=\"Quendal8.xsd\">\r\n"
                     "\t<version>1</version>\r\n"
                     "\t<header>\r\n"
                     "\t\t<comments>a &lt; b &amp; \xC3\xA9</comments>\r\n"
                     "\t\t<empty />\r\n"
                     "\t</header>\r\n"
                     "</QuendalData>\r\n");

    XmlWriteOptions options;
    options.encodingLabel.clear();
    options.indentText = "  ";
    options.lineEnd = "\n";
    EXPECT_TRUE(doc.toBytes(options).startsWith("<?xml version=\"1.0\"?>\n<QuendalData"));
    EXPECT_TRUE(doc.toBytes(options).contains("\n  <version>1</version>\n"));
    options.declaration = false;
    // Without indentation no line end is written at all, not even after the root, though lineEnd
    // is still set.
    options.indent = false;
    EXPECT_TRUE(doc.toBytes(options).startsWith("<QuendalData xsi"));
    EXPECT_FALSE(doc.toBytes(options).contains('\n'));

    const XmlDoc back = XmlDoc::fromBytes(bytes);
    EXPECT_EQ(back.root().child("header").childText("comments").toString(), QStringLiteral("a < b & \u00E9"));
}

TEST(XmlDoc, CDataHoldingTheEndMarkerRoundTrips)
{
    // The first row has the marker that closes a CDATA section in the middle of its text, the
    // second has it right after two more brackets. The writer has to break each one between two
    // sections, and the reader has to join the parts again.
    const QString rows = QStringLiteral("1\tx]]>y\r\n2\t]]]]>\r\n");
    XmlDoc doc;
    doc.resetRoot("point").appendChild("rowData").setCData(rows);
    const QByteArray bytes = doc.toBytes();
    EXPECT_TRUE(bytes.contains("<![CDATA["));
    EXPECT_FALSE(bytes.contains("x]]>y"));  // the marker never appears whole inside one section
    // Line ends inside a CDATA section are read back as LF, as any XML reader does.
    QString expected = rows;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(XmlDoc::fromBytes(bytes).root().childText("rowData").toString(), expected);
}

TEST(XmlDoc, SetAttrReplacesAMatchIgnoringCaseAndKeepsOrder)
{
    XmlDoc doc;
    XmlElement pen = doc.resetRoot("PEN");
    pen.setAttrInt("Width", 2);
    pen.setAttrInt("STYLE", 0);
    pen.setAttrFloat("WavAmp", 0.5, 6);
    pen.setAttrBool("Bold", true);
    // width matches the Width set first, so the value becomes 3 in the old place and under the old
    // spelling; appending would put a second attribute at the end.
    pen.setAttrInt("width", 3);
    pen.setText("caption");
    pen.setText(QStringLiteral("second"));
    XmlWriteOptions options;
    options.declaration = false;
    EXPECT_EQ(doc.toBytes(options), "<PEN Width=\"3\" STYLE=\"0\" WavAmp=\".5\" Bold=\"true\">second</PEN>\r\n");
}

struct FloatCase {
    double value;
    int digits;
    const char *text;
};

TEST(XmlDoc, FloatTextFollowsTheFileNumberForm)
{
    // The table pins where the fixed form ends. At 6 digits 12345678 rounds to 123457 and is
    // filled with zeros to 12345700, while 1e8, one digit longer, takes the exponent form;
    // 99999999 rounds up to 1e8 and lands there too. On the small side .01 stays fixed and 0.001
    // becomes 1E-3. A large number's mantissa keeps its trailing zeros (2.5000000E12), a small
    // one's does not (1.5E-3). Negative zero loses its sign.
    const FloatCase cases[] = {
        {0.5, 8, ".5"},
        {-0.25, 8, "-.25"},
        {1234.56789, 8, "1234.5679"},
        {0, 8, "0"},
        {-0.0, 8, "0"},
        {4500000.12, 8, "4500000.1"},
        {0.001, 8, "1E-3"},
        {0.0015, 8, "1.5E-3"},
        {2.5e12, 8, "2.5000000E12"},
        {9999999999.0, 8, "1.0000000E10"},  // rounding carries over into the exponent form
        {0.01, 8, ".01"},
        {1234.5678, 6, "1234.57"},
        {0.005, 6, "5E-3"},
        {12345678, 6, "12345700"},
        {1e8, 6, "1.00000E8"},
        {99999999, 6, "1.00000E8"},
        {20, 15, "20"},
        {0.1, 15, ".1"},
        {1.0 / 3, 15, ".333333333333333"},
        {-1e-300, 15, "-1E-300"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(XmlFloatText(c.value, c.digits), c.text) << c.value << " @" << c.digits;
        // What is written reads back to the same value at that precision.
        const auto back = XmlParseFloat(XmlFloatText(c.value, c.digits));
        ASSERT_TRUE(back.has_value()) << c.text;
        // Texts are compared, not doubles, because writing may round: 1234.56789 at 8 digits comes
        // back as 1234.5679.
        EXPECT_EQ(XmlFloatText(*back, c.digits), c.text);
    }
    EXPECT_EQ(XmlFloatText(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_FALSE(XmlParseFloat("NAN").has_value());
    EXPECT_EQ(XmlFloatText(0.1 + 0.2, 17), ".30000000000000004");
}

TEST(XmlDoc, UnescapesReferencesAndEntities)
{
    EXPECT_EQ(XmlUnescape(QStringLiteral("a &amp; b &lt;c&gt; &quot;&apos; &#233;&#xE9;&#X1F600;")),
              QStringLiteral("a & b <c> \"' \u00E9\u00E9") + QString::fromUtf8("\xF0\x9F\x98\x80"));
    // Unknown entities, bad references and a lone '&' stay as they are.
    EXPECT_EQ(XmlUnescape(QStringLiteral("&nbsp; &#xZZ; &#0; &#55296; R&D &")),
              QStringLiteral("&nbsp; &#xZZ; &#0; &#55296; R&D &"));
}

TEST(XmlDoc, ParseErrorsNameTheSourceLineAndColumn)
{
    const struct {
        const char *text;
        const char *where;
    } cases[] = {
        {"<a>\n  <b x='1'>\n</a>", "line 3, column"},   {"<a>\n<b x='1 />\n</a>", "line 2"}, {"", "no root element"},
        {"<!-- only a comment -->", "no root element"}, {"<a>&bogus;</a", "line 1"},
    };
    for (const auto &c : cases) {
        try {
            XmlDoc::fromBytes(QByteArray(c.text), QStringLiteral("sample.LDFX8"));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("sample.LDFX8"))) << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.where))) << e.what();
        }
    }
}

TEST(XmlDoc, FilesSaveAtomicallyAndLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("batch.btc8"));
    XmlDoc doc;
    doc.resetRoot("BATCH8").appendChild("BATCH").appendTextChild("SCALE", XmlFloatText(240, 6));
    doc.saveFile(path);
    XmlDoc back = XmlDoc::fromFile(path);
    EXPECT_EQ(back.root().child("batch").childText("scale").toDouble(0), 240.0);

    // A damaged file: the error names the file; an earlier document is not kept half-read.
    SaveFileAtomic(path, "<?xml version=\"1.0\"?>\r\n<BATCH8>\r\n<BATCH>\r\n</BATCH8>");
    try {
        back.loadFile(path);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 4"))) << e.what();
    }
    // back held the good document before the failed load. It now has no root, so a caller that
    // catches the error does not go on with the old content.
    EXPECT_FALSE(back.root());
    EXPECT_THROW(XmlDoc::fromFile(dir.filePath(QStringLiteral("missing.btc8"))), Exception);
}

TEST(XmlDoc, ReadsUtf16AndByteOrderMarkedDocuments)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"\u00E9\u20AC\"/>");
    // FF FE marks little-endian order, so the loop appends the low byte first: U+20AC becomes AC
    // 20. Most characters here have a zero high byte, so the parser has to go by the array's size
    // and not stop at a zero.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(XmlDoc::fromBytes(utf16).root().attr("A").toString(), QStringLiteral("\u00E9\u20AC"));
    EXPECT_EQ(XmlDoc::fromBytes("\xEF\xBB\xBF<r>x</r>").root().text().toString(), QStringLiteral("x"));
}

// Only the document's own byte-order mark goes: a U+FEFF leading a value is
// part of it.
TEST(XmlDoc, AValueLedByAZeroWidthNoBreakSpaceKeepsIt)
{
    // The first three bytes are the document's mark and are dropped; the same three stay as one
    // U+FEFF in the attribute and as two in the section.
    const XmlDoc doc =
        XmlDoc::fromBytes("\xEF\xBB\xBF<r a=\"\xEF\xBB\xBFx\"><![CDATA[\xEF\xBB\xBF\xEF\xBB\xBFy]]></r>");
    EXPECT_EQ(doc.root().attr("a").toString(), QStringLiteral("\uFEFFx"));
    EXPECT_EQ(doc.root().text().toString(), QStringLiteral("\uFEFF\uFEFFy"));
}

TEST(XmlDoc, ReadsDocumentsDeclaredInAWindowsCodePage)
{
    const struct {
        const char *bytes;
        const char *utf8;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x80\">Caf\xE9</r>", "Caf\xC3\xA9"},
        {"<?xml version='1.0' encoding = 'ISO-8859-1' ?><r a=\"\xA4\">Caf\xE9</r>", "Caf\xC3\xA9"},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r a=\"x\">\x82\xA0</r>", "\xE3\x81\x82"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"x\">Caf\xC3\xA9</r>", "Caf\xC3\xA9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XmlDoc::fromBytes(QByteArray(c.bytes)).root().text().toString(), QString::fromUtf8(c.utf8))
            << c.bytes;
    // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so this
    // tells the two code pages apart, which E9 cannot.
    EXPECT_EQ(XmlDoc::fromBytes(QByteArray(cases[0].bytes)).root().attr("a").toString(), QStringLiteral("\u20AC"));
}

TEST(XmlDoc, BinaryFormRoundTripsAndRefusesDamage)
{
    XmlDoc doc;
    XmlElement patterns = doc.resetRoot("PATTERNS");
    patterns.setAttr("VERSION", "1.0");
    for (int i = 0; i < 50; ++i)
        patterns.appendChild("PATTERN").setAttrInt("NUMBER", i);
    const QByteArray binary = doc.toBinary();
    EXPECT_TRUE(binary.startsWith("QXML"));

    XmlDoc back;
    back.loadBinary(binary);
    EXPECT_EQ(back.root().children("pattern").count(), 50);
    EXPECT_EQ(back.toBytes(), doc.toBytes());

    QByteArray damaged = binary;
    // XOR with a non-zero mask changes the byte whatever it was, so the copy is sure to differ.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    QByteArray lying = binary;
    lying[11] = char(0x7F);  // claims a text of nearly 2 GiB
    QByteArray future = binary;
    // This is the byte right after the four-letter QXML mark; 2 there must be refused although the
    // rest is intact.
    future[4] = 2;
    for (const QByteArray &bad : {damaged, lying, future, binary.left(20), QByteArray("<PATTERNS/>")})
        EXPECT_THROW(back.loadBinary(bad, QStringLiteral("log.QDT8")), Exception);
}

}  // namespace
