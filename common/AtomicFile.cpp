#include "common/AtomicFile.h"

#include "common/Error.h"

#include <QSaveFile>

bool WriteAll(QIODevice &out, QByteArrayView data)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const qint64 n = out.write(p, left);
        if (n <= 0)
            return false;
        p += n;
        left -= qsizetype(n);
    }
    return true;
}

void WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         const std::function<QString(AtomicWriteStep, const QSaveFile &)> &failure)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw QvError(failure(AtomicWriteStep::Open, file));
    bool written = false;
    try {
        written = write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!written) {
        // The message first: dropping the file replaces the reason.
        const QString message = failure(AtomicWriteStep::Write, file);
        file.cancelWriting();
        throw QvError(message);
    }
    if (!file.commit())
        throw QvError(failure(AtomicWriteStep::Commit, file));
}
