#pragma once

// Test helpers for files: the one way the tests write and read whole files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

// Makes a special file at path, in a test's temporary folder, for writing
// into: kind "fifo" a FIFO, "full" a node of the device that is always full,
// anything else a node of the device that takes and drops every byte.
// Returns empty when it is there and can be opened; otherwise why not (a
// device node needs root and a folder not mounted nodev):
//   const QString missing = makeSpecialFile(node, kind);
//   QVERIFY2(missing.isEmpty() || kind != u"fifo", qPrintable(missing));
//   if (!missing.isEmpty()) QSKIP(qPrintable(missing));
[[nodiscard]] inline QString makeSpecialFile(const QString &path, QStringView kind)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo")
        return ::mkfifo(name.constData(), 0600) == 0 ? QString() : QStringLiteral("cannot make a FIFO");
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, kind == u"full" ? 7 : 3)) != 0)
        return QStringLiteral("cannot make a device node here (needs root)");
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return QStringLiteral("device nodes cannot be opened in the temporary folder");
    ::close(fd);
    return QString();
}
