// The whole road of the data: import text -> grid -> global split -> totals
// -> .xls bytes. The first byte picks the separator and the percentages, the
// rest is the import text. Checks: a refused import leaves the grid as it
// was; an accepted one has no cell holding a zero character or a byte order
// mark; the streamed .xls bytes equal a plain cell-by-cell encoding.

#include "fuzz/FuzzTarget.h"

#include "common/Cp1252.h"
#include "common/Error.h"
#include "engine/ImportText.h"
#include "engine/SplitEngine.h"
#include "export/XlsWriter.h"
#include "settings/Settings.h"

namespace {

QByteArray plainXls(const SplitGrid &grid)
{
    QByteArray out("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
    auto put16 = [&out](quint32 v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    for (int c = 0; c < grid.ColCount(); ++c) {
        for (int r = 0; r < grid.RowCount(); ++r) {
            const QByteArray text = EncodeCp1252(grid.cell(c, r));
            put16(0x0204);
            put16(quint32(text.size()) + 8);
            put16(quint32(r));
            put16(quint32(c));
            put16(0);
            put16(quint32(text.size()));
            out += text;
        }
    }
    out += QByteArray("\x0A\x00\x00\x00", 4);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const separators[] = {"&", "/", "+", " and ", ",", "", "&&", " "};
    const uint8_t control = data[0];

    TSettings settings;  // no file: every default
    settings.LoadSettings();
    SplitRules rules = settings.splitRules();
    rules.separator = QString::fromLatin1(separators[control & 7]);
    if (control & 0x08) {
        rules.setPercentage(2, 1, 60);
        rules.setPercentage(2, 2, 40);
    }
    if (control & 0x10)
        rules.setPercentage(3, 1, 34);  // sums to 100: no three-agent adjustment

    SplitEngine engine;
    const int colsBefore = engine.grid().ColCount();
    const int rowsBefore = engine.grid().RowCount();
    try {
        engine.BuildGrid(DecodeImportBytes(fuzzBytes(data + 1, size - 1)), rules);
    } catch (const QvError &) {
        FUZZ_CHECK(engine.grid().ColCount() == colsBefore);
        FUZZ_CHECK(engine.grid().RowCount() == rowsBefore);
        return 0;
    }
    for (int c = 0; c < engine.grid().ColCount(); ++c)
        for (int r = 0; r < engine.grid().RowCount(); ++r)
            FUZZ_CHECK(!engine.grid().cell(c, r).contains(QChar(0)) && !engine.grid().cell(c, r).contains(QChar(0xFEFF)));
    try {
        engine.CalculateAllSplits(rules);
        engine.CalculateTotals();
    } catch (const QvError &) {
        return 0;  // a share or a total out of range, refused with a message
    }

    const SplitGrid &grid = engine.grid();
    QByteArray streamed;
    try {
        WriteGridAsXls(grid, [&streamed](const char *bytes, qsizetype n) { streamed.append(bytes, n); });
    } catch (const QvError &) {
        return 0;  // beyond the format's limits: refused before writing
    }
    FUZZ_CHECK(streamed == plainXls(grid));
    return 0;
}
