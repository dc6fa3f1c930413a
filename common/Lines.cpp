#include "common/Lines.h"

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    ForEachLine(text, [&lines](int, QStringView line) { lines.append(line.toString()); });
    return lines;
}
