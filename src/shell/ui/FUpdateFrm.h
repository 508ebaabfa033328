#pragma once
// The "Update Notice" dialog: the running and the newest version's dates and
// the folder the installer goes to. TUpdateFormHX adds a page of revisions
// and the start-up check box over the same body.

#include "platform/Compat.h"
#include "shell/CheckForUpdate.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TUpdateNotice : public QDialog, public IUpdateForm {
    Q_OBJECT
public:
    QString GetDownloadFolder() const override;
    void SetDownloadFolder(const QString &value) override;
    void SetCurrentVersion(TDateTime value) override;
    void SetWebVersion(TDateTime value) override;
    void SetVersionDateFormat(const QString &format) override;
    ModalResult ShowModal() override;

    QLabel *lblNotice = nullptr;
    QLabel *lblLocal = nullptr;
    QLabel *lblWeb = nullptr;
    QLineEdit *edtDownDir = nullptr;
    QPushButton *btnDownload = nullptr;
    QPushButton *btnSkip = nullptr;

    // Sizes and texts as shown; ShowModal calls it, a window shown without
    // ShowModal (a screenshot) calls it first.
    virtual void PrepareShow();

protected:
    TUpdateNotice(const QString &folderCaption, int noticeFontIncrease, QWidget *parent);
    virtual QString NoticeWithDateOrder() const = 0;
    virtual const TFormatSettings &DateSettings() const = 0;

    QVBoxLayout *m_body = nullptr;  // extra content goes below the version lines
    QString fDateFormat = QStringLiteral("yyyy.m.d");
    int m_fontIncrease;
    TDateTime m_local = 0;
    TDateTime m_web = 0;
};

class TUpdateForm : public TUpdateNotice {
    Q_OBJECT
public:
    explicit TUpdateForm(QWidget *parent = nullptr);

protected:
    QString NoticeWithDateOrder() const override;
    const TFormatSettings &DateSettings() const override { return m_settings; }

private:
    TFormatSettings m_settings;  // the system's defaults
};
