#include "engine/ImportText.h"

#include "common/Error.h"
#include "common/LargeBuffer.h"
#include "common/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// UTF-16 without a byte order mark is told by its zero bytes: a Latin
// letter, digit, blank or line break is a code unit with a zero high byte,
// and every import line has some (its keyword, its amount, its break), so
// the zeros stand on one side of the pairs of bytes. Letters of other
// scripts hold no zero byte and do not count against it. The bytes are taken
// for UTF-16 when
// - their count is even;
// - among the first SniffBytes bytes, at least one code unit in eight holds
//   exactly one zero byte, and those zeros stand on the same side (at most
//   one in eight of them on the other): the high byte (little endian) or the
//   low byte (big endian);
// - there are at least two such units, or the text is one code unit only;
// - and the text they make is valid UTF-16 (no lone surrogate).
// An 8-bit or UTF-8 text with a stray zero byte is no UTF-16 by these rules
// (a single zero never is, in more than two bytes): it is read as 8-bit text,
// and the import refuses the line holding the zero. Units of two zero bytes
// (U+0000) count for neither side.
constexpr qsizetype SniffBytes = 4096;

std::optional<QStringDecoder::Encoding> utf16WithoutMark(QByteArrayView bytes)
{
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), SniffBytes));
    if (!std::memchr(sample.data(), 0, size_t(sample.size())))
        return std::nullopt;
    const qsizetype units = sample.size() / 2;
    qsizetype zeroHigh = 0;  // little endian: the second byte of the pair
    qsizetype zeroLow = 0;   // big endian: the first byte
    for (qsizetype i = 0; i < sample.size(); i += 2) {
        const bool first = sample[i] == 0;
        const bool second = sample[i + 1] == 0;
        if (second && !first)
            ++zeroHigh;
        else if (first && !second)
            ++zeroLow;
    }
    const qsizetype main = std::max(zeroHigh, zeroLow);
    const qsizetype other = std::min(zeroHigh, zeroLow);
    if (main * 8 < units || other * 8 > main || (main < 2 && units > 1))
        return std::nullopt;
    return zeroHigh > zeroLow ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
}

// The UTF-16 text of bytes (without their byte order mark); an odd last byte
// becomes U+FFFD. Byte order marks inside are dropped.
QString decodeUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    AdviseLargeBuffer(text.data(), text.size() * qsizetype(sizeof(QChar)));
    const QChar *end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    DropByteOrderMarks(text);
    return text;
}

// A zero byte stays in the text as U+0000: the import refuses its line.
QString decodeBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.sliced(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.sliced(2), QStringDecoder::Utf16BE);
    if (const auto encoding = utf16WithoutMark(bytes)) {
        QString text = decodeUtf16(bytes, *encoding);
        if (text.isValidUtf16())
            return text;
    }
    QString text = DecodeText(bytes);
    DropByteOrderMarks(text);
    return text;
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
