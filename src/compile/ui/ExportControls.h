#pragma once
// The controls the export option dialogs share: a file name edit with its
// browse button, the "Color Depth" list, the margin edits in the user's unit
// and the "OK", "Cancel", "&Help" button row.

#include "compile/RasterExport.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A file name edit with a browse button that asks for a file to save to.
// The edit's hint always shows its whole text.
class TSaveFileEdit : public QWidget {
    Q_OBJECT
public:
    explicit TSaveFileEdit(QWidget *parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString &name);
    QLineEdit *Edit() const { return m_edit; }
    QToolButton *BrowseButton() const { return m_browse; }

    // The chooser's filter ("PNG (*.png)|*.png"), default extension, first
    // folder and whether it asks before replacing a file.
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    bool OverwritePrompt = false;

signals:
    void FileNameChanged(const QString &name);
    // The user typed a name or chose one with the browse button (not a name
    // set by the program).
    void FileNameChosen(const QString &name);

private:
    void Browse();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_browse = nullptr;
};

// The "Color Depth" list: "True Color", "Gray Scale", "Black and White" and
// an empty fourth item, which means black and white too.
QComboBox *NewColorDepthList(QWidget *parent);
void SetColorDepth(QComboBox &list, TColorDepth depth);
TColorDepth ColorDepthOf(const QComboBox &list);

// A display option ("Display Pdf", "Display in Default Viewer"): ticked as
// display says while a program can show the file; when missingViewer says
// what is missing instead, it is off and disabled with that as its hint.
void SetDisplayOption(QCheckBox &box, bool display, const QString &missingViewer);

// The unit a dialog shows lengths in: inches (factor 1) or centimetres
// (factor 2.54); lengths are kept in thousandths of an inch.
struct TLengthUnit {
    QString Name;   // "in" or "cm"
    double Factor;  // user units per inch
};
TLengthUnit LengthUnit(bool inches);

// A margin edit: two decimals, in the unit's lengths.
QDoubleSpinBox *NewMarginEdit(QWidget *parent);
// A margin edit with its unit label after it, as one form row.
QHBoxLayout *MarginRow(QWidget *edit, QLabel *unit);
void SetMargin(QDoubleSpinBox &edit, int thousandths, const TLengthUnit &unit);
// The edit's value in thousandths of an inch, to the nearest integer.
int MarginOf(const QDoubleSpinBox &edit, const TLengthUnit &unit);

// The button row of an options dialog: "OK" (the default button), "Cancel"
// and "&Help", which opens the help topic.
struct TDialogButtons {
    QPushButton *Ok = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Help = nullptr;
    QDialogButtonBox *Row = nullptr;
};
TDialogButtons NewDialogButtons(QDialog &dialog, const QString &helpTopic);
