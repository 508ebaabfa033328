#pragma once
// The scroll box that holds one section surface of the design window and
// reports its scroll positions (HorizPos, VertPos), with the keys of the
// section boxes:
// - Page Up / Page Down: one client height up or down, stopping at the ends;
// - End: to the right end, or when already there to the bottom;
// - Home: to the left end, or when already there to the top;
// - arrows: one step of the bar, within its range (the box keeps the arrow
//   keys for itself).
// Every move is stored and reported through HorizMoved / VertMoved.

#include <QScrollArea>

class TScrollTrack : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollTrack(QWidget *parent = nullptr);
    ~TScrollTrack() override;

    // The last reported positions.
    int HorizPos() const { return m_horizPos; }
    int VertPos() const { return m_vertPos; }
    // Moves the bar (within its range), stores where it went and reports it.
    void SetHorizPos(int value);
    void SetVertPos(int value);
    // True when the content is wider (taller) than the box shows.
    bool HorzEnabled() const;
    bool VertEnabled() const;

signals:
    void HorizMoved();
    void VertMoved();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void StoreHoriz();
    void StoreVert();

    int m_horizPos = 0;
    int m_vertPos = 0;
};
