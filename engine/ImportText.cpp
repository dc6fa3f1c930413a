#include "engine/ImportText.h"

#include "common/Error.h"
#include "common/LargeBuffer.h"
#include "common/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

QString cutAtNul(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QString decodeUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    AdviseLargeBuffer(text.data(), text.size() * qsizetype(sizeof(QChar)));
    const QChar *end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    return cutAtNul(std::move(text));
}

QString decodeBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.sliced(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.sliced(2), QStringDecoder::Utf16BE);

    // In an 8-bit text the NUL byte is the NUL character: the text ends there.
    // (An empty view may hold no pointer at all: memchr must not see it.)
    if (const void *nul = bytes.isEmpty() ? nullptr : std::memchr(bytes.data(), 0, size_t(bytes.size())))
        bytes = bytes.first(static_cast<const char *>(nul) - bytes.data());
    return DecodeText(bytes);
}

} // namespace

QString DecodeImportBytes(const QByteArray &bytes)
{
    return ExpandTabs(decodeBytes(bytes));
}

QString ExpandTabs(QString text)
{
    const qsizetype first = text.indexOf(u'\t');
    if (first < 0)
        return text;
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    const qsizetype tabs = std::count(begin + first, end, u'\t');
    QString expanded(text.size() + tabs, Qt::Uninitialized);
    AdviseLargeBuffer(expanded.data(), expanded.size() * qsizetype(sizeof(QChar)));
    char16_t *out = reinterpret_cast<char16_t *>(expanded.data());
    for (const char16_t *p = begin; p < end; ++p) {
        if (*p == u'\t') {
            *out++ = u' ';
            *out++ = u' ';
        } else {
            *out++ = *p;
        }
    }
    return expanded;
}

QString LoadImportFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QvError(QvText::cannotOpen(QFileInfo(path).absoluteFilePath(), file.errorString()));

    // A file of known size is read in one go into one buffer; anything else
    // (a pipe, a device) is read to its end.
    QByteArray bytes;
    const qint64 size = file.size();
    if (size > 0) {
        bytes = QByteArray(size, Qt::Uninitialized);
        AdviseLargeBuffer(bytes.data(), bytes.size());
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(bytes.data() + got, size - got);
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
        if (got == size)
            bytes += file.readAll();  // the file grew meanwhile
    } else {
        bytes = file.readAll();
    }
    if (file.error() != QFileDevice::NoError)
        throw QvError(QvText::cannotOpen(QFileInfo(path).absoluteFilePath(), file.errorString()));
    return DecodeImportBytes(bytes);
}
