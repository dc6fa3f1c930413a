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
    // A typed integer outside 0..100 (the text as typed).
    QString (*notAPercentage)(const QString &text);
};

// "Please enter percent value for Agent 1!" ... "Agent5!"; "The sum of the
// percentages isn't 100%!" (three agents: "isn't 99% or 100%!"); "'200' is
// not a percentage from 0 to 100".
PercentageMessages PopupPercentageMessages();
// "Please enter percent value for 2 Agents Split->Agent 1!"; "Sum of the
// percentages for Two Agents Split is not 100%!" and its siblings; "'200' is
// not a percentage from 0 to 100".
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
    enum Fault { None, Empty, NotInteger, OutOfRange, Sum };
    Fault fault = None;
    int agents = 0;         // the set at fault
    int box = 0;            // 1-based box at fault (Empty, NotInteger, OutOfRange; 1 for Sum)
    QString message;        // the text to show
    QList<qint32> values;   // every set's values in order, when fault is None
};

// Checks the sets step by step, each step over every set in the order given:
// every box filled, then every box, in typing order, an integer (the integer
// reading rule; message "'x' is not a valid integer value") from 0 to 100
// (the front end's notAPercentage message), then every sum accepted (100, for
// three agents also 99). The first fault found is reported. Values stored in
// a settings file are not checked here: they keep the file's 8-bit rule.
PercentageCheck CheckPercentages(const QList<PercentageTexts> &sets, const PercentageMessages &messages);
// One set.
PercentageCheck CheckPercentages(int n, const QStringList &texts, const PercentageMessages &messages);
