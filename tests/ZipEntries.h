/*
 * Reads a zip archive held in memory into a map from member name to member bytes. The
 * end-of-central-directory record leads to the central directory, each central entry leads to its
 * local header, and zlib inflates deflated data. Only stored members and deflated members that
 * inflate completely are kept.
 */
#pragma once

// Test helper: the members of a zip file (as an .xlsx is), read through its
// central directory and inflated with zlib. Enough for reading back what the
// program wrote; no encryption, no multi-disk archives.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <zlib.h>

inline QMap<QString, QByteArray> readZipEntries(const QByteArray &zip)
{
    QMap<QString, QByteArray> entries;
    // Little-endian reads. A read that would pass either end of the buffer gives 0, so in a
    // truncated archive the signature checks below fail instead of reading out of bounds.
    auto u16 = [&](qsizetype at) -> quint32 {
        if (at < 0 || at + 2 > zip.size())
            return 0;
        return quint32(quint8(zip[at])) | quint32(quint8(zip[at + 1])) << 8;
    };
    auto u32 = [&](qsizetype at) -> quint32 { return u16(at) | u16(at + 2) << 16; };

    // The search runs from the end because this record follows every member. Without it the map
    // stays empty.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return entries;
    // As the zip format lays out this record, offset 10 holds the total entry count and offset 16
    // the start of the central directory.
    const quint32 count = u16(end + 10);
    qsizetype at = qsizetype(u32(end + 16));
    // The loop stops at the declared count, or at the first entry that lacks the central-header
    // signature or the 46 bytes of its fixed part.
    for (quint32 i = 0; i < count && at > 0 && at + 46 <= zip.size() && u32(at) == 0x02014b50; ++i) {
        const quint32 method = u16(at + 10);
        const quint32 compressed = u32(at + 20);
        const quint32 size = u32(at + 24);
        const quint32 nameLen = u16(at + 28);
        const quint32 extraLen = u16(at + 30);
        const quint32 commentLen = u16(at + 32);
        const qsizetype local = qsizetype(u32(at + 42));
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen));
        at += 46 + nameLen + extraLen + commentLen;
        // An entry whose local header signature does not match is skipped, but the walk through
        // the central directory still goes on.
        if (u32(local) != 0x04034b50)
            continue;
        // The data starts after the local header's own name and extra field; their lengths, at
        // offsets 26 and 28, need not equal the central entry's.
        const qsizetype data = local + 30 + qsizetype(u16(local + 26)) + qsizetype(u16(local + 28));
        const QByteArray raw = zip.mid(data, compressed);
        if (method == 0) {
            entries.insert(name, raw);
            continue;
        }
        if (method != 8)
            continue;
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        z_stream s{};
        // Negative window bits select raw deflate, the form zip members are stored in, with no
        // zlib header.
        if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
            continue;
        s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
        s.avail_in = uInt(raw.size());
        s.next_out = reinterpret_cast<Bytef *>(out.data());
        s.avail_out = uInt(out.size());
        // There is one call with the whole input. The output buffer has exactly the declared size,
        // so only a member that ends within it reaches Z_STREAM_END and is kept.
        const int rc = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        if (rc == Z_STREAM_END)
            entries.insert(name, out);
    }
    return entries;
}
