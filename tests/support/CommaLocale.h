#pragma once
// The C library's locale set, for as long as the object lives, to one that
// writes numbers with a decimal comma (de_DE.UTF-8, which scripts/deps
// generates), as a user's machine may have it: readers and writers of files
// must give the same numbers under it. The locale before is put back after.

#include <clocale>
#include <string>

class TCommaDecimalLocale {
public:
    TCommaDecimalLocale() : m_before(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~TCommaDecimalLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
    TCommaDecimalLocale(const TCommaDecimalLocale &) = delete;
    TCommaDecimalLocale &operator=(const TCommaDecimalLocale &) = delete;

    // False when the machine lacks the locale (scripts/deps makes it).
    bool Active() const { return m_active; }

private:
    std::string m_before;
    bool m_active = false;
};

// The "C" locale's numbers until Restore() (or the end of the scope): for a
// test that makes its input with a library that writes numbers through
// printf, as a spreadsheet program would write them on any machine.
class TCNumericLocale {
public:
    TCNumericLocale() : m_before(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
    ~TCNumericLocale() { Restore(); }
    TCNumericLocale(const TCNumericLocale &) = delete;
    TCNumericLocale &operator=(const TCNumericLocale &) = delete;
    void Restore()
    {
        if (!m_restored)
            std::setlocale(LC_NUMERIC, m_before.c_str());
        m_restored = true;
    }

private:
    std::string m_before;
    bool m_restored = false;
};
