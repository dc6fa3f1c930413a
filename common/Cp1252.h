#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of spreadsheet texts and of old files.
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) decode to the code points of the same number and encode back.
QString DecodeCp1252(QByteArrayView bytes);
// A character outside the code page becomes '?'.
QByteArray EncodeCp1252(QStringView text);

// Decodes bytes into dst, which must hold bytes.size() characters; returns
// the end of the written characters.
QChar *DecodeCp1252To(QByteArrayView bytes, QChar *dst);

// Number of bytes EncodeCp1252 gives for text (one per character; a
// surrogate pair is one character).
qsizetype Cp1252Length(QStringView text);
// Encodes text into dst, which must hold Cp1252Length(text) bytes; returns
// the end of the written bytes.
char *EncodeCp1252To(QStringView text, char *dst);
