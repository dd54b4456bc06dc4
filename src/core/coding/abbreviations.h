#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The abbreviations after which a full stop ends no sentence: the list kept
// in the resources and those the scorer added, compared without regard to
// case.
class Abbreviations
{
public:
    // added: entries as the scorer typed them, each with or without its
    // final full stop.
    explicit Abbreviations(const QStringList &added = {});

    // The list kept in the resources, each entry with its final full stop.
    static QStringList builtIn();

    // Whether word, with its final full stop ("Dr.", "z.B."), is one of them.
    bool contains(QStringView word) const;

private:
    // Sorted without regard to case, for a search that copies nothing.
    QList<QString> m_entries;
};
