#include "common/AtomicFile.h"

#include "common/Error.h"

#include <QFile>
#include <QSaveFile>

#include <csignal>
#include <sys/stat.h>

namespace {

// While alive, a write beyond the file-size limit fails with EFBIG instead
// of ending the process with SIGXFSZ.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored() { m_old = std::signal(SIGXFSZ, SIG_IGN); }
    ~FileSizeSignalIgnored()
    {
        if (m_old != SIG_ERR)
            std::signal(SIGXFSZ, m_old);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

private:
    void (*m_old)(int) = SIG_ERR;
};

void writeInPlace(const QString &path, const std::function<bool(QIODevice &)> &write,
                  const std::function<QString(AtomicWriteStep, const QFileDevice &)> &failure)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw QvError(failure(AtomicWriteStep::Open, file));
    if (!write(file))
        throw QvError(failure(AtomicWriteStep::Write, file));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw QvError(failure(AtomicWriteStep::Commit, file));
}

} // namespace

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

bool IsSpecialFile(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                         const std::function<QString(AtomicWriteStep, const QFileDevice &)> &failure)
{
    const FileSizeSignalIgnored fileSizeSignal;
    if (IsSpecialFile(path)) {
        writeInPlace(path, write, failure);
        return;
    }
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
