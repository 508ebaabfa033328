#pragma once
// The filter with which a compile keeps only the dated data that fall on one
// date or within a date range. It takes its settings from the settings object
// the command gives it when it is made. When it is destroyed it records there
// what was changed in it (the log settings' answer), each value only where
// the settings still hold what the filter read: a run writes back no value
// it only read, and what the user set while it ran stays.

#include "platform/Compat.h"
#include "shell/QdDna.h"

class TTimeDateFilter {
public:
    explicit TTimeDateFilter(TDNA &settings);
    ~TTimeDateFilter();  // records what was changed in it (see above)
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
    const TDateFilterSettings m_read;  // what the filter was made from
    TDateTime fStartDateTime = 0;
    TDateTime fEndDateTime = 0;
};
