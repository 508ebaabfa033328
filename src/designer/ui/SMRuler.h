#pragma once
// The ruler above the design window's sections (TSMRuler, and TScaledRuler
// whose scale shrinks by Scaler, 1 / zoom), with a position marker that
// follows the pointer.

#include "platform/Compat.h"

#include <QWidget>

enum TSMDirection { smdHorizontalDown, smdHorizontalUp, smdVerticalLeft, smdVerticalRight };
enum TSMMeasure { smmCentimetre, smmInch, smmPixels };

class TSMRuler : public QWidget {
    Q_OBJECT
public:
    explicit TSMRuler(QWidget *parent = nullptr);
    ~TSMRuler() override;

    TSMDirection Direction() const { return m_direction; }
    void SetDirection(TSMDirection value);
    TSMMeasure Measure() const { return m_measure; }
    void SetMeasure(TSMMeasure value);
    int OffsetStart() const { return m_offsetStart; }
    void SetOffsetStart(int value);
    int OffsetEnd() const { return m_offsetEnd; }
    void SetOffsetEnd(int value);
    int Position() const { return m_position; }
    void SetPosition(int value);

protected:
    TSMDirection m_direction = smdHorizontalUp;
    TSMMeasure m_measure = smmCentimetre;
    int m_offsetStart = 0;
    int m_offsetEnd = 0;
    int m_position = 0;
};

class TScaledRuler : public TSMRuler {
    Q_OBJECT
public:
    explicit TScaledRuler(QWidget *parent = nullptr);
    ~TScaledRuler() override;

    double Scaler() const { return m_scaler; }
    // Only a value above 0 is taken.
    void SetScaler(double value);

private:
    double m_scaler = 1.0;
};
