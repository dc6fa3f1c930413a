#pragma once

#include <QByteArrayView>
#include <QString>

// The one reading of 8-bit text files (import files and the settings file):
// a UTF-8 byte order mark is skipped; bytes that are valid UTF-8 are read as
// UTF-8, anything else as Windows-1252. Every byte becomes a character,
// NUL included.
QString DecodeText(QByteArrayView bytes);

// The byte order mark. Import text reads as if it were not there, wherever
// it stands (files joined with `cat` carry one at every join).
constexpr char16_t ByteOrderMark = 0xFEFF;

// Drops every byte order mark from text (in place; nothing is copied when
// the text holds none).
void DropByteOrderMarks(QString &text);
