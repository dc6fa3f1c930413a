#pragma once

#include "cli/GridText.h"

#include <QByteArray>
#include <QString>

// Plain descriptor input and output for the tool. Every read, write and close
// is checked; a failure raises QvError naming the file and the system's reason
// ("Cannot write to standard output. No space left on device").
namespace FdIo {

// The system's description of an errno value.
QString systemReason(int error);

// Writes every byte, going on after short writes and interruptions.
void writeAll(int fd, const char *data, qsizetype size, const QString &what);
// Closes fd; a delayed write error shows here.
void closeChecked(int fd, const QString &what);
// Reads to the end. A descriptor that is closed or names a folder fails.
QByteArray readAll(int fd, const QString &what);

// The descriptor named by a path such as /dev/stdout, /dev/fd/3 or
// /proc/self/fd/3, or -1 for any other path.
int descriptorOfPath(const QString &path);

// A sink over a descriptor; raises QvError on failure.
class FdSink : public GridText::Sink
{
public:
    FdSink(int fd, QString what) : m_fd(fd), m_what(std::move(what)) {}
    bool write(const QByteArray &bytes) override;

private:
    int m_fd;
    QString m_what;
};

} // namespace FdIo
