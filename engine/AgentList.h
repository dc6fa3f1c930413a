#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Rules for reading agent lists ("Ann & Bob & Cy"). The separator is matched
// byte for byte; a separator of several characters is cut whole; an empty
// separator is never found.

// Trim characters with codes 0..32 from both ends.
QStringView TrimControls(QStringView text);
// Trimmed line with every run of spaces reduced to one space.
QString CollapseSpaces(QStringView line);

// One more than the number of separators in the list (at least 1).
int CountAgents(QStringView list, QStringView separator);
// The piece at index (0-based), trimmed; empty text when index >= count.
// Index 0 of a list that names one agent is returned unchanged.
QString GetAgent(int index, QStringView list, QStringView separator);

// The key under which agent names are compared: case-insensitive (full Unicode
// case folding, so "Émile" and "émile" are one agent). Used wherever names are
// merged into columns or matched against a line.
QString AgentKey(QStringView name);
// The same key written into buffer (reused, so a lookup allocates nothing).
void AgentKeyInto(QStringView name, QString &buffer);

// The pieces of a list as views into it, trimmed (count = CountAgents).
using AgentPieces = QVarLengthArray<QStringView, 8>;
AgentPieces SplitAgents(QStringView list, QStringView separator);

// 1-based place of the first piece whose key equals the name's key; 0 when no
// piece matches or the name is empty.
int AgentPosition(QStringView name, QStringView list, QStringView separator);
