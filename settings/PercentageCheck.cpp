/*
 * Builds the two front ends' message sets and runs the shared percentage check. CheckPercentages
 * makes three passes over the given sets: every box filled, then every text an integer from 0 to
 * 100, then every sum accepted. It returns at the first fault found. The fault's message comes
 * from the PercentageMessages passed in, except for a non-integer, which always gets
 * QvText::notAnInteger. A message set is a triple of plain function pointers, so the functions
 * below can be handed out by address.
 */
#include "settings/PercentageCheck.h"

#include "common/Error.h"
#include "engine/SplitRules.h"
#include "settings/ColorText.h"

#include <QCoreApplication>

namespace {

// The texts are the window's, in its language when the program installed a
// translation; quorvane-split installs none and stays English.
QString popupEmpty(int, int p)
{
    // The fifth box's message is spelled without the blank.
    if (p == 5)
        return QCoreApplication::translate("PercentageCheck", "Please enter percent value for Agent5!");
    return QCoreApplication::translate("PercentageCheck", "Please enter percent value for Agent %1!").arg(p);
}

QString popupBadSum(int n)
{
    // Only the three-agent set accepts 99, so only its popup text names both totals.
    if (n == 3)
        return QCoreApplication::translate("PercentageCheck", "The sum of the percentages isn't 99% or 100%!");
    return QCoreApplication::translate("PercentageCheck", "The sum of the percentages isn't 100%!");
}

QString panelEmpty(int n, int p)
{
    return QCoreApplication::translate("PercentageCheck", "Please enter percent value for %1 Agents Split->Agent %2!")
        .arg(n)
        .arg(p);
}

QString panelBadSum(int n)
{
    switch (n) {
    case 2:
        return QCoreApplication::translate("PercentageCheck", "Sum of the percentages for Two Agents Split is not 100%!");
    case 3:
        return QCoreApplication::translate("PercentageCheck",
                                           "Sum of the percentages for Three Agents Split is not 99% or 100%!");
    case 4:
        return QCoreApplication::translate("PercentageCheck", "Sum of the percentages for Four Agents Split is not 100%");
    default:
        return QCoreApplication::translate("PercentageCheck", "Sum of the percentages for Five Agents Split is not 100%");
    }
}

QString notAPercentage(const QString &text)
{
    return QCoreApplication::translate("PercentageCheck", "'%1' is not a percentage from 0 to 100")
        .arg(QvText::quoted(text));
}

// A fault result leaves values empty; only a check that passes every step carries them.
PercentageCheck fault(PercentageCheck::Fault kind, int n, int box, QString message)
{
    PercentageCheck check;
    check.fault = kind;
    check.agents = n;
    check.box = box;
    check.message = std::move(message);
    return check;
}

} // namespace

PercentageMessages PopupPercentageMessages()
{
    return {&popupEmpty, &popupBadSum, &notAPercentage};
}

PercentageMessages SettingsPanelPercentageMessages()
{
    return {&panelEmpty, &panelBadSum, &notAPercentage};
}

PercentageCheck CheckPercentages(const QList<PercentageTexts> &sets, const PercentageMessages &messages)
{
    for (const PercentageTexts &set : sets) {
        for (int p = 1; p <= set.agents; ++p) {
            // Testing the size here also covers a list shorter than n, so the next pass can call
            // at(p - 1) without going out of range. For example, sets {2: "50", ""} and {3: "x",
            // "1", "1"} give Empty at box 2 of the two-agent set, not NotInteger, because every
            // set is checked for blanks first.
            if (p > set.texts.size() || set.texts.at(p - 1).isEmpty())
                return fault(PercentageCheck::Empty, set.agents, p, messages.empty(set.agents, p));
        }
    }

    PercentageCheck check;
    QList<qint32> sums;
    for (const PercentageTexts &set : sets) {
        qint32 sum = 0;  // at most 5 * 100
        for (int p = 1; p <= set.agents; ++p) {
            const QString &text = set.texts.at(p - 1);
            const std::optional<qint32> value = ReadInteger(text);
            if (!value)
                return fault(PercentageCheck::NotInteger, set.agents, p, QvText::notAnInteger(text));
            if (*value < 0 || *value > 100)
                return fault(PercentageCheck::OutOfRange, set.agents, p, messages.notAPercentage(text));
            // values are collected flat, set by set and box by box: sets of 2 and 3 agents give
            // five values.
            check.values.append(*value);
            sum += *value;
        }
        sums.append(sum);
    }

    for (qsizetype i = 0; i < sets.size(); ++i) {
        const int n = sets.at(i).agents;
        if (!IsAcceptedPercentageSum(n, sums.at(i)))
            return fault(PercentageCheck::Sum, n, 1, messages.badSum(n));
    }
    return check;
}

PercentageCheck CheckPercentages(int n, const QStringList &texts, const PercentageMessages &messages)
{
    // Wraps one set in a list so it takes the same three passes.
    return CheckPercentages(QList<PercentageTexts>{PercentageTexts{n, texts}}, messages);
}
