/*
 * Copies the date settings into working fields, tests dates against them, and on destruction hands
 * changed values back. Each date is held twice: as set, which is what gets recorded, and as
 * compared, cut to its whole day unless times count. The settings object is kept by reference, so
 * it must outlive the filter.
 */
#include "shell/DateFilter.h"

#include <cmath>

namespace {
// About 9 milliseconds, which absorbs rounding in the fractional part of a date.
constexpr double kTolerance = 1e-7;  // days

TDateTime wholeDay(TDateTime value)
{
    return std::trunc(value);
}

// Records one value: only one the filter changed, and only where the
// setting is still what the filter read.
template <class T>
void Record(T &setting, const T &read, const T &now)
{
    // Read 5 and now 7 stores 7 while the setting is still 5; a setting meanwhile changed to 6
    // stays 6.
    if (now != read && setting == read)
        setting = now;
}

}  // namespace

TTimeDateFilter::TTimeDateFilter(TDNA &settings) : m_settings(settings), m_read(settings)
{
    FilterType = settings.DateFilterType;
    UseTime = settings.UseTime;
    ExactDateTime = settings.ExactDate;
    SetStartDateTime(settings.StartDate);
    SetEndDateTime(settings.EndDate);
    ExactDate = UseTime ? ExactDateTime : wholeDay(ExactDateTime);
    // The setter has already cut this to a whole day, so with UseTime the full value must be put
    // back from the stored one.
    StartDate = UseTime ? fStartDateTime : wholeDay(fStartDateTime);
    EndDate = UseTime ? fEndDateTime : wholeDay(fEndDateTime);
}

TTimeDateFilter::~TTimeDateFilter()
{
    Record(m_settings.DateFilterType, m_read.DateFilterType, FilterType);
    Record(m_settings.UseTime, m_read.UseTime, UseTime);
    Record(m_settings.ExactDate, m_read.ExactDate, ExactDateTime);
    Record(m_settings.StartDate, m_read.StartDate, fStartDateTime);
    Record(m_settings.EndDate, m_read.EndDate, fEndDateTime);
}

void TTimeDateFilter::SetStartDateTime(TDateTime value)
{
    fStartDateTime = value;
    StartDate = wholeDay(value);
}

void TTimeDateFilter::SetEndDateTime(TDateTime value)
{
    fEndDateTime = value;
    EndDate = wholeDay(value);
}

bool TTimeDateFilter::DateWithinRange(TDateTime ADate) const
{
    if (FilterType == ftNone)
        return true;
    const TDateTime date = UseTime ? ADate : wholeDay(ADate);
    if (FilterType == ftExact)
        return std::fabs(ExactDate - date) <= kTolerance;
    return std::fabs(date - StartDate) <= kTolerance || std::fabs(date - EndDate) <= kTolerance ||
           (date > StartDate && date < EndDate);
}
