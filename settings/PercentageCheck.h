#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The check of typed percentage sets, shared by the percentage popups, the
// settings panel and quorvane-split. Each front end passes its own texts. The
// two sets below are the window's: translated when the program installed a
// translation (the window does, quorvane-split never does).
struct PercentageMessages
{
    // Box p of the set for n agents is empty.
    QString (*empty)(int n, int p);
    // The set for n agents does not sum to an accepted total.
    QString (*badSum)(int n);
};

// "Please enter percent value for Agent 1!" ... "Agent5!"; "The sum of the
// percentages isn't 100%!" (three agents: "isn't 99% or 100%!").
PercentageMessages PopupPercentageMessages();
// "Please enter percent value for 2 Agents Split->Agent 1!"; "Sum of the
// percentages for Two Agents Split is not 100%!" and its siblings.
PercentageMessages SettingsPanelPercentageMessages();

// The texts typed for a set of n agents (2..5), box 1 first; a missing text
// counts as empty.
struct PercentageTexts
{
    int agents = 0;
    QStringList texts;
};

struct PercentageCheck
{
    enum Fault { None, Empty, NotInteger, Sum };
    Fault fault = None;
    int agents = 0;         // the set at fault
    int box = 0;            // 1-based box at fault (Empty, NotInteger; 1 for Sum)
    QString message;        // the text to show
    QList<qint32> values;   // every set's values in order, when fault is None
};

// Checks the sets step by step, each step over every set in the order given:
// every box filled, then every box an integer (the integer reading rule;
// message "'x' is not a valid integer value"), then every sum accepted (taken
// in 32 bits, wrapping; 100, for three agents also 99). The first fault
// found is reported.
PercentageCheck CheckPercentages(const QList<PercentageTexts> &sets, const PercentageMessages &messages);
// One set.
PercentageCheck CheckPercentages(int n, const QStringList &texts, const PercentageMessages &messages);
