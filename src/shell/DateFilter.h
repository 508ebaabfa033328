#pragma once
// The filter with which a compile keeps only the dated data that fall on one
// date or within a date range. It takes its settings from the settings object
// the command gives it when it is made, and writes them back there when it is
// destroyed.

#include "platform/Compat.h"
#include "shell/QdDna.h"

class TTimeDateFilter {
public:
    explicit TTimeDateFilter(TDNA &settings);
    ~TTimeDateFilter();  // writes the filter's settings back
    TTimeDateFilter(const TTimeDateFilter &) = delete;
    TTimeDateFilter &operator=(const TTimeDateFilter &) = delete;

    // True when the date passes the filter (ends of a range included, 1e-7
    // days of tolerance; without UseTime only whole days count).
    bool DateWithinRange(TDateTime ADate) const;

    TDateTime StartDateTime() const { return fStartDateTime; }
    TDateTime EndDateTime() const { return fEndDateTime; }
    // Store the value; the compared StartDate / EndDate take its whole day.
    void SetStartDateTime(TDateTime value);
    void SetEndDateTime(TDateTime value);

    TFilterType FilterType = ftNone;
    bool UseTime = false;
    TDateTime ExactDate = 0;      // compared against (whole day without UseTime)
    TDateTime ExactDateTime = 0;  // as set
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;

private:
    TDNA &m_settings;
    TDateTime fStartDateTime = 0;
    TDateTime fEndDateTime = 0;
};
