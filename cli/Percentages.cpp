/*
 * Turns a "K=P1,...,PK" option into a PercentageSet, then validates the set and stores it in
 * settings. Parsing returns usage problems as text; applying throws QvError.
 */
#include "cli/Percentages.h"

#include "common/Error.h"
#include "settings/PercentageCheck.h"
#include "settings/Settings.h"

QString parsePercentageOption(const QString &option, PercentageSet &set)
{
    const qsizetype eq = option.indexOf(u'=');
    if (eq < 0)
        return QStringLiteral("--percentages expects K=P1,...,PK, not '%1'").arg(option);
    const QString count = option.left(eq).trimmed();
    bool ok = false;
    // The count is trimmed first, so " 3 " is read as 3.
    const int k = count.toInt(&ok);
    if (!ok || k < MinSplitAgents || k > MaxSplitAgents)
        return QStringLiteral("--percentages: the number of agents must be 2, 3, 4 or 5, not '%1'").arg(count);
    set.agents = k;
    // split keeps empty pieces, so "2=60," gives "60" and "", and the empty value reaches the
    // check as a missing entry.
    set.values = option.mid(eq + 1).split(u',');
    return QString();
}

void applyPercentageSet(const PercentageSet &set, TSettings &settings)
{
    const int k = set.agents;
    PercentageCheck check = CheckPercentages(k, set.values, PopupPercentageMessages());
    // Every given box is filled: only then do extra values count.
    if (check.fault != PercentageCheck::Empty && set.values.size() > k)
        throw QvError(QStringLiteral("Too many percent values for %1 agents: %2 given!")
                          .arg(k).arg(set.values.size()));
    if (check.fault != PercentageCheck::None)
        throw QvError(check.message);
    // Agent numbers passed to setPercentage start at 1, so index i stores agent i + 1.
    for (int i = 0; i < k; ++i)
        settings.setPercentage(k, i + 1, check.values.at(i));
}
