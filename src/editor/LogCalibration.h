#pragma once
// The arithmetic and the steps of calibrating a scanned log picture: the user
// names the picture row of a known upper depth and of a known lower depth, then
// chooses how the picture is clipped. The result is the four values a bitmap
// row of the data keeps: top and base depth, header and footer picture row.
//
// Picture rows count from 0 at the top of the picture. Depths stay fractional:
// a clip row between two calibration rows gets the depth the picture's scale
// gives it, not a rounded one.

#include <QString>

enum TActionMode { amTopCal, amBaseCal, amTopClip, amBaseClip };
enum TClipStyle { csCurrPts, csNewPts, csNoClip };

// The picture row under a screen y at the zoom (screen pixels per picture
// pixel): Round(y / zoom), ties to the even row.
int PictureRowAt(double screenY, double zoom);
// The screen y of a picture row at the zoom: Round(row * zoom).
int ScreenYOfRow(int row, double zoom);

class TLogCalibration {
public:
    // The caller's values: equal header and footer rows mean "not calibrated"
    // and leave both at -1.
    void Start(double upper, double lower, int headerPixels, int footerPixels);

    TActionMode Mode() const { return m_mode; }
    // The text telling the user what to click in the current step.
    QString Prompt() const;
    static QString PromptOf(TActionMode mode);

    // amTopCal: the row of the upper depth; the step becomes amBaseCal.
    void SetTop(int row, double depth);
    // amBaseCal: the row of the lower depth. A row equal to the upper one is
    // refused (the depth per row would be undefined): false with the message
    // for the user, and the step stays. On true the caller asks for the clip
    // style and hands it to ChooseClipStyle.
    bool SetBase(int row, double depth, QString &refusal);
    // After SetBase: csCurrPts ends the calibration as it is, csNoClip widens it
    // to the whole picture (rows 0 and pictureHeight), csNewPts goes on to the
    // two clip rows.
    void ChooseClipStyle(TClipStyle style, int pictureHeight);
    // amTopClip: the top clip row; the step becomes amBaseClip.
    void SetTopClip(int row);
    // amBaseClip: the bottom clip row; the calibration moves to the clip rows
    // and ends.
    void SetBaseClip(int row);

    // Moves the calibration to new top and bottom rows, the depths following
    // the picture's depth per row. False (nothing changed) when the two
    // calibration rows are the same.
    bool ApplyClip(int topRow, int bottomRow);

    bool Done() const { return m_done; }
    double UpperDepth() const { return m_upper; }
    double LowerDepth() const { return m_lower; }
    int HeaderPixels() const { return m_header; }
    int FooterPixels() const { return m_footer; }
    int ClipTop() const { return m_clipTop; }

private:
    double m_upper = 0;
    double m_lower = 0;
    int m_header = -1;
    int m_footer = -1;
    int m_clipTop = -1;
    TActionMode m_mode = amTopCal;
    bool m_done = false;
};
