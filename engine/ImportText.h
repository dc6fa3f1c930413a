#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Import files: UTF-8 (a BOM is skipped), UTF-16 when the file starts with its
// BOM; bytes that are not valid UTF-8 are read as Windows-1252. The text ends
// at a NUL character; every tab becomes two spaces. Line breaks (CR LF, LF,
// CR) are kept for SplitLines.
QString DecodeImportBytes(const QByteArray &bytes);

// Replaces every tab by two spaces.
QString ExpandTabs(QString text);

// Reads and decodes a whole file. Throws QvError
// "Cannot open file "%s". %s" (full path, system reason).
QString LoadImportFile(const QString &path);

// Cuts text into lines at CR LF, LF and CR. A trailing break adds no line.
QStringList SplitLines(QStringView text);
