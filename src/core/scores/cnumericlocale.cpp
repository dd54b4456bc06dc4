/*
 * Gives the calling thread a copy of the global locale with C's numeric part.
 */
#include "core/scores/cnumericlocale.h"

#if defined(Q_OS_UNIX)

CNumericLocale::CNumericLocale()
    : m_numeric(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE)))
{
    if (m_numeric)
        m_previous = uselocale(m_numeric);
}

CNumericLocale::~CNumericLocale()
{
    if (!m_numeric)
        return;
    // Switched back first: a locale in use must not be freed.
    uselocale(m_previous);
    freelocale(m_numeric);
}

#else

CNumericLocale::CNumericLocale() = default;
CNumericLocale::~CNumericLocale() = default;

#endif
