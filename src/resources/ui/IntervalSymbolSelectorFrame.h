#pragma once
// The interval symbol picker: the 30 interval symbols in a grid, drawn in the
// chosen colours with or without border, and the picked one large in a preview
// whose aspect a slider stretches.

#include "shell/TypeDefs.h"

#include <QFrame>
#include <QImage>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QSlider;
class QSplitter;
class ThxColorButton;

// The grid of symbol cells; it draws, tells the symbol under the pointer and
// reports the cell a user picks.
class TIntervalSymbolGrid : public QWidget {
    Q_OBJECT
public:
    explicit TIntervalSymbolGrid(QWidget *parent = nullptr);

    int ColCount() const { return m_columns; }
    void SetColCount(int columns);
    // The symbol of the selected cell.
    int Selected() const { return m_selected; }
    void SelectSymbol(int symbol);
    void SetLook(TColor background, TColor foreground, bool border);

    // The symbol of the cell at a point of the grid, 0 outside any cell.
    int SymbolAt(QPoint point) const;
    QRect CellRect(int symbol) const;

signals:
    void SymbolSelected(int symbol);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_columns = 1;
    int m_selected = 1;
    TColor m_background = clWhite;
    TColor m_foreground = clBlue;
    bool m_border = true;
};

// The preview image: white, with the symbol drawn into it when asked.
class TIntervalSymbolPreview : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    const QImage &Image() const { return m_image; }
    void Draw(int symbol, int aspect, TColor background, TColor foreground, bool border);

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
};

class TInterval_Symbol_Selector_Frame : public QFrame {
    Q_OBJECT
public:
    explicit TInterval_Symbol_Selector_Frame(QWidget *parent = nullptr);

    int Active_Symbol = 1;

    // Takes the symbol number, both colours and the border flag.
    void SetSymbol(const TSymbolRec &sym);
    // Index, colours and border from the controls; the caller sets Bitmapped.
    TSymbolRec GetSymbol() const;
    // Selects the cell of Active_Symbol and repaints the grid.
    void Redraw();
    void Preview_Symbol();

    TIntervalSymbolGrid *Grid() const { return m_grid; }
    TIntervalSymbolPreview *Preview_Image() const { return m_preview; }
    QSlider *Aspect_Slider() const { return m_aspectSlider; }
    ThxColorButton *Foreground() const { return m_foreground; }
    ThxColorButton *Background() const { return m_background; }
    QCheckBox *Border() const { return m_border; }
    QLabel *Status_Label() const { return m_statusLabel; }
    QSplitter *Splitter1() const { return m_splitter; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ArrangeGrid();
    void AttributesChanged();
    void SymbolPicked(int symbol);

    QSplitter *m_splitter = nullptr;
    QWidget *m_centralPanel = nullptr;
    QScrollArea *m_gridArea = nullptr;
    TIntervalSymbolGrid *m_grid = nullptr;
    QGroupBox *m_verticalGroup = nullptr;
    TIntervalSymbolPreview *m_preview = nullptr;
    QSlider *m_aspectSlider = nullptr;
    QLabel *m_statusLabel = nullptr;
    ThxColorButton *m_foreground = nullptr;
    ThxColorButton *m_background = nullptr;
    QCheckBox *m_border = nullptr;
};
