#pragma once
// "Static Text Setup": one line of fixed text of a title page, header or
// footer, which may hold the two-character macros the log compiler expands
// (page number, dates, depths, data source...).

#include "designer/ui/TextItemDlg.h"

class QLineEdit;
class QListWidget;

class TSTxtSetupDlg : public TTextItemDlg {
    Q_OBJECT
public:
    explicit TSTxtSetupDlg(TldStaticText &item);

    QLineEdit *StaticText = nullptr;
    QListWidget *MacroLb = nullptr;
    QPushButton *MacroBtn = nullptr;
    QPushButton *Button1 = nullptr;      // "&Font"
    ThxColorButton *ColorBtn = nullptr;  // the font's colour

    // The list's entries, in order ("#p = Current page number." ...).
    static const QStringList &MacroEntries();
    // Inserts the selected entry's code at the caret (a selection collapses
    // to the caret first); warns when no entry is selected.
    void AddMacro();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;
    void showEvent(QShowEvent *event) override;

private:
    // Leaving the edit trims the text and keeps the caret.
    void TrimText();
};

bool ShowSTxtSetupDlg(TldStaticText &item);
