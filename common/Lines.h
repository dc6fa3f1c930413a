#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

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
