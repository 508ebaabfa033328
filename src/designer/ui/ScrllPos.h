#pragma once
// The scroll box that holds one section surface of the design window and
// reports its scroll positions (HorizPos, VertPos), with the keys of the
// section boxes (Page Up/Down, Home, End, arrows).

#include <QScrollArea>

class TScrollTrack : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollTrack(QWidget *parent = nullptr);
    ~TScrollTrack() override;

    int HorizPos() const;
    int VertPos() const;
    void SetHorizPos(int value);
    void SetVertPos(int value);
    bool HorzEnabled() const;
    bool VertEnabled() const;

signals:
    void HorizMoved();
    void VertMoved();
};
