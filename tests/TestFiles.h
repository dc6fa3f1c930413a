#pragma once

// Test helpers for files: the one way the tests write and read whole files.

#include <QByteArray>
#include <QFile>
#include <QString>

// Replaces the file's content by bytes (an empty file for none); false when
// the file cannot be written whole. Use as QVERIFY(writeFile(...)).
[[nodiscard]] inline bool writeFile(const QString &path, const QByteArray &bytes = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

// The whole content of a file; missing (empty unless given) when it cannot
// be read.
inline QByteArray readFile(const QString &path, const QByteArray &missing = {})
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return missing;
    return f.readAll();
}
