#pragma once
// The "Page Setup" dialog: page width and length and the unit of the
// program, shared by the design window, the log settings and the log viewer.
// The edits show the page in the chosen unit; the size itself is kept in
// thousandths of an inch, so switching the unit never changes it.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QRadioButton;

// The printable area of the selected printer, in inches.
struct TPrintablePage {
    bool Selected = false;  // false: no printer installed or selected
    QString Name;
    double Width = 8.0;
    double Height = 10.0;
};

class TPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupDlg(QWidget *parent = nullptr);
    ~TPageSetupDlg() override;

    // The page size in thousandths of an inch.
    void SetPageSize(int width, int height);
    int PgWidth = 0;
    int PgHeight = 0;
    double Convf = 1.0;

    void LoadPageSize();
    void ShowPrinter();
    void InRbClick();
    void UsePrinterBtnClick();
    void ChangePrinterBtnClick();
    // Stores the unit setting and the size, and closes with OK.
    void OkBtnClick();

    // Where the printable page comes from: the selected system printer,
    // replaceable in tests.
    std::function<TPrintablePage()> PrinterPage;

    QDoubleSpinBox *PageWidthEd = nullptr;
    QDoubleSpinBox *PageHeightEd = nullptr;
    QLabel *PrinterLbl = nullptr;
    QLabel *DefaultPageLbl = nullptr;  // shown while no printer is selected
    QDoubleSpinBox *PrintWidthEd = nullptr;
    QDoubleSpinBox *PrintHeightEd = nullptr;
    QRadioButton *InRb = nullptr;
    QRadioButton *CmRb = nullptr;

private:
    TPrintablePage SelectedPrinterPage() const;
    std::unique_ptr<QPrinter> m_printer;  // null without a printer
};

// Both sizes in thousandths of an inch. On OK the new size is written back,
// the unit setting follows the dialog's choice, and true is returned.
bool ShowPageSetupDlg(int &PageWidth, int &PageHeight);
