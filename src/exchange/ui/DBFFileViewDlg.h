#pragma once
// The read-only view of a dBASE table: every record in file order, deleted
// ones included, one row each under the field names, with banded rows.

#include <QColor>
#include <QDialog>
#include <QString>

class QTableView;
class TDbfViewModel;

class TdlgDBFView : public QDialog {
    Q_OBJECT
public:
    explicit TdlgDBFView(QWidget *owner = nullptr);
    ~TdlgDBFView() override;

    // Reads the table into the grid; raises (and shows nothing) when the
    // table cannot be read.
    void SetFilename(const QString &FileName);
    // Fits every column to its widest text (never below the default width).
    void Optimize();

    QTableView *Grid() const { return m_grid; }
    // The first, third, fifth... data rows are painted in this colour, the
    // record number column excepted. Rows and columns of the grid from 0.
    // The desktop's alternate row colour, as every grid of the program bands rows.
    static QColor BandColor();
    static bool IsBandedCell(int row, int column) { return row % 2 == 0 && column > 0; }
    static constexpr int DefaultColWidth = 40;

private:
    QTableView *m_grid = nullptr;
    TDbfViewModel *m_model = nullptr;
};
