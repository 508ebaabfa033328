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
