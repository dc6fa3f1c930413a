#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;
class QSaveFile;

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
// failure(step, file) is raised; an exception from write() passes through
// after the temporary file is dropped.
void WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         const std::function<QString(AtomicWriteStep, const QSaveFile &)> &failure);
