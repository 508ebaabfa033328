// One dialog look: the dialog face at the settings' size, per-class colours,
// scaling for the screen, and exact class matching.

#include "shell/ui/Font_Crud.h"

#include "platform/FontFaces.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Adds nothing to QLabel, yet must not be styled as one. Without Q_OBJECT its meta-object still
// gives the name QLabel, so only a comparison of the C++ type can tell the two apart.
class OwnLabel : public QLabel {
public:
    using QLabel::QLabel;
};

// Builds a form with one control of each kind under test. The controls are children of the form,
// which deletes them, so the raw pointers are only borrowed. Nothing is normalized in SetUp; each
// test does that after its own preparations.
class FontCrudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are shared by the process, so the size is set for each test rather than
        // relied on.
        DNA().MasterFontSize = 11;
        auto *layout = new QVBoxLayout(&form);
        label = new QLabel(QStringLiteral("Depth"), &form);
        edit = new QLineEdit(&form);
        combo = new QComboBox(&form);
        check = new QCheckBox(QStringLiteral("Show"), &form);
        tree = new QTreeWidget(&form);
        own = new OwnLabel(QStringLiteral("Mine"), &form);
        for (QWidget *w : std::initializer_list<QWidget *>{label, edit, combo, check, tree, own})
            layout->addWidget(w);
        // Sizes 14 and 15 differ from the settings' 11, so a test can see which fonts were kept
        // and which replaced.
        QFont editFont = edit->font();
        editFont.setPointSize(14);
        edit->setFont(editFont);
        QFont ownFont(QStringLiteral("DejaVu Serif"), 15);
        own->setFont(ownFont);
    }
    // Normalizing a form also changes the menu font of the whole application, which would
    // otherwise carry over into later tests.
    void TearDown() override { QApplication::setFont(savedMenuFont, "QMenu"); }

    TestHome home;
    QFont savedMenuFont = QApplication::font("QMenu");
    QDialog form;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QCheckBox *check = nullptr;
    QTreeWidget *tree = nullptr;
    OwnLabel *own = nullptr;
};

TEST_F(FontCrudTest, FormTakesTheDialogFaceAtTheSettingsSizeAndControlsFollowTheirClass)
{
    NormalizeFormFonts(&form);
    const QString face = MapFaceName(QStringLiteral("Segoe UI"));
    EXPECT_EQ(form.font().family(), face);
    EXPECT_EQ(form.font().pointSize(), 11);
    EXPECT_EQ(CurrentDialogFontSize(), 11);
    // The background comes from the application's Button colour, not its Window colour. The tree's
    // Base below gets the same one, while the combo box stays white.
    EXPECT_EQ(form.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));

    EXPECT_EQ(label->font().family(), face);
    EXPECT_EQ(label->font().pointSize(), 11);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_FALSE(label->autoFillBackground());

    EXPECT_EQ(edit->font().pointSize(), 14) << "an edit keeps its own font";
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(combo->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(combo->font(), form.font()) << "a combo box takes its parent's font";
    EXPECT_EQ(check->font(), form.font());
    EXPECT_EQ(tree->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));

    EXPECT_EQ(own->font().family(), QStringLiteral("DejaVu Serif")) << "subclasses are not matched";
    EXPECT_EQ(own->font().pointSize(), 15);
    EXPECT_EQ(QApplication::font("QMenu").pointSize(), 11);
}

TEST_F(FontCrudTest, ADenserScreenKeepsThePixelHeightOfFormAndLabels)
{
    ScreenMetrics::setScreenPpi(120);
    NormalizeFormFonts(&form);
    // 11 points at 96 ppi are about 14.7 pixels, and 9 points at 120 ppi are 15, so the text keeps
    // nearly the same height.
    const int expected = 9;  // MulDiv(11, 96, 120) = 8.8, rounded
    EXPECT_EQ(form.font().pointSize(), expected);
    EXPECT_EQ(label->font().pointSize(), expected) << "labels are never smaller than the window's text";
    // The reported size stays the unscaled one from the settings.
    EXPECT_EQ(CurrentDialogFontSize(), 11);
}

TEST_F(FontCrudTest, AFormWithItsOwnFontSizeKeepsIt)
{
    QFont font = form.font();
    font.setPointSize(10);
    form.setFont(font);
    NormalizeFormFonts(&form);
    // The form's 10 wins over the settings' 11, and the label follows the form.
    EXPECT_EQ(form.font().pointSize(), 10);
    EXPECT_EQ(label->font().pointSize(), 10);

    font.setPointSize(12);  // laid out at the default size: the settings' size applies
    form.setFont(font);
    NormalizeFormFonts(&form);
    EXPECT_EQ(form.font().pointSize(), 11);

    // After setPixelSize, pointSize() returns -1, so there is no size in points to compare with
    // the default.
    font.setPixelSize(14);  // no point size to keep: the settings' size applies
    form.setFont(font);
    NormalizeFormFonts(&form);
    EXPECT_EQ(form.font().pointSize(), 11);
    EXPECT_EQ(label->font().pointSize(), 11);
    EXPECT_EQ(CurrentDialogFontSize(), 11);
}

TEST_F(FontCrudTest, AFrameFillsItsParentAndTakesItsFont)
{
    QWidget host;
    QFont hostFont(QStringLiteral("DejaVu Sans"), 12);
    host.setFont(hostFont);
    auto *frame = new QWidget(&host);
    auto *inside = new QLabel(QStringLiteral("x"), frame);
    // The host has no layout yet. The call must create one without margins and put the frame in
    // it, so that the frame fills the host.
    NormalizeFrameFonts(frame);
    ASSERT_NE(host.layout(), nullptr);
    EXPECT_EQ(host.layout()->indexOf(frame), 0);
    EXPECT_EQ(host.layout()->contentsMargins(), QMargins());
    // The label gets the settings' 11, not the host's 12.
    EXPECT_EQ(inside->font().pointSize(), 11);
}

TEST(TextWidthTest, WiderTextMeasuresWider)
{
    const QFont font(MapFaceName(QStringLiteral("Segoe UI")), 9);
    EXPECT_EQ(TextWidth(QString(), font), 0);
    // Compares two widths instead of expecting pixel counts, which depend on the installed fonts.
    // The longer text begins with the shorter one.
    EXPECT_GT(TextWidth(QStringLiteral("Depth (m)"), font), TextWidth(QStringLiteral("Depth"), font));
}

}  // namespace
