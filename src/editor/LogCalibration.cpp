/*
 * Steps through the calibration of a log picture and computes its depths. Start resets everything,
 * then SetTop, SetBase and ChooseClipStyle follow in that order, with SetTopClip and SetBaseClip
 * after them for new clip points.
 */
#include "editor/LogCalibration.h"

#include "platform/Compat.h"

#include <array>

int PictureRowAt(double screenY, double zoom)
{
    return int(Round(screenY / zoom));
}

int ScreenYOfRow(int row, double zoom)
{
    return int(Round(row * zoom));
}

void TLogCalibration::Start(double upper, double lower, int headerPixels, int footerPixels)
{
    *this = TLogCalibration();
    m_upper = upper;
    m_lower = lower;
    if (headerPixels != footerPixels) {
        m_header = headerPixels;
        m_footer = footerPixels;
    }
}

QString TLogCalibration::PromptOf(TActionMode mode)
{
    // Indexed by TActionMode, so the order must match the enum.
    static const std::array<const char *, 4> prompts = {
        "Click on point at top of log or press enter for top...",
        "Click on point at base of log or press enter for bottom...",
        "Click on clipping point at top of log ...",
        "Click on clipping point at base of log ...",
    };
    return QString::fromLatin1(prompts[size_t(mode)]);
}

QString TLogCalibration::Prompt() const
{
    return PromptOf(m_mode);
}

void TLogCalibration::SetTop(int row, double depth)
{
    m_upper = depth;
    m_header = row;
    m_mode = amBaseCal;
}

bool TLogCalibration::SetBase(int row, double depth, QString &refusal)
{
    // ApplyClip divides by the row difference, so equal rows are refused before anything is
    // stored.
    if (row == m_header) {
        refusal = QStringLiteral("The base of the log must be on another picture row than its top (row %1).").arg(row);
        return false;
    }
    m_lower = depth;
    m_footer = row;
    return true;
}

void TLogCalibration::ChooseClipStyle(TClipStyle style, int pictureHeight)
{
    switch (style) {
    case csCurrPts:
        m_done = true;
        break;
    case csNewPts:
        m_mode = amTopClip;
        break;
    case csNoClip:
        m_done = ApplyClip(0, pictureHeight);
        break;
    }
}

void TLogCalibration::SetTopClip(int row)
{
    m_clipTop = row;
    m_mode = amBaseClip;
}

void TLogCalibration::SetBaseClip(int row)
{
    m_done = ApplyClip(m_clipTop, row);
}

bool TLogCalibration::ApplyClip(int topRow, int bottomRow)
{
    if (m_footer == m_header)
        return false;
    // The scale is taken before the fields change, and each depth is moved before its row is
    // overwritten. Depths 100 and 200 at rows 50 and 250 give 0.5 per row; clipping to rows 0 and
    // 300 gives 75 and 225.
    const double perRow = (m_lower - m_upper) / double(m_footer - m_header);
    m_lower -= (m_footer - bottomRow) * perRow;
    m_footer = bottomRow;
    m_upper += (topRow - m_header) * perRow;
    m_header = topRow;
    return true;
}
