// Any code settings, search text and response: building the code patterns,
// counting codes and words, and highlighting a response must end, whatever
// the patterns are (invalid, matching the empty text, or pathological).
// libFuzzer's -timeout turns an endless loop into a finding.
//
// Input lines: the code syntax, the legal codes of each group, the group
// colours separated by blanks, the search text, then the response, whose
// further line feeds make further blocks of the document.

#include "core/coding/codepatterns.h"
#include "core/coding/settingssnapshot.h"
#include "core/data/matchdeadline.h"
#include "core/settings/appsettings.h"
#include "core/settings/settingskeys.h"
#include "fuzztesting.h"
#include "gui/coding/highlighter.h"

#include <QApplication>
#include <QTextEdit>

#include <cstddef>
#include <cstdint>

using namespace FuzzTesting;

namespace {

enum Line
{
    CodeSyntax,
    FirstGroup,
    Colors = FirstGroup + SettingsKeys::codeGroupCount,
    SearchText,
    Response,
    LineCount
};

void storeCodeSettings(const QStringList &fields)
{
    appSettings()->setValue(SettingsKeys::codeSyntax, fields.at(CodeSyntax));
    const QStringList colors = fields.at(Colors).split(QLatin1Char(' '));
    for (int group = 0; group < SettingsKeys::codeGroupCount; ++group) {
        appSettings()->setValue(SettingsKeys::legalCodes(group), fields.at(FirstGroup + group));
        appSettings()->setValue(SettingsKeys::codeColor(group), colors.value(group));
    }
}

void countEverything(const QString &response)
{
    const SettingsSnapshot settings = SettingsSnapshot::fromSettings();
    for (const QStringList &patterns : {settings.allLegalCodes(), settings.codePatterns()}) {
        const int codes = CodePatterns::countMatchStarts(CodePatterns::codeMatch(patterns),
                                                         response, MatchDeadline());
        require(codes >= 0 && codes <= response.size() + 1, "a code count beyond the text");
    }
    require(settings.countWords(response, MatchDeadline()) >= 0, "a negative word count");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    silenceMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt may take the arguments it knows out of the list; libFuzzer reads its own after this.
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    static QApplication application(qtArgc, qtArgv);
    useDefaultSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTextEdit editor;
    static Highlighter highlighter(&editor);

    const QStringList fields = lines(data, size, LineCount);
    storeCodeSettings(fields);
    countEverything(fields.at(Response));

    highlighter.setSettings(SettingsSnapshot::fromSettings());
    highlighter.setSearchText(fields.at(SearchText));
    editor.setPlainText(fields.at(Response));
    highlighter.rehighlight();
    return 0;
}
