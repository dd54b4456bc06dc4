#pragma once

#include "core/data/changeorigin.h"
#include "core/data/subjecthandle.h"

#include <QString>

// One change of a subject's values, as every path that changes one asks the
// Document for it: a story's field takes a new value, or a field goes from
// every story of the subject.
struct Edit
{
    enum Kind
    {
        SetValue,
        RemoveField,
    };

    static Edit setValue(SubjectHandle subject, int story, const QString &field,
                         const QString &value, const ChangeCause &cause = ChangeOrigin::Menu)
    {
        return {SetValue, subject, story, field, value, cause};
    }
    // Written at once, as a removal from the subject list is.
    static Edit removeField(SubjectHandle subject, const QString &field,
                            const ChangeCause &cause = ChangeOrigin::Menu)
    {
        return {RemoveField, subject, -1, field, QString(), cause};
    }

    Kind kind = SetValue;
    SubjectHandle subject;
    // 0-based; unused for a removal.
    int story = -1;
    QString field;
    QString value;
    ChangeCause cause = ChangeOrigin::Menu;
};
