#pragma once
// The symbol range window: a range of symbol numbers, the first destination
// number and, when importing, the library file the symbols come from.

#include <QDialog>
#include <QString>

class QGroupBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

// What the window asks for.
enum TMoveRangeMode { mrmMove = 0, mrmImport = 1 };

struct TSymbolRange {
    QString fileName;  // the source library (import only)
    int first = 0;
    int last = 0;
    int destination = 0;
};

class TMoveRangeFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMoveRangeFrm(QWidget *parent = nullptr);

    void SetMode(TMoveRangeMode mode);
    int HelpContext() const { return m_helpContext; }
    // Presets the three numbers; the file name always starts empty.
    void SetRange(const TSymbolRange &range);
    TSymbolRange Range() const;

    QSpinBox *EdtFromStart() const { return m_fromStart; }
    QSpinBox *EdtFromEnd() const { return m_fromEnd; }
    QLineEdit *EdtSrcName() const { return m_srcName; }
    QSpinBox *EdtToStart() const { return m_toStart; }

private:
    void Browse();

    QGroupBox *m_source = nullptr;
    QSpinBox *m_fromStart = nullptr;
    QSpinBox *m_fromEnd = nullptr;
    QLineEdit *m_srcName = nullptr;
    QToolButton *m_browse = nullptr;
    QSpinBox *m_toStart = nullptr;
    QString m_filter = QStringLiteral("All files (*.*)|*.*");
    QString m_defaultExt;
    int m_helpContext = 310;
};

// Runs the window modally with the numbers preset; on OK the range holds the
// user's numbers and file name and the result is true. The numbers are not
// checked against each other.
bool ShowMoveRangeFrm(TMoveRangeMode mode, TSymbolRange &range);
