/*
 * Turns column names into SPSS variable names: unsuitable characters are replaced, reserved words
 * altered and the length limited to 64 bytes. forColumns() then numbers names that collide,
 * comparing in upper case because SPSS ignores case in names.
 */
#include "core/scores/spssvariablenames.h"

#include <QSet>

namespace SpssVariableNames {

namespace {

constexpr qsizetype maximumBytes = 64;

bool isReserved(const QString &name)
{
    static const QSet<QString> reserved = {
        QStringLiteral("ALL"), QStringLiteral("AND"), QStringLiteral("BY"), QStringLiteral("EQ"),
        QStringLiteral("GE"),  QStringLiteral("GT"),  QStringLiteral("LE"), QStringLiteral("LT"),
        QStringLiteral("NE"),  QStringLiteral("NOT"), QStringLiteral("OR"), QStringLiteral("TO"),
        QStringLiteral("WITH")};
    return reserved.contains(name.toUpper());
}

// name cut to at most bytes bytes of UTF-8, at a character's end.
QString cut(const QString &name, qsizetype bytes)
{
    QString result = name;
    // Characters outside the basic plane take two QChars; both go together, so no half of a pair
    // is left.
    while (result.toUtf8().size() > bytes)
        result.chop(result.size() >= 2 && result.at(result.size() - 1).isLowSurrogate() ? 2 : 1);
    return result;
}

QString acceptable(const QString &columnName)
{
    QString name;
    for (const QChar c : columnName)
        name += c.isLetterOrNumber() || c == QLatin1Char('_') ? c : QLatin1Char('_');
    // "2nd" becomes "v2nd", "_x" becomes "v_x" and an empty name "v".
    if (name.isEmpty() || !name.at(0).isLetter())
        name.prepend(QLatin1Char('v'));
    if (isReserved(name))
        name += QLatin1Char('_');
    return cut(name, maximumBytes);
}

} // namespace

QStringList forColumns(const QStringList &columnNames)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString &columnName : columnNames) {
        const QString base = acceptable(columnName);
        QString name = base;
        // The suffix goes on base, not on the last attempt: three columns "wc" become wc, wc_2 and
        // wc_3.
        for (int n = 2; taken.contains(name.toUpper()); ++n) {
            const QString suffix = QStringLiteral("_%1").arg(n);
            // The suffix is ASCII, so its length equals its bytes: "_2" leaves 62 bytes for the
            // base.
            name = cut(base, maximumBytes - suffix.size()) + suffix;
        }
        taken.insert(name.toUpper());
        names << name;
    }
    return names;
}

} // namespace SpssVariableNames
