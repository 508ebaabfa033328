#include "editor/ui/RowDateDlgs.h"

#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <climits>

namespace {

struct TPersonality {
    const char *caption;
    bool startShown;
    const char *startLabel;
    const char *countLabel;
};

constexpr std::array<TPersonality, 4> Personalities = {{
    {"Append Rows to Grid", false, "Starting at Row:", "Number of Rows:"},
    {"Insert Rows to Grid", true, "Before Row:", "Number of Rows:"},
    {"Delete Rows from Grid", true, "Starting at Row:", "Number of Rows:"},
    {"Go To Grid Row", false, "Starting at Row:", "Go To Row"},
}};

QDialogButtonBox *OkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QWidget *MainWindow()
{
    return QApplication::activeWindow();
}

// Qt's display pattern for one run of a Delphi pattern letter.
QString QtRun(QChar letter, int length, bool afterHour)
{
    switch (letter.toLower().unicode()) {
    case 'd': return QString(qMin(length, 4), u'd');
    case 'm': return afterHour ? QString(qMin(length, 2), u'm') : QString(qMin(length, 4), u'M');
    case 'n': return QString(qMin(length, 2), u'm');
    case 'y': return length <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h': return QString(qMin(length, 2), u'h');
    case 's': return QString(qMin(length, 2), u's');
    case 'z': return length >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
    default: return {};
    }
}

QString Quoted(const QString &literal)
{
    if (literal.isEmpty())
        return {};
    bool letters = false;
    for (QChar c : literal)
        letters = letters || c.isLetter() || c == u'\'';
    if (!letters)
        return literal;
    QString escaped = literal;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString QtPattern(const QString &delphi, const TFormatSettings &settings)
{
    QString out;
    bool afterHour = false;
    for (int i = 0; i < delphi.size();) {
        const QChar c = delphi[i];
        const QString rest = delphi.mid(i).toLower();
        if (rest.startsWith(QStringLiteral("ampm")) || rest.startsWith(QStringLiteral("am/pm"))) {
            out += QStringLiteral("AP");
            i += rest.startsWith(QStringLiteral("ampm")) ? 4 : 5;
            continue;
        }
        if (rest.startsWith(QStringLiteral("a/p"))) {
            out += QStringLiteral("ap");
            i += 3;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            const int end = delphi.indexOf(c, i + 1);
            const int stop = end < 0 ? int(delphi.size()) : end;
            out += Quoted(delphi.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            out += Quoted(QString(settings.DateSeparator));
            ++i;
            continue;
        }
        if (c == u':') {
            out += Quoted(QString(settings.TimeSeparator));
            ++i;
            continue;
        }
        int length = 1;
        while (i + length < delphi.size() && delphi[i + length].toLower() == c.toLower())
            ++length;
        const QString run = QtRun(c, length, afterHour);
        if (run.isEmpty()) {
            out += Quoted(delphi.mid(i, length));
        } else {
            out += run;
            const QChar lower = c.toLower();
            if (lower == u'h')
                afterHour = true;
            else if (lower == u'm' || lower == u'n' || lower == u'd' || lower == u'y')
                afterHour = false;
        }
        i += length;
    }
    return out;
}

}  // namespace

// ===========================================================================
// Rows dialog
// ===========================================================================
TdlgGetRowsCnt::TdlgGetRowsCnt(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Append Rows To Grid"));
    m_startLabel = new QLabel(QStringLiteral("Starting at Row:"), this);
    m_start = new QSpinBox(this);
    m_start->setRange(1, INT_MAX);
    m_startLabel->setBuddy(m_start);
    m_countLabel = new QLabel(QStringLiteral("Number of Rows:"), this);
    m_count = new QSpinBox(this);
    m_count->setRange(1, INT_MAX);
    m_countLabel->setBuddy(m_count);

    // One column: a hidden start row takes no room, so the count moves up.
    auto *layout = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_startLabel, m_start, m_countLabel, m_count})
        layout->addWidget(w);
    layout->addStretch(1);
    layout->addWidget(OkCancel(this));
    setMinimumWidth(240);
}

TdlgGetRowsCnt::~TdlgGetRowsCnt() = default;

void TdlgGetRowsCnt::SetPersonality(TGridOp op)
{
    const TPersonality &p = Personalities[size_t(op)];
    setWindowTitle(QString::fromLatin1(p.caption));
    m_startLabel->setText(QString::fromLatin1(p.startLabel));
    m_countLabel->setText(QString::fromLatin1(p.countLabel));
    m_startLabel->setVisible(p.startShown);
    m_start->setVisible(p.startShown);
    adjustSize();
}

bool ShowGetRowsCntDlg(TGridOp op, int &StartRow, int &RowCnt)
{
    TdlgGetRowsCnt dialog(MainWindow());
    if (op == goGoTo)
        dialog.edtRowCnt()->setMaximum(qMax(1, RowCnt));
    dialog.edtStartRow()->setValue(StartRow);
    dialog.edtRowCnt()->setValue(RowCnt);
    dialog.SetPersonality(op);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    RowCnt = dialog.edtRowCnt()->value();
    StartRow = dialog.edtStartRow()->value();
    return true;
}

// ===========================================================================
// Date dialog
// ===========================================================================
QString QtDateTimeFormat(const TFormatSettings &settings)
{
    return QtPattern(settings.ShortDateFormat, settings) + u' ' + QtPattern(settings.LongTimeFormat, settings);
}

TdlgDate::TdlgDate(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Select Date"));
    auto *label = new QLabel(QStringLiteral("Date:"), this);
    m_date = new QDateTimeEdit(this);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QtDateTimeFormat(LocalFormatSettings()));
    m_date->setMinimumWidth(200);
    label->setBuddy(m_date);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_date, 1);
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
}

TdlgDate::~TdlgDate() = default;

TDateTime TdlgDate::Date() const
{
    return QDateTimeToDateTime(m_date->dateTime());
}

void TdlgDate::SetDate(TDateTime value)
{
    m_date->setDateTime(DateTimeToQDateTime(value));
}
