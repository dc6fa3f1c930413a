// The settings file reader and writer. Input: one byte n, then n bytes (UTF-8)
// of a text the user typed as the separator and a colour, then the bytes of
// the settings file as found on disk. Checks: what is loaded, saved and
// loaded again is what was loaded; saving twice gives the same bytes; a typed
// text survives a save and a reload unless it holds a line break or a zero
// character, which the writer refuses, leaving the file as it was.

#include "fuzz/FuzzTarget.h"

#include "common/Error.h"
#include "settings/Settings.h"

#include <QFile>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

bool sameFields(const TSettings &a, const TSettings &b)
{
    for (int n = 2; n <= 5; ++n)
        for (int p = 1; p <= n; ++p)
            if (a.percentage(n, p) != b.percentage(n, p))
                return false;
    return a.AskForPercentages == b.AskForPercentages && a.AgentsSeparator == b.AgentsSeparator
           && a.clrHighlightedSplitRows == b.clrHighlightedSplitRows && a.clrAgentsRow == b.clrAgentsRow
           && a.clrAgentsColumn == b.clrAgentsColumn && a.clrTotalsRow == b.clrTotalsRow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t typedSize = std::min<size_t>(data[0] % 32, size - 1);
    const QString typed = QString::fromUtf8(fuzzBytes(data + 1, typedSize));
    const QByteArray fileBytes = fuzzBytes(data + 1 + typedSize, size - 1 - typedSize);

    const QString path = fuzzFolder().filePath(QStringLiteral("quorvane.ini"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(fileBytes) == fileBytes.size());
    }

    TSettings loaded(path);
    loaded.LoadSettings();
    loaded.SaveSettings();
    const QByteArray saved = readAll(path);
    TSettings reloaded(path);
    reloaded.LoadSettings();
    FUZZ_CHECK(sameFields(loaded, reloaded));
    reloaded.SaveSettings();
    FUZZ_CHECK(readAll(path) == saved);

    reloaded.AgentsSeparator = typed;
    reloaded.clrTotalsRow = typed;
    const bool lineBreak = typed.contains(u'\n') || typed.contains(u'\r') || typed.contains(QChar(u'\0'));
    try {
        reloaded.SaveSettings();
        FUZZ_CHECK(!lineBreak);
    } catch (const QvError &) {
        FUZZ_CHECK(lineBreak);
        FUZZ_CHECK(readAll(path) == saved);
        return 0;
    }
    TSettings typedBack(path);
    typedBack.LoadSettings();
    FUZZ_CHECK(sameFields(reloaded, typedBack));
    return 0;
}
