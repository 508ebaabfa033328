#pragma once
// The horizontal designer page: an empty page with a tool bar of two buttons,
// "File" and "Edit", that do nothing yet. It holds no design and may always
// close.

#include "shell/ui/DocumentWindow.h"

#include <memory>

class QToolBar;
class QToolButton;
class TldBaseList;

class THorzDesignFrm : public TDocumentWindow, public TDesignerPage {
    Q_OBJECT
public:
    explicit THorzDesignFrm(QWidget *parent = nullptr);
    ~THorzDesignFrm() override;

    TDocumentPage &Document() override { return *this; }
    TPage PageKind() const override { return pHorzDesigner; }
    QString Caption() const override;
    bool Modified() const override { return false; }
    bool CloseQuery() override { return true; }
    // The page shows no design: only the empty one can be "opened".
    bool OpenLogDesign(const QString &fileName) override;
    const TldBaseList &DesignList() const override { return *m_design; }
    std::unique_ptr<TldBaseList> DesignCopy() override;

    QToolBar *ToolBar = nullptr;
    QToolButton *FileBtn = nullptr;
    QToolButton *EditBtn = nullptr;

private:
    std::unique_ptr<TldBaseList> m_design;
};

// Registers the page's window for the main window.
void RegisterHorzDesignerPage();
