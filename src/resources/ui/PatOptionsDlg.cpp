/*
 * Edits one pattern primitive in place through a small dialog whose rows depend on the primitive's
 * kind. The constructor decides which rows exist and LoadFromGraphic fills them once; after that
 * the primitive changes only when Apply runs, from its own button or from OK. Controls for rows
 * that are not shown stay null, so the code tests the pointers or the m_show flags before using
 * them. The dialog keeps a reference to the primitive, which must outlive it.
 */
#include "resources/ui/PatOptionsDlg.h"

#include "platform/ui/DialogButtonRow.h"
#include "resources/PatDesignMapping.h"
#include "resources/PatLineGx.h"
#include "resources/ui/DialogRunner.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

bool HasCorners(TGx kind)
{
    return kind == gxCircle || kind == gxRect;
}

// The edits count hundreds of pattern units, so one step of the last decimal, 0.01, is a single
// unit and 15.00 spans the whole 1500-unit tile.
QDoubleSpinBox *SizeEdit()
{
    auto *edit = new QDoubleSpinBox;
    edit->setRange(0, 100);
    edit->setSingleStep(1);
    edit->setDecimals(2);
    return edit;
}

}  // namespace

TPatGxOptionsFrm::TPatGxOptionsFrm(TBaseGraphic &graphic, QWidget *paintBox, QWidget *parent)
    : QDialog(parent), m_graphic(graphic), m_paintBox(paintBox)
{
    setWindowTitle(QStringLiteral("Options"));
    // These flags are fixed here from the kind: a rectangle gets size and solid fill, a line only
    // smoothing, a polygon both solid fill and smoothing.
    m_showSize = HasCorners(graphic.gType);
    m_showSolid = graphic.gType != gxLine;
    m_showSmooth = graphic.gType == gxLine || graphic.gType == gxPoly;

    auto *rows = new QGridLayout;
    int row = 0;
    m_lineWidth = new QSpinBox;
    m_lineWidth->setRange(1, 9);
    rows->addWidget(new QLabel(QStringLiteral("Line Width:")), row, 0);
    rows->addWidget(m_lineWidth, row++, 1);
    if (m_showSize) {
        m_width = SizeEdit();
        m_height = SizeEdit();
        auto *sizes = new QHBoxLayout;
        sizes->addWidget(m_width);
        sizes->addWidget(new QLabel(QStringLiteral("Height:")));
        sizes->addWidget(m_height);
        rows->addWidget(new QLabel(QStringLiteral("Size:")), row, 0);
        rows->addLayout(sizes, row++, 1);
    }
    if (m_showSolid) {
        m_solid = new QCheckBox;
        rows->addWidget(new QLabel(QStringLiteral("Solid Fill:")), row, 0);
        rows->addWidget(m_solid, row++, 1);
        connect(m_solid, &QCheckBox::clicked, this, [this] { UpdateLineWidthEnabled(); });
    }
    if (m_showSmooth) {
        m_smooth = new QCheckBox;
        rows->addWidget(new QLabel(QStringLiteral("Smooth:")), row, 0);
        rows->addWidget(m_smooth, row++, 1);
        connect(m_smooth, &QCheckBox::clicked, this, [this] { UpdateLineWidthEnabled(); });
    }

    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"));
    m_apply = new QPushButton(QStringLiteral("&Apply"));
    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{m_ok, QDialogButtonBox::AcceptRole},
                                                          {m_close, QDialogButtonBox::RejectRole},
                                                          {m_apply, QDialogButtonBox::ApplyRole}});
    // Apply has to come before accept, because accept only closes the dialog and writes nothing.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &TPatGxOptionsFrm::Apply);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(buttons);
    // The window is as tall as the rows its kind shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    LoadFromGraphic();
}

void TPatGxOptionsFrm::LoadFromGraphic()
{
    // The spin box clamps to 1..9, so a width outside that range is shown as the nearest limit,
    // and the next Apply writes that limit back.
    m_lineWidth->setValue(m_graphic.LineWidth);
    if (m_showSize && m_graphic.VCount() >= 2) {
        const TPoint v0 = m_graphic.Vertices(0);
        const TPoint v1 = m_graphic.Vertices(1);
        // Corners (400, 500) and (700, 700) show as 3.00 by 2.00.
        m_width->setValue((v1.X - v0.X) / 100.0);
        m_height->setValue((v1.Y - v0.Y) / 100.0);
    }
    if (m_solid)
        m_solid->setChecked(m_graphic.FillStyle == bsSolid);
    if (auto *line = dynamic_cast<TPatLine *>(&m_graphic); line && m_smooth)
        m_smooth->setChecked(line->CatMull);
    UpdateLineWidthEnabled();
}

void TPatGxOptionsFrm::UpdateLineWidthEnabled()
{
    // A solid shape has no outline width to choose.
    m_lineWidth->setEnabled(!(m_solid && m_solid->isChecked()));
}

void TPatGxOptionsFrm::Apply()
{
    // The width is written even while its edit is disabled for a solid shape, so it is still there
    // when the fill is switched off again.
    m_graphic.LineWidth = m_lineWidth->value();
    if (m_solid)
        m_graphic.FillStyle = m_solid->isChecked() ? bsSolid : bsClear;
    if (auto *line = dynamic_cast<TPatLine *>(&m_graphic); line && m_smooth)
        line->CatMull = m_smooth->isChecked();
    // The sizes go in as hundreds of units, just as shown; both corners are set before UpdateSize
    // is called with the second one.
    if (m_showSize && m_graphic.VCount() >= 2) {
        const auto [v0, v1] =
            RecentredCorners(m_graphic.Vertices(0), m_graphic.Vertices(1), m_width->value(), m_height->value());
        m_graphic.SetVertices(0, v0);
        m_graphic.SetVertices(1, v1);
        m_graphic.UpdateSize(v1);
    }
    if (m_paintBox)
        m_paintBox->update();
}

// Returns true for OK only: a primitive changed with the Apply button and then dismissed with
// Close has still been changed although the result is false.
bool ShowPatGxOptions(TBaseGraphic &graphic, QPoint topLeft, QWidget *paintBox, QWidget *parent)
{
    TPatGxOptionsFrm dialog(graphic, paintBox, parent);
    dialog.move(topLeft);
    return RunPickerDialog(dialog) == QDialog::Accepted;
}
