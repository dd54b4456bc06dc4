#pragma once

// Fixture files for the tests: written byte for byte, read back, and the
// bytes of a data file made of a header line and rows.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace FixtureFiles {

// Writes content to path, making the missing folders; a fixture that cannot
// be written ends the test run. Returns path.
inline QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

// The file's bytes, or none when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of every file directly in folder, by name.
inline QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString &name : names)
        files.insert(name, readFile(folder + QLatin1Char('/') + name));
    return files;
}

// Every file and folder below folder, hidden ones too, by its path relative
// to folder, with the bytes of each file: what a program left there.
inline QMap<QString, QByteArray> treeOf(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path),
                    it.fileInfo().isFile() ? readFile(path) : QByteArray("folder"));
    }
    return tree;
}

// The header line and the rows in UTF-8, lineEnd between lines and none
// after the last.
inline QByteArray dataFileBytes(const QString &header, const QStringList &rows, QStringView lineEnd)
{
    return (QStringList{header} + rows).join(lineEnd).toUtf8();
}

} // namespace FixtureFiles
