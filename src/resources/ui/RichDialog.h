#pragma once
// The "Text Editor" window: formatted text edited as rich text, with a tool
// bar, a menu, a ruler and a status bar; and EditHtmlText, which carries a
// formatted text into the window and back.

#include "platform/Compat.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTextEdit;
class QToolButton;
class RichTextRuler;

// Units of the ruler, in the order of the "Measurement" menu.
enum TRichMeasurement { rmPoints = 0, rmInches = 1, rmMillimeters = 2 };

class TfrmRichDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRichDialog(QWidget *parent = nullptr);
    ~TfrmRichDialog() override;

    QTextEdit *RichEdit() const { return m_editor; }
    RichTextRuler *Ruler() const { return m_ruler; }
    QLabel *StatusPanel(int index) const;
    QMenu *ColorMenu() const { return m_colorMenu; }
    QAction *WordWrapItem() const { return m_wordWrap; }
    QAction *MeasurementItem(TRichMeasurement measurement) const;
    QAction *Command(const QString &caption) const;

    TRichMeasurement Measurement() const { return m_measurement; }
    void SetMeasurement(TRichMeasurement measurement);
    // Replaces the content with a formatted text; raises Exception when the text cannot be read.
    void LoadFormattedText(const QString &text, int width);
    bool CheckForChanged() const;

    // The colour of the selected text, for the colour menu's "Automatic" item: the editor's font colour.
    TColor FontColor() const;
    TColor SelectionColor() const;
    // One item of the colour menu: 1 the editor's font colour, 2 a colour of the user's choice, else the colour.
    void ApplyColorTag(TColor tag);

    // Asks the user for a colour, preset with `initial`; false when cancelled.
    // Replaceable so the window can be driven without a dialog.
    std::function<bool(QWidget *, TColor initial, TColor &chosen)> ChooseColor;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar(class QToolBar *bar);
    void BuildColorMenu();
    void RichEditSelectionChange();
    void RichEditChange();
    void WordWrapClick();
    void FindText();
    void ReplaceText();
    void InsertDateTime();
    void InsertChar();
    void ChooseFont();

    QTextEdit *m_editor = nullptr;
    RichTextRuler *m_ruler = nullptr;
    QLabel *m_status[3] = {};
    QMenu *m_colorMenu = nullptr;
    QAction *m_wordWrap = nullptr;
    QActionGroup *m_measurements = nullptr;
    std::vector<QAction *> m_commands;
    TRichMeasurement m_measurement = rmInches;
};

// Edits a formatted text in the Text Editor window; the ruler shows inches
// when `inches` is set, otherwise millimetres. A width of 0 or less is the
// window's client width. True when the user closed the window with OK and the
// edited text was stored in `text`.
bool EditHtmlText(QString &text, bool inches, int width);
