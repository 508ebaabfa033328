// Legacy binary designs built byte by byte: the four versions, every kind of
// record the import knows (real48 grids, a note with its text, a picture),
// the version fill-ins, and truncated and corrupt files, which are refused
// without touching the design.

#include "ColumnTestSupport.h"

#include "design/ImportLDF.h"
#include "platform/Encoding.h"
#include "resources/DrawingTools.h"

#include <QBuffer>

#include <cmath>
#include <cstring>

namespace {

// --- building legacy files ---------------------------------------------------
// A fixed-size block of little-endian fields.
class Block {
public:
    // The block starts as zero bytes, so a field that a test does not put reads as 0, false or an
    // empty text. Several expectations below rest on that.
    explicit Block(int size) : bytes(size, '\0') {}

    // Copies the value's own bytes, which gives the little-endian layout on a little-endian host.
    // memcpy allows the unaligned offsets the format has, such as a double at 7 or a float at 305.
    // There is no bounds check here: off + sizeof(T) must stay within the block.
    template <class T>
    Block &Put(int off, T value)
    {
        std::memcpy(bytes.data() + off, &value, sizeof(T));
        return *this;
    }
    Block &Byte(int off, int value) { return Put<uint8_t>(off, uint8_t(value)); }
    Block &Int16(int off, int value) { return Put<int16_t>(off, int16_t(value)); }
    Block &Int32(int off, int value) { return Put<int32_t>(off, value); }
    Block &Single(int off, float value) { return Put<float>(off, value); }
    Block &Double(int off, double value) { return Put<double>(off, value); }
    // Writes the bytes without a length in front; the caller keeps off + raw.size() within the
    // block.
    Block &Raw(int off, const QByteArray &raw)
    {
        std::memcpy(bytes.data() + off, raw.constData(), size_t(raw.size()));
        return *this;
    }
    // A length byte and the Windows-1252 characters.
    Block &Short(int off, const QString &text)
    {
        const QByteArray chars = EncodeWindows1252(text);
        Byte(off, int(chars.size()));
        return Raw(off + 1, chars);
    }

    QByteArray bytes;
};

// A 6-byte real of a value that it holds exactly (the test's own encoding).
QByteArray Real48(double value)
{
    QByteArray bytes(6, '\0');
    // Zero has no leading one bit to normalise. It is written as exponent byte 0, which the
    // decoder takes for zero.
    if (value == 0)
        return bytes;
    int e = 0;
    const double f = std::frexp(std::fabs(value), &e);  // value = f x 2^e, f in [0.5, 1)
    // The leading one bit is implied, so only the 39 bits after it are kept. For 2.5, frexp gives
    // f = 0.625 and e = 2; 2f - 1 = 0.25 makes the mantissa 2^37, and the exponent byte is 2 - 1 +
    // 129 = 0x82.
    const uint64_t mantissa = uint64_t(std::ldexp(2 * f - 1, 39));
    bytes[0] = char(e - 1 + 129);
    // The mantissa goes low byte first. As it is below 2^39, its top byte leaves bit 7 free for
    // the sign: 2.5 ends in 0x20 and -2.5 in 0xA0.
    for (int i = 1; i <= 5; ++i)
        bytes[i] = char((mantissa >> (8 * (i - 1))) & 0xFF);
    if (value < 0)
        bytes[5] = char(bytes[5] | 0x80);
    return bytes;
}

// One entity record: its colours, rectangle (inches), name, section and kind.
Block Entity(DesignType kind, TLocId section = liBody, const QString &name = QString(),
             std::array<double, 4> rect = {1.0, 0.0, 2.5, 10.0})
{
    // Every record is 376 bytes, whatever its kind. The fields up to the kind byte at 116 are
    // common to all; what lies after it depends on the kind, and the tests put it themselves.
    Block r(376);
    r.Int32(0, clBlack).Int32(4, clWhite);
    // Left, top, right and bottom, as doubles at 16, 24, 32 and 40. The default rectangle is
    // imported as 1000, 0, 2500, 10000 in thousandths of an inch.
    for (int i = 0; i < 4; ++i)
        r.Double(16 + 8 * i, rect[size_t(i)]);
    // The name has a length byte at 48 and room for 64 characters, which ends just before the
    // section byte at 113.
    r.Short(48, name);
    r.Byte(113, section);
    r.Byte(116, kind);
    return r;
}

// Collects the parts of a legacy file and joins them in Bytes(). The fields are open, so a test
// can change a version, a measure or a record before the bytes are made.
struct LdfFile {
    QString version = QStringLiteral("LDF2005");
    double pageHeight = 11, pageWidth = 8.5, header1 = 2, header2 = 1.5, footer1 = 1;
    int orientation = 0;
    // Goes into the file for LDF2005 only; the other versions have their first record straight
    // after the header.
    Block settings{256};
    std::vector<QByteArray> records;  // each with its trailing data
    int announced = -1;               // the record count the header gives; -1: the true one

