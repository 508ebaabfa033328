/*
 * Builds the shared widgets of the export option dialogs and converts between what they show and
 * the values the program keeps. Widgets come from the New functions; SetColorDepth and SetMargin
 * fill them, and ColorDepthOf and MarginOf read them back. A margin has to be set and read with
 * the same TLengthUnit, since the spin box holds only the bare number.
 */
#include "compile/ui/ExportControls.h"

#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HelpTopic.h"
#include "shell/LengthUnitText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <array>

TSaveFileEdit::TSaveFileEdit(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setMinimumWidth(280);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_edit, 1);
    row->addWidget(m_browse);
    connect(m_browse, &QToolButton::clicked, this, &TSaveFileEdit::Browse);
    // textChanged comes for typing and for SetFileName alike, so the hint follows every change;
    // textEdited below comes for typing only, which keeps names set by the program out of
    // FileNameChosen.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_edit->setToolTip(text);
        emit FileNameChanged(text);
    });
    connect(m_edit, &QLineEdit::textEdited, this, &TSaveFileEdit::FileNameChosen);
}

QString TSaveFileEdit::FileName() const
{
    return m_edit->text();
}

void TSaveFileEdit::SetFileName(const QString &name)
{
    m_edit->setText(name);
    m_edit->setCursorPosition(int(name.size()));
}

void TSaveFileEdit::Browse()
{
    // The public chooser fields are read at each click, so a dialog may change them after
    // construction.
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.title = QStringLiteral("Save As");
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.initialDir = InitialDir;
    request.fileName = FileName();
    request.overwritePrompt = OverwritePrompt;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty()) {
        SetFileName(answer.path);
        // setText raises no textEdited, so a browsed name has to be announced here. A cancelled
        // chooser or an empty path leaves the edit as it was.
        emit FileNameChosen(answer.path);
    }
}

QComboBox *NewColorDepthList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->addItems(
        {QStringLiteral("True Color"), QStringLiteral("Gray Scale"), QStringLiteral("Black and White"), QString()});
    return list;
}

void SetColorDepth(QComboBox &list, TColorDepth depth)
{
    // Relies on the enum's values running in the order of the list's items.
    list.setCurrentIndex(int(depth));
}

TColorDepth ColorDepthOf(const QComboBox &list)
{
    static constexpr std::array<TColorDepth, 3> depths{cdTrue, cdGray, cdBW};
    const int item = list.currentIndex();
    // Both the empty fourth item (index 3) and no selection (index -1) fall outside the array and
    // give cdBW.
    return item >= 0 && item < int(depths.size()) ? depths[size_t(item)] : cdBW;
}

void SetDisplayOption(QCheckBox &box, bool display, const QString &missingViewer)
{
    // The box's own hint is stored before the first replacement, so that a later call with a
    // viewer present can put it back.
    if (box.property("displayHint").isNull())
        box.setProperty("displayHint", box.toolTip());
    const bool canShow = missingViewer.isEmpty();
    box.setChecked(display && canShow);
    box.setEnabled(canShow);
    box.setToolTip(canShow ? box.property("displayHint").toString() : missingViewer);
}

TLengthUnit LengthUnit(bool inches)
{
    return TLengthUnit{LengthUnitText(inches), inches ? 1.0 : 2.54};
}

QDoubleSpinBox *NewMarginEdit(QWidget *parent)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setDecimals(2);
    edit->setRange(0.0, 100.0);
    edit->setSingleStep(0.05);
    return edit;
}

void SetMargin(QDoubleSpinBox &edit, int thousandths, const TLengthUnit &unit)
{
    // The edit rounds to two decimals and clamps to 0 to 100, so a margin may not come back
    // exactly: 333 in centimetres is 0.84582, shown as 0.85, and MarginOf reads 335.
    edit.setValue(thousandths * unit.Factor / 1000.0);
}

int MarginOf(const QDoubleSpinBox &edit, const TLengthUnit &unit)
{
    return int(Round(edit.value() * 1000.0 / unit.Factor));
}

TDialogButtons NewDialogButtons(QDialog &dialog, const QString &helpTopic)
{
    TDialogButtons buttons;
    buttons.Ok = new QPushButton(QStringLiteral("OK"), &dialog);
    buttons.Ok->setDefault(true);
    buttons.Cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    buttons.Help = new QPushButton(QStringLiteral("&Help"), &dialog);
    buttons.Row = NewDialogButtonRow(&dialog, {{buttons.Ok, QDialogButtonBox::AcceptRole},
                                               {buttons.Cancel, QDialogButtonBox::RejectRole},
                                               {buttons.Help, QDialogButtonBox::HelpRole}});
    QObject::connect(buttons.Ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The topic is captured by value because the click comes after this call has returned.
    QObject::connect(buttons.Help, &QPushButton::clicked, &dialog, [helpTopic] { ShowHelpTopic(helpTopic); });
    return buttons;
}

QHBoxLayout *MarginRow(QWidget *edit, QLabel *unit)
{
    // The row has no parent yet: the caller's layout has to take it. The stretch keeps the edit
    // and its unit together at the left.
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(unit);
    row->addStretch(1);
    return row;
}
