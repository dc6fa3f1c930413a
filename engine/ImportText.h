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

// Calls f(number, line) for every line of text, cut at CR LF, LF and CR;
// numbers count from 1, lines are views into text. A trailing break adds no
// line.
template<class F> void ForEachLine(QStringView text, F &&f)
{
    const qsizetype n = text.size();
    qsizetype start = 0;
    int number = 0;
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != u'\n' && text[i] != u'\r')
            ++i;
        f(++number, text.mid(start, i - start));
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
}

// The same lines as strings.
QStringList SplitLines(QStringView text);