    // The values differ from the ones an older file is given, so a block that is not read shows:
    // the snap grid is 125 here against 250, and the bytes at 4 and 6 are off where the fill-ins
    // are on.
    LdfFile() { settings.Int32(0, 125).Byte(4, 0).Byte(5, 1).Byte(6, 0).Double(7, 0.75).Byte(15, 1).Double(16, 3.25); }
    LdfFile &Add(const Block &record, const QByteArray &trailing = {})
    {
        // The trailing bytes follow the record with no padding or length of their own. A note's
        // length has to be put at 168 of its record, while a bitmap brings its size in its own
        // header.
        records.push_back(record.bytes + trailing);
        return *this;
    }
    // Header, settings if the version has them, then the records in the order they were added.
    QByteArray Bytes() const
    {
        // The 53 bytes are the version text in 0 to 7 (a length byte and seven characters), the
        // count at 8, five doubles from 12 to 51 and the orientation byte at 52.
        Block header(53);
        header.Short(0, version);
        // A negative value means the true count, so a file that announces -1 cannot be made here;
        // the test for it overwrites the bytes at 8.
        header.Int32(8, announced >= 0 ? announced : int(records.size()));
        header.Double(12, pageHeight).Double(20, pageWidth).Double(28, header1).Double(36, header2).Double(44, footer1);
        header.Byte(52, orientation);
        QByteArray bytes = header.bytes;
        if (version == QStringLiteral("LDF2005"))
            bytes += settings.bytes;
        for (const QByteArray &record : records)
            bytes += record;
        return bytes;
    }
};

// The picture as a complete BMP file, with its file header, since that is the form in which it
// follows a picture record.
QByteArray BitmapFile(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class ImportLDFTest : public ColumnTest {
protected:
    void SetUp() override
    {
        ColumnTest::SetUp();
        controller = MakeController();
    }
    void TearDown() override
    {
        // The controller goes before the base class takes down what it set up, the reverse of the
        // order in SetUp.
        controller.reset();
        ColumnTest::TearDown();
    }

    // Imports the bytes as a file into the controller.
    bool Import(const QByteArray &bytes)
    {
        // The outcome has three forms: true for an import, false for a version that is not
        // supported, and an Exception for a broken file. The file name matters, because the
        // expected messages contain it.
        return ImportLDFFile(WriteFile(QStringLiteral("legacy.ldf"), bytes), *controller);
    }

    // The imported item of a class (the first), or nullptr.
    template <class T>
    T *First() const
    {
        // dynamic_cast also accepts classes derived from T, so where two kinds could match, a test
        // checks ldID as well. Most callers dereference the result at once and rely on an item of
        // that class being there.
        for (TldBase *item : *controller->OList)
            if (auto *typed = dynamic_cast<T *>(item))
                return typed;
        return nullptr;
    }

    // The message of the refusal of a file, empty when it is not refused.
    QString Refusal(const QByteArray &bytes)
    {
        // An import that returns false gives an empty text too, so this tells apart only files
        // that raise from files that do not.
        try {
            Import(bytes);
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    }

    std::unique_ptr<TldController> controller;
};

TEST(Real48, DecodesExponentMantissaAndSign)
{
    // The value is 2^(first byte - 129) times one plus the mantissa. For {0x84, ..., 0x20} that is
    // 2^3 x (1 + 0x20/0x80) = 8 x 1.25 = 10; for {0x87, ..., 0x48} it is 64 x 1.5625 = 100.
    const struct {
        std::array<unsigned char, 6> bytes;
        double value;
    } cases[] = {
        {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},  // exponent 0 is zero whatever follows
        {{0x81, 0, 0, 0, 0, 0}, 1.0},
        {{0x82, 0, 0, 0, 0, 0xA0}, -2.5},
        {{0x84, 0, 0, 0, 0, 0x20}, 10.0},
        {{0x80, 0, 0, 0, 0, 0}, 0.5},
        {{0x87, 0, 0, 0, 0, 0x48}, 100.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Real48ToDouble(c.bytes.data()), c.value) << c.value;
    // 0.1 has no exact form in 39 mantissa bits. Cutting it off loses less than 2^-43, about
    // 1.1e-13, which is well inside the tolerance.
    const QByteArray tenth = Real48(0.1);
    EXPECT_NEAR(Real48ToDouble(reinterpret_cast<const unsigned char *>(tenth.constData())), 0.1, 1e-11);
}

TEST_F(ImportLDFTest, EachVersionReadsItsHeaderAndFindsItsFirstRecord)
{
    // Page values that differ from the file's 8500, 11000 and landscape, so an import that wrote
    // into the settings would be noticed.
    struct {
        int PageWidth = 1234;
        int PageHeight = 5678;
        TPrinterOrientation PageOrientation = poPortrait;
    } const settings;
    DNA().PageWidth = settings.PageWidth;
    DNA().PageHeight = settings.PageHeight;
    DNA().PageOrientation = settings.PageOrientation;
    // What an older file does not hold is a new design's, as the importing controller's settings give it.
    TDesignSettings withTitlePage;
    withTitlePage.PlotReport = true;
    controller->SetSettings(withTitlePage);
    for (const char *version : {"LDF2001", "LDF2003", "LDF2004", "LDF2005"}) {
        SCOPED_TRACE(version);
        // Each version starts from an empty design; otherwise the count of one item below would
        // fail from the second turn on.
        controller->ClearAll();
        LdfFile file;
        file.version = QString::fromLatin1(version);
        file.orientation = 1;
        file.Add(Entity(ldSymCol, liBody, QStringLiteral("Symbols")));
        const QByteArray bytes = file.Bytes();
        // Checks the builder itself: 53 + 256 + 376 = 685 bytes for LDF2005 and 429 for the
        // others. A wrong size here would make later failures misleading.
        EXPECT_EQ(bytes.size(), 53 + (file.version == "LDF2005" ? 256 : 0) + 376);
        ASSERT_TRUE(Import(bytes));

        const TXLDFHeader &h = *controller->Header;
        EXPECT_EQ(h.ID, QStringLiteral("8.0"));
        // The file holds inches and the header thousandths of an inch, so 11 becomes 11000 and 1.5
        // becomes 1500.
        EXPECT_EQ(h.PageHeight, 11000);
        EXPECT_EQ(h.PageWidth, 8500);
        EXPECT_EQ(h.Header1Height, 2000);
        EXPECT_EQ(h.Header2Height, 1500);
        EXPECT_EQ(h.FooterHeight1, 1000);
        EXPECT_EQ(h.Orientation, poLandscape);
        // The window that imports remembers the page; the import leaves the settings alone.
        EXPECT_EQ(DNA().PageWidth, settings.PageWidth);
        EXPECT_EQ(DNA().PageHeight, settings.PageHeight);
        EXPECT_EQ(DNA().PageOrientation, settings.PageOrientation);
        if (file.version == "LDF2005") {
            // These come from the settings block, with its lengths converted in the same way: 0.75
            // to 750 and 3.25 to 3250.
            EXPECT_EQ(h.SnapGrid, 125u);
            EXPECT_FALSE(h.SnapGridOn);
            EXPECT_TRUE(h.SnapOn);
            EXPECT_FALSE(h.Inchs);
            EXPECT_EQ(h.FooterHeight2, 750);
            EXPECT_TRUE(h.ReportHeader);
            EXPECT_EQ(h.ReportHeight, 3250);
        } else {
            EXPECT_EQ(h.SnapGrid, 250u);
            EXPECT_TRUE(h.SnapGridOn && h.SnapOn && h.Inchs);
            // Follows from PlotReport in the settings given to the controller above, as the file
            // has no value for it.
            EXPECT_TRUE(h.ReportHeader);
        }
        ASSERT_EQ(controller->OList->Count(), 1);
        const TldBase *item = (*controller->OList)[0];
        EXPECT_EQ(item->EntName, QStringLiteral("Symbols"));
        EXPECT_EQ(item->Location, (TRect{1000, 0, 2500, 10000}));
        EXPECT_EQ(item->Surface, controller->Surface(liBody));
    }
}

TEST_F(ImportLDFTest, OtherVersionsAreRefusedAsTooOld)
{
    LdfFile file;
    file.version = QStringLiteral("LDF2002");
    file.Add(Entity(ldSymCol));
    // The answer is queued before the import, which shows a message for an unsupported version and
    // returns false instead of raising.
    ui->reply(mrOk);
    EXPECT_FALSE(Import(file.Bytes()));
    EXPECT_TRUE(ui->asked().last().contains(
        QStringLiteral("legacy.ldf is not a supported Quendal Design file (older than 2001).")))
        << ui->asked().last().toStdString();
    EXPECT_EQ(controller->OList->Count(), 0);
    // 8500 is the width the file gives, so any other value shows that the header was not taken
    // over.
    EXPECT_NE(controller->Header->PageWidth, 8500);
}

TEST_F(ImportLDFTest, ColumnRecordsFillTheirColumns)
{
    LdfFile file;
    // A curve whose left value is the higher: plotted high to low.
    Block curve = Entity(ldCurve, liBody, QStringLiteral("Gamma"));
    // The left value is at 120 and the right one at 124. With 100 and 0 the import has to sort
    // them into MinVal 0 and MaxVal 100 and keep the direction as MinLeft false.
    curve.Int32(0, clRed).Single(120, 100).Single(124, 0).Byte(128, 0).Byte(129, psDash).Int16(130, 2);
    // The value grid. Colours and styles have the major line first, but the widths have the minor
    // one first: 1 at 146 goes to minPen and 3 at 148 to majPen.
    curve.Int16(132, 8)
        .Int16(134, 4)
        .Int32(136, clBlue)
        .Int32(140, clGreen)
        .Byte(144, psDot)
        .Byte(145, psDashDot)
        .Int16(146, 1)
        .Int16(148, 3)
        .Byte(150, 0)
        .Byte(151, 1);  // the value grid
    // The depth grid keeps its two intervals as 6-byte reals, at 184 and 190. Unlike in the value
    // grid, the widths too have the major line first: 2 at 204, then 1 at 206.
    curve.Raw(184, Real48(2.5))
        .Raw(190, Real48(10.0))
        .Int32(196, clTeal)
        .Int32(200, clMaroon)
        .Int16(204, 2)
        .Int16(206, 1)
        .Byte(208, psDash)
        .Byte(209, psSolid)
        .Byte(210, 1);  // the depth grid
    curve.Byte(243, 2).Byte(244, 5).Byte(245, 6).Byte(247, csCirClear).Int32(248, clPurple).Byte(252, 0).Byte(253, 1);
    // The label fields are packed without alignment, so the float at 254 and the colour at 295 sit
    // on odd or half-word offsets. Style byte 1 stands for bold.
    curve.Single(254, 250)
        .Int16(258, 3)
        .Short(260, QStringLiteral("Arial"))
        .Int16(292, 9)
        .Byte(294, 1)
        .Int32(295, clOlive)
        .Int16(299, 90)
        .Byte(301, 1)
        .Int16(302, 2)
        .Byte(304, 0)
        .Single(305, 7.5);  // value labels
    // Neighbouring flags get different values where possible, so that a reader off by one byte
    // would fail: 328 is clear for FillLeft2Right, 329 set for TrueDepth and 330 clear for
    // VertDip.
    curve.Byte(317, 1).Byte(318, 1).Int32(320, clLime).Int32(324, clFuchsia).Byte(328, 0).Byte(329, 1).Byte(330, 0);
    file.Add(curve);

    Block bars = Entity(ldHistogram, liBody, QStringLiteral("Moisture"));
    // The bars have no pen style or width of their own here, so the pen is expected solid with
    // width 0 in the record's first colour; the second colour goes to the brush.
    bars.Int32(0, clGreen).Int32(4, clYellow).Single(120, 5).Single(124, 50).Byte(128, 1).Byte(129, bsCross);
    bars.Byte(241, 1).Byte(242, 1).Byte(243, 1).Int32(244, clNavy).Int32(248, clRed);
    file.Add(bars);

    Block cross = Entity(ldCrossFill);
    // The first curve runs from 0.45 down to -0.15 and the second from 1.95 up to 2.95, so both
    // directions are covered in one record: MinLeft1 is false and MinLeft2 true.
    cross.Short(117, QStringLiteral("Neutron")).Double(144, 0.45).Double(152, -0.15).Byte(160, 1).Byte(161, 0);
    cross.Int32(164, clBlue).Byte(168, psDot).Byte(169, 1).Int32(172, 2).Int32(176, clAqua).Byte(180, bsSolid);
    cross.Short(181, QStringLiteral("Density")).Double(208, 1.95).Double(216, 2.95).Byte(224, 0).Byte(225, 1);
    cross.Int32(228, clGreen).Byte(232, psSolid).Int32(236, 1).Byte(240, 0).Int32(244, clLime).Byte(248, bsClear);
    cross.Int32(252, clRed).Byte(256, bsSolid).Byte(368, 1);
    file.Add(cross);

    Block scale = Entity(ldScaleBar, liBody, QStringLiteral("Depth"), {0.5, 0, 0.9, 10});
    // The axis at 1.25 lies outside the record's rectangle of 0.5 to 0.9, which shows which of the
    // two the position is taken from.
    scale.Byte(117, sbElevation).Single(120, 1.25).Single(124, -5).Single(128, 10).Single(132, -2).Single(136, 4);
    scale.Single(140, 50).Single(144, 10).Short(152, QStringLiteral("Verdana")).Int16(186, 10).Byte(188, 2);
    scale.Int16(190, 1)
        .Byte(195, 1)
        .Int32(196, 3)
        .Double(200, 0.5)
        .Byte(208, llBoth)
        .Byte(209, 2)
        .Byte(210, 1)
        .Byte(211, 0);
    file.Add(scale);

    Block tadpole = Entity(ldTadpole, liBody, QStringLiteral("Dips"));
    // The common colour is yellow and the symbol colour at 268 maroon, so taking the wrong one
    // would show in Foreground.
    tadpole.Int32(0, clYellow)
        .Double(120, 0.15)
        .Byte(128, 1)
        .Byte(240, 2)
        .Byte(241, 1)
        .Double(248, 0.05)
        .Double(256, 0.3)
        .Byte(264, 1)
        .Int32(268, clMaroon);
    file.Add(tadpole);

    Block text = Entity(ldTextCol, liBody, QStringLiteral("Notes"));
    // The style byte at 152 is a set of bits: 3 is 1 for bold plus 2 for italic. The font has no
    // colour field of its own and takes the record's first colour.
    text.Int32(0, clBlue)
        .Short(117, QStringLiteral("Courier New"))
        .Int16(150, 12)
        .Byte(152, 3)
        .Byte(153, 0)
        .Int32(156, 2)
        .Double(160, 0.1);
    file.Add(text);

    Block raster = Entity(ldBMPCol);
    // Only the byte at 118 is clear, and Border is the one flag expected false.
    raster.Byte(117, 1).Byte(118, 0).Byte(119, 1).Byte(120, 1).Byte(121, 1);
    file.Add(raster);

    Block values = Entity(ldHistValues);
    values.Short(117, QStringLiteral("Arial"))
        .Int32(152, 11)
        .Byte(156, 1)
        .Int32(160, clRed)
        .Byte(164, 0)
        .Byte(165, 1)
        .Byte(166, 0)
        .Int32(168, 3);
    file.Add(values);

    ASSERT_TRUE(Import(file.Bytes()));
    // Stops the test here if a record was dropped. The eight records are of eight different kinds,
    // which is what lets First find each item by its class alone.
    ASSERT_EQ(controller->OList->Count(), 8);

    const TldCurve &c = *First<TldCurve>();
    EXPECT_EQ(c.MinVal, 0);
    EXPECT_EQ(c.MaxVal, 100);
    EXPECT_FALSE(c.MinLeft);
    EXPECT_FALSE(c.Linear);
    EXPECT_EQ(c.ldPen, (TldPen{psDash, clRed, 2, 0}));
    EXPECT_EQ(c.HorzGrid.min, 8);
    EXPECT_EQ(c.HorzGrid.maj, 4);
    EXPECT_EQ(c.HorzGrid.majPen, (TldPen{psDot, clBlue, 3, 0}));
    EXPECT_EQ(c.HorzGrid.minPen, (TldPen{psDashDot, clGreen, 1, 0}));
    EXPECT_FALSE(c.HorzGrid.linear);
    EXPECT_TRUE(c.HorzGrid.plotted);
    EXPECT_DOUBLE_EQ(c.VertGrid.min, 2.5);
    EXPECT_DOUBLE_EQ(c.VertGrid.maj, 10.0);
    EXPECT_EQ(c.VertGrid.majPen, (TldPen{psDash, clTeal, 2, 0}));
    EXPECT_EQ(c.VertGrid.minPen, (TldPen{psSolid, clMaroon, 1, 0}));
    EXPECT_TRUE(c.VertGrid.plotted);
    EXPECT_EQ(c.WrapStyle, 2);
    EXPECT_EQ(c.Style, 5);
    EXPECT_EQ(c.Symbol_size, 6);
    EXPECT_EQ(c.Symbol_num, csCirClear);
    EXPECT_EQ(c.Symbol_color, clPurple);
    EXPECT_FALSE(c.Border);
    EXPECT_TRUE(c.Legend.enabled);
    EXPECT_DOUBLE_EQ(c.Legend.depth_interval, 250);
    EXPECT_EQ(c.Legend.labels, 3);
    EXPECT_EQ(c.Legend.font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(c.Legend.font.Size(), 9);
    EXPECT_EQ(c.Legend.font.Style, TFontStyles{fsBold});
    EXPECT_EQ(c.Legend.font.Color, clOlive);
    EXPECT_EQ(c.Legend.angle, 90);
    EXPECT_TRUE(c.Legend.Transparency);
    EXPECT_EQ(c.Legend.decimals, 2);
    EXPECT_FALSE(c.Legend.on_change);
    EXPECT_DOUBLE_EQ(c.Legend.offset, 7.5);
    EXPECT_TRUE(c.Grid_On_Top && c.ValColor);
    EXPECT_EQ(c.MinColor, clLime);
    EXPECT_EQ(c.MaxColor, clFuchsia);
    EXPECT_FALSE(c.FillLeft2Right);
    EXPECT_TRUE(c.TrueDepth);
    EXPECT_FALSE(c.VertDip);

    const TldHistogram &b = *First<TldHistogram>();
    EXPECT_EQ(b.minVal, 5);
    EXPECT_EQ(b.maxVal, 50);
    EXPECT_EQ(b.ldBrush, (TldBrush{bsCross, clYellow}));
    EXPECT_EQ(b.ldPen, (TldPen{psSolid, clGreen, 0, 0}));
    EXPECT_TRUE(b.Border && b.Grid_On_Top && b.ValueColor);
    EXPECT_EQ(b.minColor, clNavy);
    EXPECT_EQ(b.maxColor, clRed);

    const TldCrossFill &x = *First<TldCrossFill>();
    EXPECT_EQ(x.EntName_1, QStringLiteral("Neutron"));
    EXPECT_DOUBLE_EQ(x.MinVal1, -0.15);
    EXPECT_DOUBLE_EQ(x.MaxVal1, 0.45);
    EXPECT_FALSE(x.MinLeft1);
    EXPECT_TRUE(x.FillLeft2Right_1);
    EXPECT_TRUE(x.Linear_1);
    EXPECT_EQ(x.ldPen_1, (TldPen{psDot, clBlue, 2, 0}));
    EXPECT_TRUE(x.PlotLine_1);
    EXPECT_EQ(x.ldBrush_1, (TldBrush{bsSolid, clAqua}));
    EXPECT_EQ(x.EntName_2, QStringLiteral("Density"));
    EXPECT_DOUBLE_EQ(x.MinVal2, 1.95);
    EXPECT_TRUE(x.MinLeft2);
    EXPECT_FALSE(x.Linear_2);
    EXPECT_FALSE(x.PlotLine_2);
    EXPECT_EQ(x.ldBrush_2, (TldBrush{bsClear, clLime}));
    EXPECT_EQ(x.MidBrush, (TldBrush{bsSolid, clRed}));
    EXPECT_TRUE(x.Grid_On_Top);

    const TldScalebar &s = *First<TldScalebar>();
    EXPECT_EQ(s.Xpos, 120);  // 1.25 inches at 96 pixels per inch: the axis of the record, not its rectangle
    EXPECT_EQ(s.ScaleStyle, sbElevation);
    EXPECT_EQ(s.MajTickLeft, -5);
    EXPECT_EQ(s.MinTickRight, 4);
    EXPECT_EQ(s.MajTickInc, 50);
    EXPECT_EQ(s.Font.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(s.Font.Style, TFontStyles{fsItalic});
    EXPECT_EQ(s.Decimals, 1);
    EXPECT_TRUE(s.Convert);
    EXPECT_EQ(s.ConvertIndex, 3);
    EXPECT_DOUBLE_EQ(s.CustomValue, 0.5);
    EXPECT_EQ(s.LblLocation, llBoth);
    EXPECT_EQ(s.LblAngle, 90);
    EXPECT_TRUE(s.LblAdjust);
    EXPECT_FALSE(s.VertDip);
    EXPECT_EQ(s.EntName, QStringLiteral("Depth"));

    const TldTadpole &t = *First<TldTadpole>();
    EXPECT_DOUBLE_EQ(t.Size, 0.15);
    EXPECT_EQ(t.Style, 2);
    EXPECT_TRUE(t.Scale && t.ValueColor);
    EXPECT_DOUBLE_EQ(t.MaxSize, 0.3);
    EXPECT_EQ(t.Foreground, clMaroon);  // its own symbol colour, not the record's common one

    const TldTextColumn &tc = *First<TldTextColumn>();
    EXPECT_EQ(tc.Font.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(tc.Font.Size(), 12);
    EXPECT_EQ(tc.Font.Style, (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(tc.Font.Color, clBlue);
    EXPECT_FALSE(tc.Border);
    EXPECT_EQ(tc.Alignment, 2u);
    EXPECT_DOUBLE_EQ(tc.Margin, 0.1);

    const TldRasterColumn &r = *First<TldRasterColumn>();
    EXPECT_TRUE(r.Stretch && r.Frame && r.Imbed && r.ClipWidth);
    EXPECT_FALSE(r.Border);

    const TldHistText &v = *First<TldHistText>();
    EXPECT_EQ(v.Font.Size(), 11);
    EXPECT_EQ(v.Font.Color, clRed);
    EXPECT_EQ(v.Align, unsigned(TA_RIGHT));
    EXPECT_FALSE(v.OpaqueBG);
    EXPECT_EQ(v.Decimals, 3);
}

TEST_F(ImportLDFTest, OlderVersionsFillInWhatTheirRecordsLack)
{
    // The same bytes are used for all four versions, including fields that the older ones do not
    // have. An older version therefore has to ignore what stands there and fill in its own value,
    // not merely read a zero.
    auto lithology = [] {
        Block r = Entity(ldLith);
        r.Byte(117, 1).Byte(118, 1).Short(119, QStringLiteral("Gamma")).Double(184, 10).Double(192, 90).Byte(200, 1);
        return r;
    };
    // In the flags at 176 the bits 1, 2 and 8 go with IntTop, IntBase and PlotParens, which are
    // expected on from 2003. Bit 4 is left clear, and IntThousands is false throughout.
    auto description = [] {
        Block r = Entity(ldLithDesc);
        r.Short(117, QStringLiteral("Arial"))
            .Byte(159, 0)
            .Byte(160, 2)
            .Double(168, 0.2)
            .Byte(176, 1 | 2 | 8)
            .Int32(180, 4)
            .Short(184, QStringLiteral(";"))
            .Byte(192, '[')
            .Byte(193, ']');
        return r;
    };
    // Byte returns a reference to the temporary record, but the lambda's deduced return type is a
    // plain Block, so the caller gets a copy and no dangling reference.
    auto raster = [] { return Entity(ldBMPCol).Byte(120, 1).Byte(121, 1); };
    // Holds both forms of the label's place: the bytes at 208 and 209 say right and 0 degrees,
    // while the signs of the older fields lead to left and -90. The two readings cannot be
    // confused.
    auto scale = [] {
        return Entity(ldScaleBar, liBody, QStringLiteral("Bar"))
            .Byte(208, llRight)
            .Byte(209, 1)
            .Single(148, -1)
            .Int16(192, 1)
            .Byte(211, 0);
    };
    auto symbol = [] { return Entity(ldHdrSym, liHeader1, QStringLiteral("Logo")).Int32(4, clRed).Byte(124, 1); };
    auto curve = [] {
        return Entity(ldCurve).Single(120, 0).Single(124, 10).Byte(317, 1).Byte(318, 1).Byte(329, 1).Byte(330, 0);
    };

    for (const char *version : {"LDF2001", "LDF2003", "LDF2004", "LDF2005"}) {
        SCOPED_TRACE(version);
        // The digits after "LDF" as a number, so that each expectation can state the first year
        // that has the field.
        const int year = QString::fromLatin1(version).mid(3).toInt();
        controller->ClearAll();
        LdfFile file;
        file.version = QString::fromLatin1(version);
        file.Add(lithology()).Add(description()).Add(raster()).Add(scale()).Add(symbol()).Add(curve());
        ASSERT_TRUE(Import(file.Bytes()));

        const TldLithology &l = *First<TldLithology>();
        EXPECT_EQ(l.Profile, year >= 2004);
        // 90 is the value at 192 of the record; 100 is the fill-in for files before 2004, which do
        // not read it.
        EXPECT_EQ(l.ProfileRightVal, year >= 2004 ? 90 : 100);
        EXPECT_EQ(l.ProfileLeft2Right, year >= 2004);

        const TldDescription &d = *First<TldDescription>();
        EXPECT_EQ(d.IntSeparator, year >= 2005 ? QStringLiteral(";") : QStringLiteral(","));
        EXPECT_EQ(d.IntPrefix, year >= 2005 ? QStringLiteral("[") : QStringLiteral("("));
        EXPECT_EQ(d.MoveUp, year < 2003);
        EXPECT_EQ(d.IntDecimals, year >= 2003 ? 4 : 2);
        // The three flags are compared as one: all must be on from 2003, and for 2001 at least one
        // must be off.
        EXPECT_EQ(d.IntTop && d.IntBase && d.PlotParens, year >= 2003);
        EXPECT_EQ(d.Alignment, year >= 2003 ? 2u : 0u);
        EXPECT_FALSE(d.IntThousands);
        EXPECT_EQ(d.Font.Color, clBlack);

        const TldRasterColumn &r = *First<TldRasterColumn>();
        EXPECT_EQ(r.Imbed, year >= 2005);
        EXPECT_EQ(r.ClipWidth, year >= 2005);

        const TldScalebar &s = *First<TldScalebar>();
        // Older records give the side by the sign of a tick end and the angle by the sign of a label offset.
        EXPECT_EQ(s.LblLocation, year >= 2003 ? llRight : llLeft);
        EXPECT_EQ(s.LblAngle, year >= 2003 ? 0 : -90);
        EXPECT_EQ(s.VertDip, year < 2003);
        EXPECT_EQ(s.EntName, year >= 2003 ? QStringLiteral("Bar") : QString());

        const TldSymbol &h = *First<TldSymbol>();
        EXPECT_EQ(h.SymBmp, year >= 2005);
        // The record says red for every version, so white before 2005 is a fill-in and not a value
        // read.
        EXPECT_EQ(h.Background, year >= 2005 ? clRed : clWhite);

        const TldCurve &c = *First<TldCurve>();
        EXPECT_EQ(c.TrueDepth, year >= 2005);
        EXPECT_EQ(c.VertDip, year < 2005);
        EXPECT_EQ(c.Grid_On_Top, year >= 2003);
        // The record leaves this colour at zero, which is what the versions from 2003 on read;
        // 0x800000 is the fill-in for 2001.
        EXPECT_EQ(c.MinColor, year >= 2003 ? 0 : 0x800000);
        EXPECT_EQ(c.FillLeft2Right, year < 2003);  // R > L gives true for the oldest; byte 328 is 0
    }
}

TEST_F(ImportLDFTest, HeaderRecordsNotesAndPictures)
{
    LdfFile file;
    Block text = Entity(ldStatText, liHeader1, QString(), {1.0, 0.5, 2.25, 3.0});
    // At 90 degrees the anchor is the top-left corner of the rectangle in pixels: 1.0 x 96 = 96
    // and 0.5 x 96 = 48. With TextAlign 2 the text's right end hangs there.
    text.Int32(0, clRed)
        .Short(128, QStringLiteral("Arial"))
        .Int16(162, 14)
        .Byte(166, 1)
        .Int16(164, 90)
        .Short(167, QStringLiteral("Caf\u00e9"));
    file.Add(text);

    Block edit = Entity(ldEdText, liHeader2, QStringLiteral("Borehole"), {2.0, 1.0, 3.0, 1.5});
    // The negative angle has to survive as a signed 16-bit value. It moves the anchor to the
    // top-right corner: 3.0 x 96 = 288 and 1.0 x 96 = 96.
    edit.Short(167, QStringLiteral("BH-1")).Short(288, QStringLiteral("Location")).Int16(164, -90);
    file.Add(edit);

    Block line = Entity(ldHeadLine, liFooter1, QString(), {0.5, 0.25, 1.5, 0.75});
    // The ends of the line are given apart from the rectangle and run from (0.5, 0.75) to (1.5,
    // 0.25). The rectangle has its top above its bottom and so cannot tell that the line rises.
    line.Single(120, 0.5).Single(124, 0.75).Single(128, 1.5).Single(132, 0.25).Int16(136, 2).Byte(138, psDash);
    file.Add(line);

    Block rect = Entity(ldHeadRect, liHeader1, QString(), {1.0, 0.5, 2.25, 3.0});
    // The byte at 8 belongs to the common part of the record; set, it turns on FillBG.
    rect.Int16(118, 3).Byte(120, psDot).Byte(8, 1);
    file.Add(rect);

    // The euro sign is one byte in Windows-1252 and three in UTF-8, so the text is 7 + 1 + 4 = 12
    // bytes only in the right encoding.
    const QByteArray noteText = EncodeWindows1252(QStringLiteral("Twelve \u20ac1234"));
    ASSERT_EQ(noteText.size(), 12);
    Block note = Entity(ldStaticNote, liFooter2, QString(), {0, 0, 3, 1});
    // The options at 163 are bits: 0b10110 sets three of them, and three options are expected. The
    // margins from 176 on are inches and become 50, 20, 100 and 125 thousandths. The length at 168
    // has to equal the bytes that follow the record.
    note.Int16(118, 1)
        .Short(120, QStringLiteral("Tahoma"))
        .Int32(156, clNavy)
        .Int16(160, 10)
        .Byte(162, 4)
        .Byte(163, 0b10110)
        .Double(176, 0.05)
        .Double(184, 0.02)
        .Double(192, 0.1)
        .Double(200, 0.125)
        .Int32(168, int(noteText.size()));
    file.Add(note, noteText);

    Block picture = Entity(ldHeadPict, liHeaderR, QString(), {0, 0, 2, 1});
    picture.Byte(132, 0);
    // No length goes into the record: the import learns from the bitmap where the next record
    // begins. The legend and pattern after it come out right only if that length is right.
    file.Add(picture, BitmapFile(6, 3, QColor(10, 200, 30)));

    Block legend = Entity(ldHLegend, liHeader1, QStringLiteral("Gamma"), {0, 0, 2, 1});
    // The three fonts are stored by property, not one after another: names at 241, 274 and 307,
    // styles from 340, sizes from 343 and colours from 348. The third font therefore gets Verdana,
    // 8 and blue.
    legend.Short(117, QStringLiteral("Gamma ray"))
        .Short(178, QStringLiteral("API"))
        .Byte(239, 0)
        .Byte(240, 2)
        .Short(241, QStringLiteral("Arial"))
        .Short(274, QStringLiteral("Times New Roman"))
        .Short(307, QStringLiteral("Verdana"))
        .Byte(340, 1)
        .Byte(341, 2)
        .Byte(342, 4)
        .Byte(343, 12)
        .Byte(344, 10)
        .Byte(345, 8)
        .Int32(348, clRed)
        .Int32(352, clGreen)
        .Int32(356, clBlue)
        .Byte(360, 0);
    file.Add(legend);

    Block pattern = Entity(ldHdrPat, liHeader2, QString(), {0, 0, 1, 1});
    pattern.Byte(117, 0).Int32(120, 17).Single(124, 2.5).Int32(128, 3);
    file.Add(pattern);

    ASSERT_TRUE(Import(file.Bytes()));
    ASSERT_EQ(controller->OList->Count(), 8);

    // A text at 90 degrees hangs from its rectangle's top-left corner by its right end.
    const TldStaticText &t = *First<TldStaticText>();
    EXPECT_EQ(t.ldID, ldStatText);
    EXPECT_EQ(t.TextAlign, 2);
    EXPECT_EQ(t.Angle, 90);
    EXPECT_EQ(t.LocPt(), (TPoint{96, 48}));
    EXPECT_EQ(t.Text, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(t.Font.Size(), 14);
    EXPECT_EQ(t.Font.Color, clRed);

    TldEditText *e = nullptr;
    // Picks the item by its kind as well as its class, so another text item in the design cannot
    // stand in for it.
    for (TldBase *item : *controller->OList)
        if (item->ldID == ldEdText)
            e = dynamic_cast<TldEditText *>(item);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Group, QStringLiteral("Location"));
    EXPECT_EQ(e->LocPt(), (TPoint{288, 96}));  // -90 degrees: the top-right corner
    EXPECT_EQ(e->LocID, liHeader2);

    const TldLine &l = *First<TldLine>();
    // Top is greater than bottom on purpose: sorting the two would turn the rising line into a
    // falling one.
    EXPECT_EQ(l.Location, (TRect{500, 750, 1500, 250}));  // a rising line keeps its ends
    EXPECT_FALSE(l.TopLeft);
    EXPECT_EQ(l.ldPen, (TldPen{psDash, clBlack, 2, 0}));

    const TldRectangle &r = *First<TldRectangle>();
    EXPECT_EQ(r.Location, (TRect{1000, 500, 2250, 3000}));
    EXPECT_EQ(r.ldPen, (TldPen{psDot, clBlack, 3, 0}));
    EXPECT_TRUE(r.FillBG);

    const TldStaticNote &n = *First<TldStaticNote>();
    EXPECT_EQ(n.Text, QStringLiteral("Twelve \u20ac1234"));
    EXPECT_EQ(n.TextAlign, 1);
    EXPECT_EQ(n.Font.Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(n.Font.Color, clNavy);
    EXPECT_EQ(n.Font.Style, TFontStyles{fsUnderline});
    EXPECT_EQ(n.Options, (TNoteOptionsSet{noAutoWrap, noClip, noOpaque}));
    EXPECT_EQ(n.Margins, (TRect{50, 20, 100, 125}));

    const TldPicture &p = *First<TldPicture>();
    EXPECT_TRUE(p.Stretch);
    // The size is asserted first, as the pixel below can be read only from a picture that was
    // really loaded.
    ASSERT_EQ(p.Picture.size(), QSize(6, 3));
    EXPECT_EQ(QColor(p.Picture.pixel(1, 1)), QColor(10, 200, 30));
    EXPECT_DOUBLE_EQ(p.WHAspectRatio, 2.0);

    const TldLegend &g = *First<TldLegend>();
    EXPECT_EQ(g.Title1, QStringLiteral("Gamma ray"));
    EXPECT_EQ(g.Title2, QStringLiteral("API"));
    EXPECT_FALSE(g.Border);
    EXPECT_EQ(g.Decimals, 2);
    EXPECT_EQ(g.Font2.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(g.Font2.Style, TFontStyles{fsItalic});
    EXPECT_EQ(g.FontMM.Size(), 8);
    EXPECT_EQ(g.FontMM.Color, clBlue);
    EXPECT_FALSE(g.Graphic);

    const TldPattern &pat = *First<TldPattern>();
    EXPECT_FALSE(pat.Frame);
    EXPECT_EQ(pat.PatIndex, 17);
    EXPECT_DOUBLE_EQ(pat.PatDensity, 2.5);
    EXPECT_EQ(pat.PatLineWidth, 3);
}

TEST_F(ImportLDFTest, UnknownKindsAndSectionsMakeNoItemAndTheRestReads)
{
    LdfFile file;
    // Three records that give no item: a kind that is known but not imported, a number that is no
    // known kind, and a section that does not exist.
    file.Add(Entity(ldMultiCurve)).Add(Entity(DesignType(40 + 50))).Add(Entity(ldSymCol, TLocId(9)));
    // A note in an unknown section still carries its text, which is skipped.
    file.Add(Entity(ldNote, TLocId(7)).Int32(168, 4), QByteArray("abcd"));
    // This record shows that the skipping was exact. Had the four bytes of text been left in
    // place, it would be read four bytes too early and its name would not be "Fills".
    file.Add(Entity(ldFillCol, liBody, QStringLiteral("Fills")));
    ASSERT_TRUE(Import(file.Bytes()));
    ASSERT_EQ(controller->OList->Count(), 1);
    EXPECT_EQ((*controller->OList)[0]->EntName, QStringLiteral("Fills"));
}

TEST_F(ImportLDFTest, ImportedItemsPassThroughTheirElements)
{
    LdfFile file;
    file.Add(Entity(ldCurve, liBody, QStringLiteral("Gamma")).Single(120, 0).Single(124, 150));
    file.Add(Entity(ldScaleBar).Single(120, 0.5).Single(140, 100).Single(144, 20));
    const QByteArray noteText("A note");
    file.Add(Entity(ldNote, liHeader1, QStringLiteral("Remarks")).Int32(168, int(noteText.size())), noteText);
    file.Add(Entity(ldAquifer, liBody, QStringLiteral("Water")));  // no legacy reader: not imported
    ASSERT_TRUE(Import(file.Bytes()));
    ASSERT_EQ(controller->OList->Count(), 3);

    // Runs the imported items through the design's own form and back, so a value set by the import
    // in a way that form cannot hold would be lost here.
    controller->ReloadThroughMemory();
    ASSERT_EQ(controller->OList->Count(), 3);
    EXPECT_EQ(First<TldCurve>()->MaxVal, 150);
    // 0.5 inches at 96 pixels per inch.
    EXPECT_EQ(First<TldScalebar>()->Xpos, 48);
    EXPECT_EQ(First<TldEditNote>()->Text, QStringLiteral("A note"));
    EXPECT_EQ(First<TldEditNote>()->EntName, QStringLiteral("Remarks"));
}

TEST_F(ImportLDFTest, TruncatedFilesAreRefusedAndTheDesignStaysAsItWas)
{
    // An item that is there before the import. Together with the two page widths below it shows
    // whether a refused file left anything behind.
    auto &kept = AddItem<TldCurve>(*controller, liBody, {0, 0, 1000, 10000});
    kept.EntName = QStringLiteral("Kept");
    const double pageWidth = controller->Header->PageWidth;
    const int settingsPageWidth = DNA().PageWidth;

    LdfFile file;
    file.Add(Entity(ldSymCol));
    // Large enough to be cut 3000 bytes in: 40 x 40 pixels take 4800 bytes even at three bytes
    // each.
    const QByteArray bitmap = BitmapFile(40, 40, Qt::red);
    file.Add(Entity(ldHeadPict, liHeader1), bitmap);
    const QByteArray noteText("Twelve chars");
    file.Add(Entity(ldStaticNote, liHeader1).Int32(168, int(noteText.size())), noteText);
    const QByteArray whole = file.Bytes();
    // The offset just after the second record: 53 + 256 + 752 = 1061. The cuts below are reckoned
    // from here.
    const qsizetype pictureStart = 53 + 256 + 2 * 376;
    const QString pictureClaims =
        QStringLiteral("the picture after entity 2 of 3 claims %1 bytes, 3000 remain").arg(bitmap.size());

    // One cut for each stage of reading, in file order. The fourth leaves 10 bytes where three
    // records need at least 1128, so the count itself is refused; the last drops one byte of the
    // note's text.
    const struct {
        qsizetype length;
        QString says;
    } cuts[] = {
        {0, QStringLiteral("it holds 0 bytes")},
        {40, QStringLiteral("its header alone takes 53")},
        {53 + 100, QStringLiteral("it ends inside its settings block")},
        {53 + 256 + 10, QStringLiteral("it announces 3 entities")},
        {pictureStart + 3000, pictureClaims},
        {pictureStart + bitmap.size() + 100, QStringLiteral("it ends inside entity 3 of 3")},
        {whole.size() - 1, QStringLiteral("the text of entity 3 of 3 claims 12 bytes, 11 remain")},
    };
    for (const auto &cut : cuts) {
        SCOPED_TRACE(cut.length);
        const QString message = Refusal(whole.left(cut.length));
        EXPECT_TRUE(message.startsWith(QStringLiteral("legacy.ldf is not a valid Quendal Design file: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(cut.says)) << message.toStdString();
        ASSERT_EQ(controller->OList->Count(), 1);
        // Compares addresses: the item has to be the same object, not an equal one that was built
        // again.
        EXPECT_EQ((*controller->OList)[0], &kept);
        EXPECT_EQ(controller->Header->PageWidth, pageWidth);
        EXPECT_EQ(DNA().PageWidth, settingsPageWidth);
    }
    // The uncut file is accepted, so the refusals above come from the cuts alone. Its three items
    // join the one kept, as an import adds to the design and does not clear it.
    EXPECT_TRUE(Refusal(whole).isEmpty());
    EXPECT_EQ(controller->OList->Count(), 4);
}

TEST_F(ImportLDFTest, CorruptFieldsAreRefusedWithWhatIsWrong)
{
    // Each case damages a valid file with one record, either by changing a field or by replacing
    // the record, and names a part of the message that must tell what is wrong.
    const struct {
        const char *name;
        std::function<void(LdfFile &)> spoil;
        const char *says;
    } cases[] = {
        {"a count far beyond the file", [](LdfFile &f) { f.announced = 1000000; }, "announces 1000000 entities"},
        {"a name longer than its field", [](LdfFile &f) { f.records[0][48] = char(200); },
         "the text at offset 48 of entity 1 of 1 is 200 characters long, its field holds 64"},
        {"a font name longer than its field",
         [](LdfFile &f) {
             Block r = Entity(ldTextCol);
             // Only the length byte is spoilt: 40 where the field holds 32. The characters after
             // it are zeros.
             r.Byte(117, 40);
             f.records = {r.bytes};
         },
         "the text at offset 117 of entity 1 of 1 is 40 characters long, its field holds 32"},
        {"a negative note length", [](LdfFile &f) { f.records = {Entity(ldNote, liHeader1).Int32(168, -5).bytes}; },
         "the text of entity 1 of 1 claims -5 bytes"},
        {"a picture that is no bitmap",
         [](LdfFile &f) { f.records = {Entity(ldHeadPict, liHeader1).bytes + QByteArray(60, 'x')}; },
         "the picture after entity 1 of 1 is not a bitmap"},
        {"a bitmap that cannot be read",
         [](LdfFile &f) {
             // The file header in the first 14 bytes stays valid, so the data still passes for a
             // bitmap. Only the size of the information header becomes 0x7FFF, which makes the
             // decoding fail and gives a different message from the case above.
             QByteArray bad = BitmapFile(4, 4, Qt::red);
             bad[14] = char(0xFF);  // the size of its information header
             bad[15] = char(0x7F);
             f.records = {Entity(ldHeadPict, liHeader1).bytes + bad};
         },
         "the picture after entity 1 of 1 cannot be read"},
        {"a page width that is no length", [](LdfFile &f) { f.pageWidth = std::nan(""); },
         "its page width is not a length"},
        {"a negative header height", [](LdfFile &f) { f.header1 = -2; }, "its first header's height is not a length"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LdfFile file;
        file.Add(Entity(ldSymCol));
        c.spoil(file);
        const QString message = Refusal(file.Bytes());
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
        // The first record may be sound, yet nothing of a refused file may reach the design.
        EXPECT_EQ(controller->OList->Count(), 0);
    }

    // A record count below zero.
    LdfFile negative;
    // With no records the file is just the header and settings. The count is then overwritten at
    // offset 8, since Bytes() takes a negative announced for the true count.
    negative.announced = 0;
    QByteArray bytes = negative.Bytes();
    const int32_t minus = -1;
    std::memcpy(bytes.data() + 8, &minus, 4);
    EXPECT_TRUE(Refusal(bytes).contains(QStringLiteral("announces -1 entities")));
}

TEST_F(ImportLDFTest, TextsAreWindows1252)
{
    LdfFile file;
    Block r = Entity(ldSymCol);
    r.Byte(48, 4).Raw(49, QByteArray("\x80\xE9\xFC\x9C", 4));
    file.Add(r);
    ASSERT_TRUE(Import(file.Bytes()));
    EXPECT_EQ((*controller->OList)[0]->EntName, QStringLiteral("\u20ac\u00e9\u00fc\u0153"));
}

TEST_F(ImportLDFTest, AFileThatCannotBeOpenedRaises)
{
    // A file that cannot be opened raises, unlike an unsupported version, which returns false
    // after its message.
    EXPECT_THROW(ImportLDFFile(home.filePath(QStringLiteral("missing.ldf")), *controller), Exception);
}

}  // namespace
