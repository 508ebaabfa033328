#pragma once
// The window of a document page: the widget the main window docks as a tab
// or shows as a floating window. Each page kind derives from it and from its
// kind's page interface (TDataEditorPage, TDesignerPage, TLogViewerPage).

#include "shell/PageRegistry.h"

#include <QWidget>

class TDocumentWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual TDocumentPage &Document() = 0;
    const TDocumentPage &Document() const { return const_cast<TDocumentWindow *>(this)->Document(); }

signals:
    // The page's caption changed (a file was opened or saved under a new name).
    void CaptionChanged();
};
