#include "engine/ImportText.h"

#include "engine/Cp1252.h"
#include "engine/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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
    return cutAtNul(decoder.decode(bytes));
}

QString decodeBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.sliced(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.sliced(2), QStringDecoder::Utf16BE);

    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // In an 8-bit text the NUL byte is the NUL character: the text ends there.
    if (const void *nul = std::memchr(bytes.data(), 0, size_t(bytes.size())))
        bytes = bytes.first(static_cast<const char *>(nul) - bytes.data());

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = DecodeCp1252(bytes);
    return text;
}

} // namespace

QString DecodeImportBytes(const QByteArray &bytes)
{
    return ExpandTabs(decodeBytes(bytes));
}

QString ExpandTabs(QString text)
{
    if (text.contains(u'\t'))
        text.replace(u'\t', QStringLiteral("  "));
    return text;
}

QString LoadImportFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QvError(QvText::cannotOpen(QFileInfo(path).absoluteFilePath(), file.errorString()));

    // A regular file is mapped and decoded in place; anything else is read.
    if (file.size() > 0) {
        if (uchar *data = file.map(0, file.size())) {
            const QString text =
                ExpandTabs(decodeBytes(QByteArrayView(reinterpret_cast<const char *>(data), file.size())));
            file.unmap(data);
            return text;
        }
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw QvError(QvText::cannotOpen(QFileInfo(path).absoluteFilePath(), file.errorString()));
    return DecodeImportBytes(bytes);
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    const char16_t *begin = text.utf16();
    const char16_t *end = begin + text.size();
    const char16_t *start = begin;
    const char16_t *p = begin;
    while (p < end) {
        const char16_t c = *p;
        if (c == u'\n' || c == u'\r') {
            lines.append(QString(reinterpret_cast<const QChar *>(start), p - start));
            ++p;
            if (c == u'\r' && p < end && *p == u'\n')
                ++p;
            start = p;
        } else {
            ++p;
        }
    }
    if (start < end)
        lines.append(QString(reinterpret_cast<const QChar *>(start), end - start));
    return lines;
}
