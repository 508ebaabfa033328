#pragma once
// The error notices of an unattended run, collected for its report.
//
// Deep code reports its failures as notices (a data file that cannot be read,
// a log that cannot be saved); a batch run must put them into its report and
// its exit status. TBatchUiServices is the unattended UI of such runs: it
// answers every question as HeadlessUiServices does and tells the captures
// alive at that moment about every error notice.

#include "platform/HeadlessUiServices.h"

#include <QStringList>

#include <vector>

class TNoticeCapture;

class TBatchUiServices : public HeadlessUiServices {
public:
    MessageAnswer ask(const MessageRequest &request) override;

private:
    friend class TNoticeCapture;
    std::vector<TNoticeCapture *> m_captures;
};

// Collects the texts of the error notices shown while it lives, when the UI
// in use is a TBatchUiServices (otherwise it collects nothing).
class TNoticeCapture {
public:
    TNoticeCapture();
    ~TNoticeCapture();
    TNoticeCapture(const TNoticeCapture &) = delete;
    TNoticeCapture &operator=(const TNoticeCapture &) = delete;

    const QStringList &Errors() const { return m_errors; }
    // The errors collected so far; the capture starts afresh.
    QStringList Take();

private:
    friend class TBatchUiServices;
    TBatchUiServices *m_services = nullptr;
    QStringList m_errors;
};
