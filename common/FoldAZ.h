#pragma once

#include <QString>
#include <QStringView>

// The letters A to Z folded to a to z; every other character unchanged.
// Names of agents in rows and headers, the keyword "total" and colour names
// are compared this way.
constexpr char16_t FoldAZ(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Equality with only the letters A to Z folded.
inline bool EqualsFoldedAZ(QStringView a, QLatin1StringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldAZ(a[i].unicode()) != FoldAZ(char16_t(b[i].unicode())))
            return false;
    }
    return true;
}
