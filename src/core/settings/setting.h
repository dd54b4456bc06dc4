#pragma once

#include "core/settings/appsettings.h"

#include <QAnyStringView>
#include <QString>
#include <QVariant>

// One settings key with its default; the default's type is the setting's type.
// value() reads the living store, so no caller has to fill the store first: a
// key that is not stored reads as the default, and so does a stored value of
// another type (reported once as "ignored setting KEY").
template<typename T>
struct Setting
{
    QString key;
    T defaultValue;

    T value() const
    {
        return AppSettings::storedValue(key, QVariant::fromValue(defaultValue)).template value<T>();
    }

    // The store takes a setting wherever it takes a key.
    operator QAnyStringView() const noexcept { return key; }
};
