#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// Lines of MinSplitAgents to MaxSplitAgents agents are split by percentages;
// a line of one agent gives it the whole amount; longer lines get nothing.
constexpr int MinSplitAgents = 2;
constexpr int MaxSplitAgents = 5;

// A set of percentages sums to FullPercentageSum; a three-agent set may also
// sum to ThreeAgentShortSum, which the global split makes up for by adding
// ThreeAgentAdjustment to each of the three percentages (shares then rounded
// to one decimal).
constexpr int FullPercentageSum = 100;
constexpr int ThreeAgentShortSum = 99;
constexpr double ThreeAgentAdjustment = 0.3;

// True when sum is an accepted total for a set of n percentages.
constexpr bool IsAcceptedPercentageSum(int n, qint32 sum)
{
    return sum == FullPercentageSum || (n == 3 && sum == ThreeAgentShortSum);
}

// What a split needs to know of the settings: the separator of agent lists
// and the percentage table. The caller passes the rules in force at each
// call, so a changed setting applies to the next call.
struct SplitRules
{
    QString separator = QStringLiteral("&");
    // The number format of amounts: "." point decimal and comma thousands,
    // "," comma decimal and point thousands, empty the system's
    // (NumberFormat::forMark).
    QString decimalMark;
    // percentages[n][p - 1]: place p (1-based) on a line of n agents; all 0
    // until set (TSettings::splitRules() fills in the stored table).
    std::array<std::array<quint8, MaxSplitAgents>, MaxSplitAgents + 1> percentages{};
    // Exact shares: each line's percentages are weights, its shares add up
    // to its amount exactly (see engine/ExactShares.h), no three-agent
    // adjustment, and the column totals are exact. Off by default.
    bool exactShares = false;

    // Percentage of place p on a line of n agents; 0 outside the table.
    quint8 percentage(int n, int p) const
    {
        if (n < MinSplitAgents || n > MaxSplitAgents || p < 1 || p > n)
            return 0;
        return percentages[size_t(n)][size_t(p - 1)];
    }
    void setPercentage(int n, int p, quint8 value)
    {
        if (n >= MinSplitAgents && n <= MaxSplitAgents && p >= 1 && p <= n)
            percentages[size_t(n)][size_t(p - 1)] = value;
    }

    // What the global split adds to each three-agent percentage:
    // ThreeAgentAdjustment when the three-agent set sums to ThreeAgentShortSum,
    // else 0.
    double threeAgentAdjustment() const
    {
        const int sum = int(percentage(3, 1)) + percentage(3, 2) + percentage(3, 3);
        return sum == ThreeAgentShortSum ? ThreeAgentAdjustment : 0.0;
    }
};
