#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of spreadsheet texts and of old files.
QString DecodeCp1252(QByteArrayView bytes);
// A character outside the code page becomes '?'.
QByteArray EncodeCp1252(QStringView text);
