#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;
class QFileDevice;

// Writes all of data to out, however many calls it takes; false when the
// device takes no more (a full disk, a closed pipe).
bool WriteAll(QIODevice &out, QByteArrayView data);

// The steps of an atomic write, for the failure message.
enum class AtomicWriteStep { Open, Write, Commit };

// Replaces the file at path whole or not at all: write() fills a temporary
// file in the same folder, which takes the file's place only when everything
// was written. The temporary file is unbuffered, so a short write (a full
// disk) shows at once and is never committed. When write() returns false or
// a step fails, the old file stays as it was and a QvError with
// failure(step, file) is raised (file.errorString() still holds the system's
// reason); an exception from write() passes through after the temporary file
// is dropped.
//
// A path that names something other than a regular file or a folder (a FIFO,
// a terminal, a device node, or a link to one) is written into directly and
// never replaced: a device stays a device, also for root. A file-size limit
// shows as a failed write ("File too large"), not as the end of the process.
void WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         const std::function<QString(AtomicWriteStep, const QFileDevice &)> &failure);

// True when path names (through links) an existing file that is neither a
// regular file nor a folder: such a file is written in place.
bool IsSpecialFile(const QString &path);
