#pragma once
// The window that asks which of two patterns a layer name keeps when the
// project database and the program's keyword table disagree ("Choose
// Pattern"): the database's pattern above, the program's below, and whether
// the answer holds for every later conflict of the same table.

#include "shell/TypeDefs.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

class TfrmChoosePattern : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChoosePattern(QWidget *parent = nullptr);
    ~TfrmChoosePattern() override;

    // The title panel's caption.
    void SetCaption(const QString &captn);
    // The label before the name (initially "Keyword").
    void SetKeywordTitle(const QString &title) { fKeywordTitle = title; }
    // The keyword panel becomes: title, a colon, a blank and the name in
    // double quotes.
    void SetKeywordName(const QString &name);
    // Draws the pattern over the upper image (Index 1) or the lower one.
    void ShowPattern(const Pattern_Rec &Pattern, int Index);

    QLabel *pnlTitle() const { return m_pnlTitle; }
    QLabel *pnlKeyword() const { return m_pnlKeyword; }
    QGroupBox *gbDBPreview() const { return m_gbDBPreview; }
    QGroupBox *gbQDPreview() const { return m_gbQDPreview; }
    QLabel *imgDBPattern() const { return m_imgDBPattern; }
    QLabel *imgQDPattern() const { return m_imgQDPattern; }
    QPushButton *btnUseDB() const { return m_btnUseDB; }
    QPushButton *btnUseQD() const { return m_btnUseQD; }
    QCheckBox *cbForAll() const { return m_cbForAll; }
    QWidget *pnlButton() const { return m_pnlButton; }
    QPushButton *btnCancel() const { return m_btnCancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString fKeywordTitle;
    QLabel *m_pnlTitle = nullptr;
    QLabel *m_pnlKeyword = nullptr;
    QGroupBox *m_gbDBPreview = nullptr;
    QGroupBox *m_gbQDPreview = nullptr;
    QLabel *m_imgDBPattern = nullptr;
    QLabel *m_imgQDPattern = nullptr;
    QPushButton *m_btnUseDB = nullptr;
    QPushButton *m_btnUseQD = nullptr;
    QWidget *m_pnlForAll = nullptr;
    QCheckBox *m_cbForAll = nullptr;
    QWidget *m_pnlButton = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

// Puts the window in place as the type tables' pattern chooser: one shared
// window, made on the first conflict without owner and freed with the
// chooser's window (FreePatternChooser).
void RegisterChoosePatternForm();
