/*
 * Wraps raw POSIX write, close, read and fstat on file descriptors, turning each failure into a
 * QvError that carries the caller's name for the file and the strerror text. writeAll and readAll
 * loop until the data is fully moved. descriptorOfPath maps a few path forms to descriptor
 * numbers. FdSink routes GridText output through writeAll.
 */
#include "cli/FdIo.h"

#include "common/Error.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FdIo {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void writeAll(int fd, const char *data, qsizetype size, const QString &what)
{
    while (size > 0) {
        // A short write returns fewer bytes than asked for; the pointer and count below advance by
        // n, and the loop sends the rest.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw QvError(QvText::cannotWrite(what, systemReason(errno)));
        }
        if (n == 0)  // nothing taken and no error: treat as a full device
            throw QvError(QvText::cannotWrite(what, systemReason(ENOSPC)));
        data += n;
        size -= qsizetype(n);
    }
}

void closeChecked(int fd, const QString &what)
{
    // After a failed close the descriptor is gone all the same (Linux): no retry.
    if (::close(fd) != 0 && errno != EINTR)
        throw QvError(QvText::cannotWrite(what, systemReason(errno)));
}

QByteArray readAll(int fd, const QString &what)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw QvError(QvText::cannotRead(what, systemReason(errno)));
    if (S_ISDIR(st.st_mode))
        throw QvError(QvText::cannotRead(what, systemReason(EISDIR)));

    QByteArray bytes;
    qsizetype used = 0;
    // A regular file of 1000 bytes gets 1001 bytes of room, so the final read that returns 0 needs
    // no resize. Pipes, terminals and empty-sized files start at 64 KiB instead.
    qsizetype capacity = S_ISREG(st.st_mode) && st.st_size > 0 ? qsizetype(st.st_size) + 1 : 1 << 16;
    bytes.resize(capacity);
    for (;;) {
        // The buffer doubles only when full, so the number of reallocations grows with the
        // logarithm of the input size.
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw QvError(QvText::cannotRead(what, systemReason(errno)));
        }
        if (n == 0)
            break;
        used += qsizetype(n);
    }
    bytes.truncate(used);
    return bytes;
}

int descriptorOfPath(const QString &path)
{
    if (path == u"/dev/stdout")
        return STDOUT_FILENO;
    if (path == u"/dev/stderr")
        return STDERR_FILENO;
    // At most nine digits keeps toInt inside int range, so "/dev/fd/3" yields 3, while a ten-digit
    // number or "/dev/fd/x" gives -1.
    static const QRegularExpression numbered(QStringLiteral("^/(?:dev/fd|proc/self/fd)/(\\d{1,9})$"));
    const QRegularExpressionMatch m = numbered.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool FdSink::write(const QByteArray &bytes)
{
    writeAll(m_fd, bytes.constData(), bytes.size(), m_what);
    // A failure throws inside writeAll, so returning reports success.
    return true;
}

} // namespace FdIo
