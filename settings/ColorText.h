#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Colour values: low byte red, then green, then blue, top byte 0. A value
// 0xFF0000nn names scheme colour nn; clNone and clDefault are special.
namespace ColorValue {
constexpr qint32 None = 0x1FFFFFFF;
constexpr qint32 Default = 0x20000000;
constexpr qint32 rgb(int r, int g, int b) { return qint32(r | (g << 8) | (b << 16)); }
constexpr qint32 system(int index) { return qint32(0xFF000000u | quint32(index)); }
inline bool isSystem(qint32 v) { return (quint32(v) & 0xFFFFFF00u) == 0xFF000000u; }
}

// The integer reading rule: optional leading spaces, optional sign, then
// decimal digits (signed 32-bit range) or hex digits after "$", "0x", "0X",
// "x" or "X" (at most 8 significant digits), nothing after. nullopt when the
// text is not a number.
std::optional<qint32> ReadInteger(QStringView text);
// Same rule; throws QvError "'%s' is not a valid integer value".
qint32 StrToInt(const QString &text);

// Name (any A-Z case) or number -> colour value. Throws QvError
// "'%s' is not a valid integer value".
qint32 StringToColor(const QString &text);
// Colour value -> name spelled as in the table, else "$" + 8 upper-case hex digits.
QString ColorToString(qint32 color);
