#pragma once
// The ruler above the design window's sections (TSMRuler, and TScaledRuler
// whose scale shrinks by Scaler, 1 / zoom), with a position marker that
// follows the pointer.
//
// The scale is drawn once into an off-screen picture, kept until a property
// changes, and copied to the screen in one piece; moving the marker repaints
// only the one-pixel strips of its old and new places.

#include "designer/RulerScale.h"
#include "platform/Compat.h"

#include <QImage>
#include <QWidget>

class TSMRuler : public QWidget {
    Q_OBJECT
public:
    explicit TSMRuler(QWidget *parent = nullptr);
    ~TSMRuler() override;

    TSMDirection Direction() const { return m_direction; }
    // Also tells the window where the ruler belongs (AlignEdge).
    void SetDirection(TSMDirection value);
    // The window edge the ruler is aligned to: top for smdHorizontalUp,
    // bottom for smdHorizontalDown, left and right for the vertical ones.
    Qt::Edge AlignEdge() const;
    TSMMeasure Measure() const { return m_measure; }
    void SetMeasure(TSMMeasure value);
    int MarginStart() const { return m_marginStart; }
    void SetMarginStart(int value);
    int MarginEnd() const { return m_marginEnd; }
    TColor MarginColor() const { return m_marginColor; }
    void SetMarginColor(TColor value);
    int OffsetStart() const { return m_offsetStart; }
    void SetOffsetStart(int value);
    int OffsetEnd() const { return m_offsetEnd; }
    TColor PositionColor() const { return m_positionColor; }
    void SetPositionColor(TColor value);
    // The ruler's background.
    TColor Color() const { return m_color; }
    void SetColor(TColor value);

    int Position() const { return m_position; }
    // Moves the marker, unless the move is smaller than PositionStep.
    void SetPosition(int value);
    int PositionStep() const { return m_positionStep; }
    void SetPositionStep(int value) { m_positionStep = value; }

    // The scale as it is painted, without the marker (made when needed).
    const QImage &ScaleImage();
    // The ticks the scale shows (the visible part of the walk).
    std::vector<TRulerTick> Ticks() const;

protected:
    virtual TRulerScale Scale(int ppi) const;
    // Where the scale's origin lies, in pixels along the ruler.
    virtual double ScaleStart() const;
    // The shaded margins as [from, to) pixel ranges along the ruler.
    struct Span {
        int From = 0;
        int To = 0;
    };
    virtual Span StartMargin() const;
    virtual Span EndMargin() const;
    int Length() const;
    // Drops the cached scale picture and repaints later.
    void Invalidate();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void RenderScale();
    QRect MarkerStrip(int position) const;

    TColor m_positionColor = clWhite;
    TSMDirection m_direction = smdHorizontalUp;
    TSMMeasure m_measure = smmCentimetre;
    int m_marginStart = 0;
    int m_marginEnd = 0;
    TColor m_marginColor = clBtnShadow;
    int m_offsetStart = 0;
    int m_offsetEnd = 0;
    int m_position = 0;
    int m_positionStep = 1;
    TColor m_color = clBtnFace;
    QImage m_scale;
    bool m_scaleValid = false;
};

class TScaledRuler : public TSMRuler {
    Q_OBJECT
public:
    explicit TScaledRuler(QWidget *parent = nullptr);
    ~TScaledRuler() override;

    double Scaler() const { return m_scaler; }
    // Only a value above 0 is taken; the ruler is repainted at once.
    void SetScaler(double value);

protected:
    TRulerScale Scale(int ppi) const override;
    double ScaleStart() const override;
    Span StartMargin() const override;
    Span EndMargin() const override;

private:
    double m_scaler = 1.0;
};
