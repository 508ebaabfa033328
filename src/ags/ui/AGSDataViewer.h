#pragma once
// The AGS data viewer: one AGS group in a grid (one column per heading, or
// transposed for the one-row groups PROJ and TRAN), or the list of a file's
// groups. From a group it shows the dictionary's structure of that group;
// from the transposed view it adds the values to the import's project notes.
//
// The grid reads like a string grid: row 0 is the title row (shown in the
// grid's header, so it stays in view), the rows and columns below the fixed
// ones are the data. Cell and RowCount count rows that way.

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QPushButton;
class QTableWidget;
class TAGSReader;
class TInputBlockAgs;

class TfrmAGSDataViewer : public QDialog {
public:
    explicit TfrmAGSDataViewer(QWidget *owner = nullptr);
    ~TfrmAGSDataViewer() override;

    void SetBlock(const QString &Title, TInputBlockAgs *ImportBlock);
    void SetBlockVert(const QString &Title, TInputBlockAgs *ImportBlock);
    void ShowAvailableBlocks(const TAGSReader &Reader);

    // Where the project notes (RTF) come from and go to.
    std::function<void(QString &)> OnReadNoteText;
    std::function<void(const QString &)> OnSaveNoteText;
    QString NoteText() const;
    void SetNoteText(const QString &text);

    QTableWidget *Grid() const { return m_grid; }
    QPushButton *btnClose() const { return m_btnClose; }
    QPushButton *btnStruct() const { return m_btnStruct; }
    QPushButton *btnSaveNotes() const { return m_btnSaveNotes; }

    // The grid as a string grid: rows counted with the title row.
    int RowCount() const;
    int ColCount() const;
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    QString Cell(int Col, int Row) const;
    // Whether the cell is drawn tinted: the first, third, fifth ... row
    // below the fixed rows, outside the fixed columns.
    bool IsTintedCell(int Col, int Row) const;
    // Every other data row, in the desktop's alternate row colour as every
    // grid of the program shows it.
    static QColor TintColor();
    static constexpr int DefaultColWidth = 74;

    void btnStructClick();
    // A new viewer (owned by this one) of the dictionary's structure of the
    // shown group; raises when the dictionary lacks the group.
    std::unique_ptr<TfrmAGSDataViewer> CreateStructureViewer();
    void btnSaveNotesClick();
    // Fits every column to its widest text: at least the default width, at
    // most the width of the grid.
    void SizeColumns();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Empties the grid into a string grid of that shape.
    void ResetGrid(int RowCount, int ColCount, int FixedRows, int FixedCols);
    void SetCell(int Col, int Row, const QString &Text);
    // The caption for a group: "View Data - title (name)" or "View Data - name".
    void SetGroupCaption(const QString &Title);
    // A viewer already on screen is refilled in place: size its columns now.
    void Refilled();
    // The notes heading: the caption after its first " - " (at most 99 characters).
    QString NotesHeading() const;

    TInputBlockAgs *m_block = nullptr;  // the reader's block; not owned
    QTableWidget *m_grid = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnStruct = nullptr;
    QPushButton *m_btnSaveNotes = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
};
