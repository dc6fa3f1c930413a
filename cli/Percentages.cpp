#include "cli/Percentages.h"

#include "engine/Error.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"

#include <QVarLengthArray>

QString parsePercentageOption(const QString &option, PercentageSet &set)
{
    const qsizetype eq = option.indexOf(u'=');
    if (eq < 0)
        return QStringLiteral("--percentages expects K=P1,...,PK, not '%1'").arg(option);
    const QString count = option.left(eq).trimmed();
    bool ok = false;
    const int k = count.toInt(&ok);
    if (!ok || k < 2 || k > 5)
        return QStringLiteral("--percentages: the number of agents must be 2, 3, 4 or 5, not '%1'").arg(count);
    set.agents = k;
    set.values = option.mid(eq + 1).split(u',');
    return QString();
}

void applyPercentageSet(const PercentageSet &set, TSettings &settings)
{
    const int k = set.agents;
    // The boxes are tested in order, Agent 1 first: the first empty one wins.
    for (int i = 0; i < k; ++i) {
        if (i >= set.values.size() || set.values.at(i).isEmpty()) {
            if (i == 4)
                throw QvError(QStringLiteral("Please enter percent value for Agent5!"));
            throw QvError(QStringLiteral("Please enter percent value for Agent %1!").arg(i + 1));
        }
    }
    if (set.values.size() > k)
        throw QvError(QStringLiteral("Too many percent values for %1 agents: %2 given!")
                          .arg(k).arg(set.values.size()));

    QVarLengthArray<qint32, 5> numbers;
    qint64 sum = 0;
    for (int i = 0; i < k; ++i) {
        numbers.append(StrToInt(set.values.at(i)));
        sum += numbers.back();
    }
    if (k == 3) {
        if (sum != 99 && sum != 100)
            throw QvError(QStringLiteral("The sum of the percentages isn't 99% or 100%!"));
    } else if (sum != 100) {
        throw QvError(QStringLiteral("The sum of the percentages isn't 100%!"));
    }
    for (int i = 0; i < k; ++i)
        settings.setPercentage(k, i + 1, numbers[i]);
}
