#pragma once

#include <QByteArray>
#include <QString>

// Import files: UTF-16 when the file starts with its BOM or, without one,
// when its zero bytes show it (see ImportText.cpp), else DecodeText (bytes
// that are not valid UTF-8 are read as Windows-1252). Byte order marks are
// dropped wherever they stand; a zero byte stays as the character U+0000
// (the import refuses its line); every tab becomes two spaces. Line breaks
// (CR LF, LF, CR) are kept for ForEachLine.
QString DecodeImportBytes(const QByteArray &bytes);

// Replaces every tab by two spaces.
QString ExpandTabs(QString text);

// Reads and decodes a whole file. Throws QvError
// "Cannot open file "%s". %s" (full path, system reason).
QString LoadImportFile(const QString &path);
