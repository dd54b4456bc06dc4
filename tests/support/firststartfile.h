#pragma once

#include <QByteArray>

// The settings file of a first start, byte for byte as the program has always
// written it: the scorer edits these keys by hand, and the key set is the same
// in every install.
namespace FirstStartFile {

inline QByteArray bytes()
{
    return "[codes]\n"
           "codeSyntax=\"=[code]\"\n"
           "legalCodes0=\n"
           "legalCodes1=\n"
           "legalCodes2=\n"
           "legalCodes3=\n"
           "legalCodes4=\n"
           "legalCodes5=\n"
           "legalCodes6=\n"
           "legalCodes7=\n"
           "\n"
           "[export]\n"
           "code=[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE].txt\n"
           "\n"
           "[%General]\n"
           "sortTrials=true\n"
           "\n"
           "[rowFilter]\n"
           "field=trialcode\n"
           "regExp=story*\n"
           "\n"
           "[wordCount]\n"
           "words=nicht\n";
}

} // namespace FirstStartFile
