#pragma once

#include "core/agreement/agreementreport.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The third copy of the compared data files, the one two scorers agree on:
// where they coded a story differently, it holds A's response, B's, or one
// they edited together; everything else as the file of the side it starts
// from has it. It is written into a folder of its own and never into, or
// over, a file of either side.
class ConsensusCopy
{
    Q_DECLARE_TR_FUNCTIONS(ConsensusCopy)

public:
    enum class Choice
    {
        A,
        B,
        Edited
    };

    // A story the two scorers coded differently, and the response chosen for it.
    struct Story
    {
        AgreementReport::StoryPlace place;
        int storyIndexA = 0;
        int storyIndexB = 0;
        QString responseA;
        QString responseB;
        // The codes counted differently, with their groups, in report order.
        QStringList differingCodes;
        QList<int> differingGroups;
        Choice choice = Choice::A;
        QString editedResponse;

        QString chosenResponse() const;
    };

    // Every story the report lists a disagreement of; each starts with the
    // response of base (A or B), whose files the copy starts from.
    ConsensusCopy(const AgreementReport &report, Choice base);

    const QList<Story> &stories() const { return m_stories; }
    // The story of the report's disagreement at that index.
    int storyOf(int disagreement) const { return m_storyOfDisagreement.at(disagreement); }
    // side is A or B.
    void take(int story, Choice side);
    void edit(int story, const QString &response);

    // Why folder cannot take the copy: it is a folder of A's or B's files, or
    // a file of the copy would replace one of theirs or write through a link.
    // Empty when it can.
    QString refusal(const QString &folder) const;

    // Writes one file for each compared file into folder, made when missing,
    // and aboutFileName beside them: how the copy was made, the stories it
    // changed and each file's size and SHA-256. Every copy is made first, so
    // that nothing is written when one cannot be (a chosen response the
    // file's encoding cannot hold, say); then each file is replaced as a
    // whole. On failure error says why.
    bool write(const QString &folder, QString &error) const;

    static const QString aboutFileName;

private:
    bool makeCopy(const AgreementReport::ComparedFile &file, const QString &stagingFolder,
                  QByteArray &bytes, QString &error) const;
    QByteArray aboutText(const QList<std::pair<QString, QByteArray>> &copies) const;

    Choice m_base;
    QList<Story> m_stories;
    QList<int> m_storyOfDisagreement;
    QList<AgreementReport::ComparedFile> m_files;
    QStringList m_dataFiles;
    // The comparison's files, counts and criterion, for aboutFileName.
    AgreementReport m_compared;
};
