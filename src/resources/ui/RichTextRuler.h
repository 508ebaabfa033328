#pragma once
// A plain ruler over a text editor: ticks in points, inches or millimetres
// from the editor's left text edge.

#include <QWidget>

class RichTextRuler : public QWidget {
    Q_OBJECT
public:
    explicit RichTextRuler(QWidget *parent = nullptr);

    // 0 points, 1 inches, 2 millimetres.
    int Measurement() const { return m_measurement; }
    void SetMeasurement(int measurement);
    // Pixels from the ruler's left edge to the text's left edge.
    void SetOrigin(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_measurement = 1;
    int m_origin = 0;
};
