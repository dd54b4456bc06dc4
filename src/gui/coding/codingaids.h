#pragma once

#include "core/coding/codescheme.h"
#include "core/coding/settingssnapshot.h"
#include "gui/coding/codeinfo.h"

#include <QMetaObject>

#include <memory>

class CodeCompleter;
class CodesPanel;
class CodingSession;
class Highlighter;
class PatternSearcher;
class QLabel;
class ResponseEdit;

// What helps the scorer code the shown response: the marks of the codes and
// of the search text in the editor, the completion of codes, the codes panel
// with its counts and the Info box. All of them share one reading of the code
// settings until the next change.
class CodingAids
{
public:
    struct Widgets
    {
        ResponseEdit *response;
        CodesPanel *panel;
        QLabel *wordCount;
        QLabel *codesInfo;
    };

    CodingAids(const Widgets &widgets, const CodingSession *session,
               std::shared_ptr<PatternSearcher> searcher);
    // The editor outlives the aids.
    ~CodingAids();

    void applySettings(const SettingsSnapshot &settings);
    void setSearchText(const QString &text);
    // Highlighting anew reports the editor's text as changed although it is
    // not; storing it then would store the editor's rendering of the text.
    void rehighlight();
    // The counts of the subject's stories other than the shown one.
    void countOtherStories();
    // The word count and the codes of the shown response.
    void updateStoryInfo();

private:
    void updateCodeInfo();
    // Without the unknown code that the cursor ends while it begins a legal
    // one: the code being typed.
    QList<CodeFinding> findingsBesideTyping();

    Widgets m_widgets;
    const CodingSession *m_session;
    std::shared_ptr<PatternSearcher> m_searcher;
    Highlighter *m_highlighter;
    CodeCompleter *m_completer;
    SettingsSnapshot m_settings;
    CodeScheme m_scheme = m_settings.codeScheme();
    CodeInfo m_info;
    // Whether the Info box leaves out the code being typed.
    bool m_typedCodeLeftOut = false;
    QMetaObject::Connection m_cursorMoves;
};
