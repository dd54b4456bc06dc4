#pragma once

#include "core/settings/appsettings.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The settings store of one run of the tool: a private copy of a settings file,
// read as the window reads it. The user's file is only read, never written.
class ToolSettings
{
public:
    ToolSettings() = default;

    ToolSettings(const ToolSettings &) = delete;
    ToolSettings &operator=(const ToolSettings &) = delete;

    // Opens the copy of filePath, or of the window's settings file when filePath
    // is empty; a missing window settings file reads as the defaults. False
    // with error set when the file cannot be used.
    bool open(const QString &filePath, QString &error);

private:
    static bool copySettingsFile(const QString &source, const QString &target, bool mustExist,
                                 QString &error);

    // Declared first so that it outlives the store that writes into it.
    QTemporaryDir m_copyDir;
    std::unique_ptr<AppSettings> m_settings;
};
