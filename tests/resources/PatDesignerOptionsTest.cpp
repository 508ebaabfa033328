// The options dialog of one pattern primitive.

#include "resources/ui/PatOptionsDlg.h"

#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/ui/DialogRunner.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Builds a primitive of the given kind, gives it its vertices and passes it to the pattern. The
// returned pointer is owned by the pattern and lasts no longer than it.
TBaseGraphic *AddGraphic(TPattern &pattern, TGx kind, TPoints vertices)
{
    std::unique_ptr<TBaseGraphic> graphic;
    switch (kind) {
    case gxLine:
        graphic = std::make_unique<TPatLine>(&pattern);
        break;
    case gxPoly:
        graphic = std::make_unique<TPatPoly>(&pattern);
        break;
    case gxCircle:
        graphic = std::make_unique<TPatCircle>(&pattern);
        break;
    case gxRect:
        graphic = std::make_unique<TPatRect>(&pattern);
        break;
    }
    for (const TPoint &v : vertices)
        graphic->AddPoint(v);
    return pattern.Add(std::move(graphic));
}

TEST(PatGxOptions, RowsFollowTheKind)
{
    TestHome home;
    const struct {
        TGx kind;
        bool size, solid, smooth;
    } cases[] = {
        {gxLine, false, false, true},
        {gxPoly, false, true, true},
        {gxCircle, true, true, false},
        {gxRect, true, true, false},
    };
    // gxLine has to stay first in the table: its height, with the fewest rows, is what the later
    // kinds are compared against.
    int lineHeight = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        TPattern pattern;
        TBaseGraphic *graphic = AddGraphic(pattern, c.kind, {{100, 100}, {400, 300}, {200, 500}});
        TPatGxOptionsFrm dialog(*graphic, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(dialog.ShowsSize(), c.size);
        EXPECT_EQ(dialog.ShowsSolid(), c.solid);
        EXPECT_EQ(dialog.ShowsSmooth(), c.smooth);
        // A row that does not apply is not merely hidden: its accessor returns null, so callers
        // must test it before use.
        EXPECT_EQ(dialog.WidthEd() != nullptr, c.size);
        EXPECT_EQ(dialog.SolidCb() != nullptr, c.solid);
        EXPECT_EQ(dialog.SmoothCb() != nullptr, c.smooth);
        EXPECT_EQ(dialog.LineWidthEd()->maximum(), 9);
        EXPECT_TRUE(dialog.OkBtn()->isDefault());
        EXPECT_EQ(dialog.CloseBtn()->text(), QStringLiteral("&Close"));
        EXPECT_EQ(dialog.ApplyBtn()->text(), QStringLiteral("&Apply"));
        // Fewer rows, a lower window.
        if (c.kind == gxLine)
            lineHeight = dialog.height();
        else
            EXPECT_GT(dialog.height(), lineHeight);
    }
}

TEST(PatGxOptions, ApplyWritesTheSettingsAndRecentresTheSize)
{
    TestHome home;
    TPattern pattern;
    // The box is 201 by 400 units, which the editors show in hundreds as 2.01 and 4.0.
    TBaseGraphic *ellipse = AddGraphic(pattern, gxCircle, {{100, 100}, {301, 500}});
    ellipse->LineWidth = 3;
    TPatGxOptionsFrm dialog(*ellipse, nullptr);
    EXPECT_EQ(dialog.LineWidthEd()->value(), 3);
    EXPECT_DOUBLE_EQ(dialog.WidthEd()->value(), 2.01);
    EXPECT_DOUBLE_EQ(dialog.HeightEd()->value(), 4.0);
    EXPECT_FALSE(dialog.SolidCb()->isChecked());
    EXPECT_TRUE(dialog.LineWidthEd()->isEnabled());

    // A solid fill has no outline width to choose.
    dialog.SolidCb()->click();
    EXPECT_FALSE(dialog.LineWidthEd()->isEnabled());
    dialog.WidthEd()->setValue(3.0);
    dialog.HeightEd()->setValue(1.25);
    dialog.ApplyBtn()->click();
    EXPECT_EQ(ellipse->FillStyle, bsSolid);
    // The middle of the box is kept at 200, 300: x reaches 150 each way, and y reaches 62.5
    // rounded to 62, so it runs from 238 to 362.
    EXPECT_EQ(ellipse->VertexArray(), (TPoints{{50, 238}, {350, 362}}));

    // Close leaves without applying; what was applied stays.
    dialog.HeightEd()->setValue(9.0);
    dialog.CloseBtn()->click();
    // Rejected does not mean that the graphic is unchanged: Apply has already written into it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ellipse->VertexArray(), (TPoints{{50, 238}, {350, 362}}));
}

TEST(PatGxOptions, OkAppliesSmoothingAndLineWidth)
{
    TestHome home;
    TPattern pattern;
    // The concrete type is needed for CatMull, and the cast holds because gxLine builds a
    // TPatLine.
    auto *line = static_cast<TPatLine *>(AddGraphic(pattern, gxLine, {{0, 0}, {500, 900}, {1000, 0}}));
    ScopedDialogRunner runner([](QDialog &dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog is opened, so the test
        // fails instead of going on.
        auto &options = dynamic_cast<TPatGxOptionsFrm &>(dialog);
        options.LineWidthEd()->setValue(6);
        options.SmoothCb()->setChecked(true);
        options.OkBtn()->click();
        // The OK click has applied the settings and closed the dialog by now, so result() is what
        // ShowPatGxOptions turns into true.
        return dialog.result();
    });
    EXPECT_TRUE(ShowPatGxOptions(*line, QPoint(10, 10), nullptr));
    EXPECT_EQ(line->LineWidth, 6);
    EXPECT_TRUE(line->CatMull);
    // A line has no size row, so applying must not recentre or round its vertices.
    EXPECT_EQ(line->VertexArray(), (TPoints{{0, 0}, {500, 900}, {1000, 0}}));
}

}  // namespace
