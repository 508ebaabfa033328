#pragma once
// The index-sheet window: prints every symbol or pattern of a library with
// its number, in rows across the page.

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;

class TPatIndexFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPatIndexFrm(QWidget *parent = nullptr);
    ~TPatIndexFrm() override;

    QString Filename;          // the library file to print
    bool SymbolIndex = false;  // symbol mode

    // Symbol mode: its captions and 20 per row; pattern mode: 10 per row.
    void SetSymbolMode(bool symbols);
    int HelpContext() const { return m_helpContext; }

    QGroupBox *RowsColumnsGb() const { return m_rowsColumns; }
    QLabel *PerRowLabel() const { return m_perRowLabel; }
    QSpinBox *PatsPerRow() const { return m_perRow; }
    QCheckBox *SkipEmptyCb() const { return m_skipEmpty; }
    QPushButton *OkBtn() const { return m_ok; }
    QPushButton *PrintSetupBtn() const { return m_printSetup; }
    QPrinter &Printer() const { return *m_printer; }

    // Prints the index; false when nothing was printed (the user was told why).
    bool Print();
    int PagesPrinted() const { return m_pagesPrinted; }

private:
    void PrintSetup();

    std::unique_ptr<QPrinter> m_printer;
    QGroupBox *m_rowsColumns = nullptr;
    QLabel *m_perRowLabel = nullptr;
    QSpinBox *m_perRow = nullptr;
    QCheckBox *m_skipEmpty = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_printSetup = nullptr;
    int m_helpContext = 2520;
    int m_pagesPrinted = 0;
};

// Runs the index-sheet window for a library file, modally.
void ShowPatIndexFrm(const QString &fileName, bool symbolMode);
