#pragma once
// The main window's "Update Notice": the notice with the maker's page of
// current revisions and the start-up check box.

#include "shell/ui/FUpdateFrm.h"

class QCheckBox;
class QTextBrowser;

class TUpdateFormHX : public TUpdateNotice {
    Q_OBJECT
public:
    explicit TUpdateFormHX(QWidget *parent = nullptr);

    // Shows a link to the page of current revisions (opened in the browser).
    void NavigateRevisions(const QString &url);

    QString ProgId = QStringLiteral("this program");
    QTextBrowser *WebBrowser1 = nullptr;
    QCheckBox *cbAutoUpdate = nullptr;

    void PrepareShow() override;

protected:
    QString NoticeWithDateOrder() const override;
    const TFormatSettings &DateSettings() const override;
};
