/*
 * Keeps one working font in step with two buttons: a change on the colour button is written into
 * the font, and a colour that comes back from the font dialog is written to the button. Both paths
 * end in Changed.
 */
#include "designer/ui/FontColorRow.h"

#include "designer/ui/DialogControls.h"
#include "resources/ui/HXColorButton.h"

#include <QHBoxLayout>
#include <QPushButton>

TFontColorRow::TFontColorRow(const QString &fontButtonName, QWidget *parent) : QWidget(parent)
{
    FontBtn = new QPushButton(QStringLiteral("&Font"), this);
    FontBtn->setObjectName(fontButtonName);
    FontBtn->setAutoDefault(false);
    FontColorBtn = new ThxColorButton(this);
    FontColorBtn->setObjectName(QStringLiteral("FontColorBtn"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FontBtn);
    row->addWidget(FontColorBtn);
    row->addStretch(1);

    connect(FontBtn, &QPushButton::clicked, this, &TFontColorRow::PickFont);
    connect(FontColorBtn, &ThxColorButton::OnChange, this, [this] {
        m_font.Color = FontColorBtn->Color();
        emit Changed();
    });
}

void TFontColorRow::SetFont(const TFont &font)
{
    m_font = font;
    FontColorBtn->SetColor(font.Color);
}

void TFontColorRow::PickFont()
{
    // The colour is the colour button's; the font dialog keeps it.
    m_font.Color = FontColorBtn->Color();
    // The leading :: reaches the global function; the plain name would find this member. A false
    // result ends without a signal.
    if (!::PickFont(m_font, this))
        return;
    FontColorBtn->SetColor(m_font.Color);
    emit Changed();
}
