/*
 * Loads and saves the user's settings through IniFile, all under the section "Settings", and
 * chooses where that file lives. Missing or unreadable keys fall back to defaults, so loading
 * never reports an error. Saving first reads the current file, so that lines and keys it does not
 * set stay as they were, then writes it back in one save. The fourteen percentage fields are
 * reached by (agents, place) through field(), which percentage, setPercentage, splitRules,
 * LoadSettings and SaveSettings all share.
 */
#include "settings/Settings.h"

#include "common/Error.h"
#include "engine/Amount.h"
#include "settings/ColorText.h"
#include "settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("Settings");

// The percentage keys in file order, with their places and defaults.
struct PercentKey
{
    const char *key;
    int agents;
    int place;
    quint8 defaultValue;
};

// This order is also the order in which SaveSettings sets the keys. A default applies when the key
// is absent or its text is not an integer.
constexpr PercentKey kPercentKeys[] = {
    {"TwoAgents_Per1", 2, 1, 50},   {"TwoAgents_Per2", 2, 2, 50},
    {"ThreeAgents_Per1", 3, 1, 33}, {"ThreeAgents_Per2", 3, 2, 33},
    {"ThreeAgents_Per3", 3, 3, 33}, {"FourAgents_Per1", 4, 1, 25},
    {"FourAgents_Per2", 4, 2, 25},  {"FourAgents_Per3", 4, 3, 25},
    {"FourAgents_Per4", 4, 4, 25},  {"FiveAgents_Per1", 5, 1, 20},
    {"FiveAgents_Per2", 5, 2, 20},  {"FiveAgents_Per3", 5, 3, 20},
    {"FiveAgents_Per4", 5, 4, 20},  {"FiveAgents_Per5", 5, 5, 20},
};

// Only an absent key gives def; a key present with an empty value reads as empty.
QString readText(const IniFile &ini, const char *key, const QString &def)
{
    return ini.value(kSection, QString::fromLatin1(key)).value_or(def);
}

// Text that fails the integer rule falls back to def as well, so "abc" reads the same as a missing
// key.
qint32 readInteger(const IniFile &ini, const char *key, qint32 def)
{
    const auto text = ini.value(kSection, QString::fromLatin1(key));
    if (!text)
        return def;
    return ReadInteger(*text).value_or(def);
}

} // namespace

TSettings::TSettings(QString iniPath)
    : m_path(std::move(iniPath))
{
}

// Returns null for p outside 1..n or n outside 2..5. The pointer table is rebuilt on each call,
// and index p - 1 maps place 1 to the first field.
quint8 *TSettings::field(int n, int p)
{
    if (p < 1 || p > n)
        return nullptr;
    switch (n) {
    case 2: {
        quint8 *f[] = {&TwoAgents_Per1, &TwoAgents_Per2};
        return f[p - 1];
    }
    case 3: {
        quint8 *f[] = {&ThreeAgents_Per1, &ThreeAgents_Per2, &ThreeAgents_Per3};
        return f[p - 1];
    }
    case 4: {
        quint8 *f[] = {&FourAgents_Per1, &FourAgents_Per2, &FourAgents_Per3, &FourAgents_Per4};
        return f[p - 1];
    }
    case 5: {
        quint8 *f[] = {&FiveAgents_Per1, &FiveAgents_Per2, &FiveAgents_Per3, &FiveAgents_Per4,
                       &FiveAgents_Per5};
        return f[p - 1];
    }
    default:
        return nullptr;
    }
}

quint8 TSettings::percentage(int n, int p) const
{
    // field is non-const only because it hands out a writable pointer; here the field is only
    // read.
    const quint8 *f = const_cast<TSettings *>(this)->field(n, p);
    return f ? *f : quint8(0);
}

SplitRules TSettings::splitRules() const
{
    SplitRules rules;
    rules.separator = AgentsSeparator;
    rules.decimalMark = DecimalMark;
    for (int n = MinSplitAgents; n <= MaxSplitAgents; ++n)
        for (int p = 1; p <= n; ++p)
            rules.setPercentage(n, p, percentage(n, p));
    rules.exactShares = ExactShares;
    return rules;
}

void TSettings::setPercentage(int n, int p, qint32 value)
{
    if (quint8 *f = field(n, p))
        *f = quint8(quint32(value) & 0xFFu);
}

