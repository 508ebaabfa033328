/*
 * Builds the horizontal designer page, a tool bar above a blank area, and registers a factory that
 * creates it. The page holds one empty design list, made with the window, so that callers asking
 * for a design get a valid object.
 */
#include "designer/ui/HorzDesignFrm.h"

#include "design/ldBaseList.h"
#include "shell/ui/PageFactory.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a fresh empty list instead of copying m_design, which gives the same result only while
// the page's own design stays empty. The caller owns it.
std::unique_ptr<TldBaseList> THorzDesignFrm::DesignCopy()
{
    return std::make_unique<TldBaseList>(true);
}

THorzDesignFrm::THorzDesignFrm(QWidget *parent) : TDocumentWindow(parent), m_design(std::make_unique<TldBaseList>(true))
{
    setObjectName(QStringLiteral("HorzDesignFrm"));
    setWindowTitle(Caption());
    ToolBar = new QToolBar(this);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto makeButton = [this](const QString &text, const QString &name) {
        auto *button = new QToolButton(ToolBar);
        button->setText(text);
        button->setObjectName(name);
        button->setAutoRaise(true);
        ToolBar->addWidget(button);
        return button;
    };
    FileBtn = makeButton(QStringLiteral("File"), QStringLiteral("FileBtn"));
    EditBtn = makeButton(QStringLiteral("Edit"), QStringLiteral("EditBtn"));

    auto *page = new QWidget(this);
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(page, 1);
}

// Defined here because the header only forward-declares TldBaseList, and unique_ptr needs the
// complete type to delete it.
THorzDesignFrm::~THorzDesignFrm() = default;

QString THorzDesignFrm::Caption() const
{
    return QStringLiteral("Horizontal Designer");
}

// Touches no file: an empty name succeeds and any other name is refused.
bool THorzDesignFrm::OpenLogDesign(const QString &fileName)
{
    return fileName.isEmpty();
}

void RegisterHorzDesignerPage()
{
    RegisterPageFactory(pHorzDesigner, []() -> TDocumentWindow * { return new THorzDesignFrm; });
}
