#pragma once

#include <QList>
#include <QString>

class TSettings;

// One-off percentages given as "K=P1,...,PK" on the command line, checked as
// the percentage popups check typed values.
struct PercentageSet
{
    int agents = 0;        // K, 2..5
    QStringList values;    // the texts after '=', split at ','
};

// Reads "K=P1,...,PK". Returns an empty text on success, else a usage
// message (no '=', K not a whole number from 2 to 5).
QString parsePercentageOption(const QString &option, PercentageSet &set);

// Checks the values as the popup for K agents does and stores them into
// settings. Throws QvError with the popup's message: an empty or missing
// value ("Please enter percent value for Agent N!"), a value that is not an
// integer ("'x' is not a valid integer value"), an integer outside 0..100
// ("'200' is not a percentage from 0 to 100"), a sum other than 100 (for
// K = 3: other than 99 or 100). More values than K are refused too.
void applyPercentageSet(const PercentageSet &set, TSettings &settings);
