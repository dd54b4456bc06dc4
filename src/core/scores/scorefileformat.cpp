/*
 * Translates score file formats to their lower-case names and dialog filters, and finds a format
 * again from a name or a file suffix. name() holds the only spelling; the lookups walk the formats
 * array through it, so a new format needs an entry there as well as a case in both switches.
 */
#include "core/scores/scorefileformat.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ScoreFileFormats {

namespace {

constexpr ScoreFileFormat formats[] = {ScoreFileFormat::Csv, ScoreFileFormat::Tsv,
                                       ScoreFileFormat::Xlsx, ScoreFileFormat::Sav};

} // namespace

QString name(ScoreFileFormat format)
{
    switch (format) {
    case ScoreFileFormat::Csv:
        return QStringLiteral("csv");
    case ScoreFileFormat::Tsv:
        return QStringLiteral("tsv");
    case ScoreFileFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ScoreFileFormat::Sav:
        return QStringLiteral("sav");
    }
    return {};
}

QStringList names()
{
    QStringList result;
    for (ScoreFileFormat format : formats)
        result << name(format);
    return result;
}

// The comparison is exact: "csv" is found, "CSV" gives nullopt.
std::optional<ScoreFileFormat> fromName(const QString &text)
{
    for (ScoreFileFormat format : formats) {
        if (name(format) == text)
            return format;
    }
    return std::nullopt;
}

std::optional<ScoreFileFormat> fromFileName(const QString &fileName)
{
    // suffix() is the part after the last dot, so "scores.v2.SAV" is looked up as "sav". A name
    // without a dot has an empty suffix, which matches no format.
    return fromName(QFileInfo(fileName).suffix().toLower());
}

QString fileFilter(ScoreFileFormat format)
{
    switch (format) {
    case ScoreFileFormat::Csv:
        return QCoreApplication::translate("ScoreFileFormats", "Comma-separated values (*.csv)");
    case ScoreFileFormat::Tsv:
        return QCoreApplication::translate("ScoreFileFormats", "Tab-separated values (*.tsv)");
    case ScoreFileFormat::Xlsx:
        return QCoreApplication::translate("ScoreFileFormats", "Excel workbook (*.xlsx)");
    case ScoreFileFormat::Sav:
        return QCoreApplication::translate("ScoreFileFormats", "SPSS data (*.sav)");
    }
    return {};
}

} // namespace ScoreFileFormats
