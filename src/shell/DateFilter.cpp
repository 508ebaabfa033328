#include "shell/DateFilter.h"

#include <cmath>

namespace {
constexpr double kTolerance = 1e-7;  // days

TDateTime wholeDay(TDateTime value)
{
    return std::trunc(value);
}
}  // namespace

TTimeDateFilter::TTimeDateFilter(TDNA &settings) : m_settings(settings)
{
    FilterType = settings.DateFilterType;
    UseTime = settings.UseTime;
    ExactDateTime = settings.ExactDate;
    SetStartDateTime(settings.StartDate);
    SetEndDateTime(settings.EndDate);
    ExactDate = UseTime ? ExactDateTime : wholeDay(ExactDateTime);
    StartDate = UseTime ? fStartDateTime : wholeDay(fStartDateTime);
    EndDate = UseTime ? fEndDateTime : wholeDay(fEndDateTime);
}

TTimeDateFilter::~TTimeDateFilter()
{
    m_settings.DateFilterType = FilterType;
    m_settings.UseTime = UseTime;
    m_settings.ExactDate = ExactDateTime;
    m_settings.StartDate = fStartDateTime;
    m_settings.EndDate = fEndDateTime;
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
