#pragma once

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <locale.h>
#endif

// While it lives, the calling thread writes and reads numbers with C's
// decimal point. Qt sets the user's locale for the C library at start, and
// a library that prints numbers with printf (the Excel writer) would write
// "0,5" into a file whose format wants "0.5" under a German locale.
class CNumericLocale
{
public:
    CNumericLocale();
    ~CNumericLocale();

    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
#if defined(Q_OS_UNIX)
    locale_t m_numeric = nullptr;
    locale_t m_previous = nullptr;
#endif
};
