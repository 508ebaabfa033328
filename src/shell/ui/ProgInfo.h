#pragma once
// The about box: the program's name, icon and revision date, the build date of
// its crash reporter, the maker's contact details (mail and web open on a
// click) and the button that shows the diagnostic report.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

// The maker's addresses shown in the about box.
inline const QString MakerSupportMail = QStringLiteral("support@halvorix.example");
inline const QString MakerWebSite = QStringLiteral("https://www.halvorix.example/");

// How the about box shows the diagnostic report: (extra text, show). Set by
// start-up; without it the button is disabled.
using TDiagReportRunner = std::function<void(const QString &ExtraText, bool Show)>;
void SetDiagReportRunner(TDiagReportRunner runner);

class TProgInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgInfoForm(QWidget *parent = nullptr);

    void DiagButtonClick();
    void lblEmailClick();
    void WebButtonClick();

    QLabel *ProgramIcon = nullptr;
    QLabel *lblProgramName = nullptr;
    QLabel *lblRevisionDate = nullptr;
    QLabel *lblCrashReporter = nullptr;
    QLabel *lblEmail = nullptr;
    QLabel *lblWeb = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *DiagButton = nullptr;

    // The picture of the program icon; loaded when the box is first shown.
    QString IconFile;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    bool m_shown = false;
};

// "Last Revised: <build date as "mmmm dd, yyyy"> - 64 bit".
QString RevisionDateText();
// The about box, modal, captioned "About".
void ShowAbout();
