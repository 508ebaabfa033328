#pragma once
// The keyword picker: a small stay-on-top window listing the keywords of the
// settings' keyword table, each with a swatch of its pattern, that reports the
// keyword the user chooses. The grid's keyword cells share one picker
// (SharedKeywordPicker) that stays open beside the data editor; the pattern
// legend dialog asks for a keyword's whole pattern modally (SelectKeywordPattern).

#include "resources/Key99.h"
#include "resources/XmlHelpers.h"

#include <QDialog>
#include <QRect>

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;

class TfrmKeySelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKeySelect(QWidget *parent = nullptr);
    ~TfrmKeySelect() override;

    // Loads the keyword table and lists its names in table order. False when
    // the file cannot be read as a keyword table; the list then keeps what it
    // showed.
    bool LoadPkrKeys(const QString &fn);
    // Loads the table named by the settings, shows the window without
    // blocking and selects the keyword (no row when the table lacks it). When
    // the table cannot be loaded, an error notice is shown instead. With a
    // cell (global coordinates) the window is placed beside it, never over it.
    void Display(const QString &keyword, const QRect &cell = QRect());
    // Shows the window modally (the caller's OnSelect may accept() it) and
    // answers QDialog::Accepted or Rejected.
    int ShowModal();
    // The selected keyword's border, pattern and name; a default legend row
    // when none is selected.
    TPatLegend CurrentPattern() const;
    // The selected keyword; empty when none.
    QString SelectedKeyword() const;

    // The window made and laid out, the settings' table loaded and one
    // paint of it done off screen; nothing is shown.
    void Prepare();

    // Set by the caller before showing the window; told the chosen keyword.
    std::function<void(const QString &keyword)> OnSelect;

    // The commands of the buttons.
    void SelectClick();
    void HelpClick();
    void KeyEditClick();

    const TKeyList &Keys() const { return *m_keys; }
    QListWidget *lbKeywords() const { return m_list; }
    QPushButton *btnKeyEdit() const { return m_keyEdit; }
    QPushButton *btnSelect() const { return m_select; }
    QPushButton *btnClose() const { return m_close; }
    QPushButton *btnHelp() const { return m_help; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SelectName(const QString &keyword);
    // Moves the window back inside the desktop's work area.
    void KeepOnDesktop();
    // Places the window beside the cell: right of it, else left, below or
    // above, whichever fits the work area; the cell stays uncovered.
    void PlaceBeside(const QRect &cell);

    std::unique_ptr<TKeyList> m_keys;
    QListWidget *m_list = nullptr;
    QPushButton *m_keyEdit = nullptr;
    QPushButton *m_select = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_help = nullptr;
};

// The one picker shared by the grids, made on first use.
TfrmKeySelect &SharedKeywordPicker();
// Makes the shared picker ready while nobody waits for it (its window, the
// keyword table, the pattern library and fonts of its swatches), so that a
// keyword cell opens it at once. Nothing is shown; a table that cannot be
// read is left for the open to report.
void PrepareSharedKeywordPicker();
// Hides the shared picker when it shows (Esc in the grid it serves); true
// when it was showing.
bool HideSharedKeywordPicker();

// The pattern legend's way of adding a row: a picker on the settings' keyword
// table, shown modally; a chosen keyword ends it. True with the keyword's
// border, pattern and name in legend; false (legend untouched) when the user
// closed the picker or the table could not be loaded (with an error notice).
bool SelectKeywordPattern(TPatLegend &legend, QWidget *parent = nullptr);
