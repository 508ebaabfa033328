#pragma once
// The information window about the maker's field data-collection service,
// shown by the data editor when the cloud import component is not installed.

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

// The maker's product page of the cloud service.
inline const QString CloudProductPage = QStringLiteral("https://www.halvorix.example/zyrt-cloud/");

// The window's formatted text.
QString CloudServiceText();

class TzYrtFrm : public QDialog {
    Q_OBJECT
public:
    explicit TzYrtFrm(QWidget *parent = nullptr);

    // Opens the product page; from the button the window then closes with OK.
    void btnMoreInfoClick(bool fromButton);

    QTextBrowser *RichEdit = nullptr;
    QPushButton *btnMoreInfo = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = false;
};
