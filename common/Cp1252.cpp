#include "common/Cp1252.h"
#include "common/LargeBuffer.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; undefined bytes keep their number.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Byte for a character, or 0 when the code page has none (NUL itself is
// handled by the caller).
inline unsigned char byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    switch (c) {
    case 0x0081: return 0x81;
    case 0x008D: return 0x8D;
    case 0x008F: return 0x8F;
    case 0x0090: return 0x90;
    case 0x009D: return 0x9D;
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return '?';
    }
}

inline bool isPair(const char16_t *p, const char16_t *end)
{
    return p + 1 < end && QChar::isHighSurrogate(p[0]) && QChar::isLowSurrogate(p[1]);
}

} // namespace

QChar *DecodeCp1252To(QByteArrayView bytes, QChar *dst)
{
    static constexpr auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = (b >= 0x80 && b < 0xA0) ? kHighTable[b - 0x80] : char16_t(b);
        return t;
    }();
    char16_t *out = reinterpret_cast<char16_t *>(dst);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        out[i] = table[in[i]];
    return dst + n;
}

QString DecodeCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    AdviseLargeBuffer(text.data(), text.size() * qsizetype(sizeof(QChar)));
    DecodeCp1252To(bytes, text.data());
    return text;
}

qsizetype Cp1252Length(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    qsizetype n = 0;
    while (p < end) {
        p += isPair(p, end) ? 2 : 1;
        ++n;
    }
    return n;
}

char *EncodeCp1252To(QStringView text, char *dst)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t c = *p;
        if (c < 0x80) {
            *dst++ = char(c);
            ++p;
        } else if (isPair(p, end)) {
            *dst++ = '?';
            p += 2;
        } else {
            *dst++ = char(byteFor(c));
            ++p;
        }
    }
    return dst;
}

QByteArray EncodeCp1252(QStringView text)
{
    QByteArray bytes(Cp1252Length(text), Qt::Uninitialized);
    AdviseLargeBuffer(bytes.data(), bytes.size());
    EncodeCp1252To(text, bytes.data());
    return bytes;
}
