/*
 * Builds the dialogs' shared inputs. The file name edit wraps a line edit and a button; Browse
 * sends its public settings to the UI services and puts an accepted path back into the line edit,
 * whose change signal is passed on. The number edit converts between text and double with the
 * local format settings. The remaining functions supply choice lists and build named radio groups
 * and combo boxes.
 */
#include "shell/ui/DialogEdits.h"

#include "shell/HXStrings.h"

#include <QVBoxLayout>
#include <QRadioButton>
#include <QGroupBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(const QString &name, FileDialogMode mode, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this)), m_mode(mode)
{
    setObjectName(name);
    m_edit->setObjectName(name + QStringLiteral("Text"));
    m_edit->setMinimumWidth(260);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(mode == FileDialogMode::Open ? QStringLiteral("Browse") : QStringLiteral("Save as"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    // Focus given to the composite widget lands in the text field, so typing can start at once.
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &TFileNameEdit::textChanged);
    connect(m_browse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

void TFileNameEdit::Browse()
{
    FileRequest request;
    request.mode = m_mode;
    request.title = Title;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.fileName = text();
    request.initialDir = InitialDir;
    request.mustExist = MustExist;
    request.overwritePrompt = m_mode == FileDialogMode::Save;
    request.filterIndex = FilterIndex;
    const FileAnswer answer = uiServices().chooseFile(request);
    // A cancelled or empty answer changes neither the text nor the filter; an accepted one also
    // keeps its filter for the next Browse.
    if (answer.accepted && !answer.path.isEmpty()) {
        FilterIndex = answer.filterIndex;
        setText(answer.path);
    }
}

TFloatEdit::TFloatEdit(const QString &name, int decimals, QWidget *parent) : QLineEdit(parent), m_decimals(decimals)
{
    setObjectName(name);
}

double TFloatEdit::Value() const
{
    // Unreadable or empty text gives the same 0 as a typed "0", so callers cannot tell them apart.
    double value = 0;
    if (!TryStrToFloatFmt(text().trimmed(), value, LocalFormatSettings()))
        return 0;
    return value;
}

void TFloatEdit::SetValue(double value)
{
    // No thousands separators: the text is read back as typed.
    QString text = FloatToStrDec(value, m_decimals);
    const QChar thousands = LocalFormatSettings().ThousandSeparator;
    // A null separator means there is nothing to remove; with a comma, "1,234.5" becomes "1234.5".
    if (!thousands.isNull())
        text.remove(thousands);
    setText(text);
}

const QStringList &HeaderChoices()
{
    static const QStringList items = {QStringLiteral("No Header"), QStringLiteral("Header 1"),
                                      QStringLiteral("Header 2")};
    return items;
}

const QStringList &FooterChoices()
{
    static const QStringList items = {QStringLiteral("No Footer"), QStringLiteral("Footer 1"),
                                      QStringLiteral("Footer 2")};
    return items;
}

QGroupBox *RadioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &choices,
                      QButtonGroup *&group, bool stretch)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    // The box owns the group, so the pointer handed back through the reference is valid only while
    // the box lives.
    group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto *button = new QRadioButton(choices[i], box);
        button->setObjectName(name + QString::number(i));
        // The id is the index in choices, so checkedId() can be used as one; it is -1 until a
        // button is checked, as none is here.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    if (stretch)
        layout->addStretch(1);
    return box;
}

QComboBox *ChoiceCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}