void TSettings::LoadSettings()
{
    const IniFile ini(m_path);
    AgentsSeparator = readText(ini, "AgentsSeparator", QStringLiteral("&"));
    // Any non-zero integer turns the flag on; non-integer text reads as the default 0.
    AskForPercentages = readInteger(ini, "AskForPercentages", 0) != 0;
    clrAgentsColumn = readText(ini, "clrAgentsColumn", QStringLiteral("clWhite"));
    clrAgentsRow = readText(ini, "clrAgentsRow", QStringLiteral("clWhite"));
    clrHighlightedSplitRows = readText(ini, "clrHighlightedSplitRows", QStringLiteral("clRed"));
    clrTotalsRow = readText(ini, "clrTotalsRow", QStringLiteral("clGreen"));
    // Surrounding blanks are dropped, and any text NumberFormat does not know is cleared, so the
    // number format falls back to the system's.
    DecimalMark = readText(ini, "DecimalMark", QString()).trimmed();
    if (!NumberFormat::isKnownMark(DecimalMark))
        DecimalMark.clear();
    for (const PercentKey &k : kPercentKeys)
        setPercentage(k.agents, k.place, readInteger(ini, k.key, k.defaultValue));
    ExactShares = readInteger(ini, "ExactShares", 0) != 0;
}

void TSettings::SaveSettings() const
{
    const QFileInfo info(m_path);
    // The folder is created first because the save writes its temporary file in the same folder.
    QDir().mkpath(info.absolutePath());  // a failure shows when the file is saved

    // Reading the existing file keeps its other keys, comments and layout; setValue replaces only
    // the named keys.
    IniFile ini(m_path);
    ini.setValue(kSection, QStringLiteral("AgentsSeparator"), AgentsSeparator);
    ini.setValue(kSection, QStringLiteral("AskForPercentages"),
                 AskForPercentages ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(kSection, QStringLiteral("clrAgentsColumn"), clrAgentsColumn);
    ini.setValue(kSection, QStringLiteral("clrAgentsRow"), clrAgentsRow);
    ini.setValue(kSection, QStringLiteral("clrHighlightedSplitRows"), clrHighlightedSplitRows);
    ini.setValue(kSection, QStringLiteral("clrTotalsRow"), clrTotalsRow);
    for (const PercentKey &k : kPercentKeys)
        ini.setValue(kSection, QString::fromLatin1(k.key),
                     QString::number(percentage(k.agents, k.place)));
    const QString exactKey = QStringLiteral("ExactShares");
    // "0" is written only to overwrite a key already present, so an off flag never adds the key.
    if (ExactShares || ini.value(kSection, exactKey))
        ini.setValue(kSection, exactKey, ExactShares ? QStringLiteral("1") : QStringLiteral("0"));
    // Files without the key read as before and stay without it.
    if (!DecimalMark.isEmpty() || ini.value(kSection, QStringLiteral("DecimalMark")))
        ini.setValue(kSection, QStringLiteral("DecimalMark"), DecimalMark);
    // May throw QvError; the settings fields are not touched either way.
    ini.save();
}

bool TSettings::IsSafeSettingsFolder(const QString &dir, const QString &fileName)
{
    const uid_t me = ::geteuid();
    // Only the effective user or root counts as a trusted owner.
    const auto trusted = [me](uid_t owner) { return owner == me || owner == 0; };
    struct stat st {};
    // The folder itself (a link to a folder is judged by the folder).
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (!trusted(st.st_uid) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    if (::access(QFile::encodeName(dir).constData(), W_OK) != 0)
        return false;
    // A link planted as the settings file by someone else is never followed.
    const QByteArray file = QFile::encodeName(QDir(dir).filePath(fileName));
    // lstat does not follow the link. A missing file, a plain file, or a link owned by the user or
    // root all pass.
    if (::lstat(file.constData(), &st) == 0 && S_ISLNK(st.st_mode) && !trusted(st.st_uid))
        return false;
    return true;
}

QString TSettings::DefaultPath()
{
    // Without an application object the executable folder is unknown, and the empty text sends the
    // choice to the configuration folder.
    return DefaultPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                    : QString());
}

QString TSettings::DefaultPath(const QString &exeDir)
{
    const QString fileName = QStringLiteral("quorvane.ini");
    if (!exeDir.isEmpty()) {
        const QFileInfo dir(exeDir);
        // An installed program never writes beside itself, even where it
        // could (as root).
        const QString installDir = QDir::cleanPath(QStringLiteral(QUORVANE_INSTALL_BINDIR));
        // Comparing the cleaned text catches the install folder even when it does not exist.
        // Comparing canonical paths also catches a link that points to it.
        const bool installed = QDir::cleanPath(exeDir) == installDir
                               || (dir.exists() && dir.canonicalFilePath() == QFileInfo(installDir).canonicalFilePath());
        if (!installed && IsSafeSettingsFolder(exeDir, fileName))
            return QDir(exeDir).filePath(fileName);
    }
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME is ignored. With XDG_CONFIG_HOME=cfg the result
    // is ~/.config/quorvane/quorvane.ini.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir(config).filePath(QStringLiteral("quorvane/") + fileName);
}
