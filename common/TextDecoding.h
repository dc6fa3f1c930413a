#pragma once

#include <QByteArrayView>
#include <QString>

// The one reading of 8-bit text files (import files and the settings file):
// a UTF-8 byte order mark is skipped; bytes that are valid UTF-8 are read as
// UTF-8, anything else as Windows-1252. Every byte becomes a character,
// NUL included.
QString DecodeText(QByteArrayView bytes);
