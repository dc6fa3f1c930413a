#include "common/TextDecoding.h"

#include "common/Cp1252.h"
#include "common/LargeBuffer.h"

#include <QStringDecoder>

#include <algorithm>

QString DecodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);

    // Decoded straight into one buffer, which the Windows-1252 reading
    // reuses when the bytes are no UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text(std::max(utf8.requiredSpace(bytes.size()), bytes.size()), Qt::Uninitialized);
    AdviseLargeBuffer(text.data(), text.size() * qsizetype(sizeof(QChar)));
    const QChar *end = utf8.appendToBuffer(text.data(), bytes);
    if (utf8.hasError())
        end = DecodeCp1252To(bytes, text.data());
    text.truncate(end - text.constData());
    return text;
}

void DropByteOrderMarks(QString &text)
{
    const qsizetype first = text.indexOf(QChar(ByteOrderMark));
    if (first < 0)
        return;
    char16_t *begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *end = begin + text.size();
    char16_t *kept = std::remove(begin + first, end, ByteOrderMark);
    text.truncate(kept - begin);
}
