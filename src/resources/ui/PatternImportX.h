#pragma once
// The pattern import window: the file patterns come from, the range of their
// numbers and the first number they take in the library.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

struct TPatternImportRange {
    int From = 1;
    int To = 100;
    int Insert = 1;
    QString FileName;
};

class TImportPatternsXFrm : public QDialog {
    Q_OBJECT
public:
    explicit TImportPatternsXFrm(QWidget *parent = nullptr);

    // Presets the three numbers; the file name always starts empty.
    void SetRange(const TPatternImportRange &range);
    TPatternImportRange Range() const;

    QLineEdit *FileNameEdit() const { return m_fileName; }
    QToolButton *BrowseButton() const { return m_browse; }
    QSpinBox *FromEdit() const { return m_from; }
    QSpinBox *ToEdit() const { return m_to; }
    QSpinBox *InsertEdit() const { return m_insert; }
    QPushButton *OkButton() const { return m_ok; }

private:
    void Browse();
    void FileNameChanged(const QString &name);

    QLineEdit *m_fileName = nullptr;
    QToolButton *m_browse = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QSpinBox *m_insert = nullptr;
    QPushButton *m_ok = nullptr;
};

// Runs the window with From, To and Insert preset and an empty file name; on
// OK the four values are the user's and the result is true.
bool ShowImportPatterns(int &From, int &To, int &Insert, QString &FileName);
