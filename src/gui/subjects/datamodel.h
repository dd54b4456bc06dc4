#pragma once

#include "core/coding/settingssnapshot.h"
#include "core/data/document.h"
#include "core/data/filesetloader.h"
#include "core/data/subjectfile.h"
#include "core/data/subjecthandle.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QSharedPointer>

class DatParser;

// The loaded subjects of the window's document, presented as a one-column
// table in key order. While nothing is loaded it reports a single
// placeholder row that carries the empty-list hint and no subject.
class DataModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        SubjectTitleRole = Qt::UserRole + 100,
        ResponsesTextRole,
        SubjectIconRole,
        // The subject's SubjectHandle.
        SubjectHandleRole,
        FilePathRole,
        EmptyHintRole,
        ScoredRole,
        HasNotesRole,
        StoryCountRole,
        WritableRole,
        // Whether the participant's words of a story differ from its original.
        WordsChangedRole,
    };
    Q_ENUM(Roles)

    explicit DataModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Every change of a subject goes through the document; the list is told
    // of loads and removals made through this model.
    Document &document() { return m_document; }
    const Document &document() const { return m_document; }
    const SubjectMap &subjects() const { return m_document.subjects(); }

    // The subject of a row; null for the placeholder row.
    static SubjectHandle handle(const QModelIndex &index);
    // The record of a row of this model, for reading now, or null for the
    // placeholder row and for an index of another model.
    static const SubjectFile *subjectFile(const QModelIndex &index);

    // Loads files read before one after the other, each with the checks of a
    // file set, and returns each file's outcome in the order given. The list
    // takes them in as one change; their saves run in the background.
    QList<FileSetLoader::Outcome> load(const QList<QSharedPointer<DatParser>> &files);
    // The saves of the removed subjects are finished first.
    void removeSubjects(const QModelIndexList &indexes);
    // Saves run in the background: returns once every save of the loaded
    // subjects is written and reported.
    void finishSaves();

    // Tells every listener that any row may have changed.
    void announceAllRowsChanged();

    // What the window found for the subject it shows; others are compared
    // with their originals when their row is first drawn. Like the record's
    // own changes, these tell no listener: the view is drawn anew.
    void setWordsChanged(const SubjectKey &key, bool changed);
    // The code settings changed: every comparison is made again.
    void forgetWordsChanged();
    // The settings that the rows and the comparisons follow; every record
    // loaded before or after takes its row filter.
    void setSettings(const SettingsSnapshot &settings);

signals:
    void currentItemDeleted();

private:
    void indexRows();
    void applyStoryFilter();
    QVariant subjectData(const SubjectKey &key, int role) const;
    bool wordsChanged(const SubjectKey &key, const SubjectFile &subject) const;

    Document m_document;
    // The subjects in row order, so that a row costs no walk of the map.
    QList<SubjectKey> m_rows;
    QIcon m_subjectIcon;
    mutable QHash<SubjectKey, bool> m_wordsChanged;
    SettingsSnapshot m_settings;
};
