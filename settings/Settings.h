#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "engine/SplitRules.h"

// Everything the user can configure. Persisted in "quorvane.ini", section
// "Settings". Reading never fails; writing is atomic and raises QvError
// ("Unable to write to %s") leaving the old file whole.
class TSettings
{
public:
    // The file path is given by the creator (the window and the tool pass
    // DefaultPath(); tests pass a temporary file).
    explicit TSettings(QString iniPath = QString());

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Replaces every field by the file's value or the key's default.
    void LoadSettings();
    // Writes every field to the file (atomically). Throws QvError.
    void SaveSettings() const;

    // The folder of the executable when it is safe (IsSafeSettingsFolder) and
    // not the install folder of the programs, else $XDG_CONFIG_HOME/quorvane
    // (default ~/.config/quorvane); file quorvane.ini. Reading and writing use
    // the same path.
    static QString DefaultPath();
    // The same choice for a given executable folder.
    static QString DefaultPath(const QString &exeDir);
    // True when the settings file may live in dir: a folder owned by the
    // current user or root, not writable by group or others, writable by the
    // current user, and no link named fileName there owned by anyone else.
    static bool IsSafeSettingsFolder(const QString &dir, const QString &fileName);

    // The separator and the percentage table as the engine takes them.
    SplitRules splitRules() const;

    // Percentage of place p (1-based) on a line of n agents (2..5); 0 when
    // the table has no such entry.
    quint8 percentage(int n, int p) const;
    // Stores the low 8 bits of value into the field of (n, p); ignored for
    // an (n, p) outside the table.
    void setPercentage(int n, int p, qint32 value);

    quint8 TwoAgents_Per1 = 0;
    quint8 TwoAgents_Per2 = 0;
    quint8 ThreeAgents_Per1 = 0;
    quint8 ThreeAgents_Per2 = 0;
    quint8 ThreeAgents_Per3 = 0;
    quint8 FourAgents_Per1 = 0;
    quint8 FourAgents_Per2 = 0;
    quint8 FourAgents_Per3 = 0;
    quint8 FourAgents_Per4 = 0;
    quint8 FiveAgents_Per1 = 0;
    quint8 FiveAgents_Per2 = 0;
    quint8 FiveAgents_Per3 = 0;
    quint8 FiveAgents_Per4 = 0;
    quint8 FiveAgents_Per5 = 0;
    bool AskForPercentages = false;
    QString AgentsSeparator;
    QString clrHighlightedSplitRows;
    QString clrAgentsRow;
    QString clrAgentsColumn;
    QString clrTotalsRow;
    // Key "ExactShares": shares that add up exactly (largest remainder) and
    // exact column totals. Off unless the file says 1 (any non-zero number);
    // written only when on or already in the file.
    bool ExactShares = false;
    // Number format of amounts: empty for the system's, "." for point decimal
    // and comma thousands, "," for comma decimal and point thousands (other
    // texts read as empty). Written only when set or already in the file.
    QString DecimalMark;

private:
    quint8 *field(int n, int p);
    QString m_path;
};
