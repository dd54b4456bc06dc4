/*
 * Pairs every column's name with its meaning, adds the provenance entries as a second section, and
 * can lay both out as plain text.
 */
#include "core/scores/scorecodebook.h"

#include "core/scores/scoretable.h"

namespace ScoreCodebook {

QList<Section> sections(const ScoreTable &table, const ExportProvenance &provenance)
{
    Section columns{QStringLiteral("Columns"), {}};
    // Names and meanings are matched by index, so ScoreColumnMeanings::apply has to run first.
    for (qsizetype c = 0; c < table.columns.size(); ++c)
        columns.entries.append({table.columns.at(c).name, table.meanings.value(c)});
    return {columns, {QStringLiteral("How it was made"), provenance.entries()}};
}

QByteArray text(const ScoreTable &table, const ExportProvenance &provenance)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString out = provenance.title() + lineEnd;
    for (const Section &section : sections(table, provenance)) {
        // A blank line sets a section off from what stands before it; its entries follow as "name:
        // value".
        out += lineEnd + section.title + lineEnd;
        for (const ExportProvenance::Entry &entry : section.entries)
            out += entry.name + QStringLiteral(": ") + entry.value + lineEnd;
    }
    return out.toUtf8();
}

QString filePathBeside(const QString &filePath)
{
    return filePath + QStringLiteral(".codebook.txt");
}

} // namespace ScoreCodebook
