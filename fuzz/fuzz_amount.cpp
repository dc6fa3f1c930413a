// The amount reader and writer. The first byte picks the decimal mark, the
// rest (UTF-8) is the amount text. Checks: ParseAmount refuses exactly what
// TryParseAmount refuses; a written amount reads back and writes the same.

#include "fuzz/FuzzTarget.h"

#include "engine/Amount.h"
#include "common/Error.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString decimal = (data[0] & 1) ? QStringLiteral(",") : QStringLiteral(".");
    const QString text = QString::fromUtf8(fuzzBytes(data + 1, size - 1));

    const std::optional<long double> value = TryParseAmount(text, decimal);
    bool refused = false;
    try {
        const long double parsed = ParseAmount(text, decimal);
        FUZZ_CHECK(value.has_value());
        FUZZ_CHECK(parsed == *value || (std::isnan(parsed) && std::isnan(*value)));
    } catch (const QvError &) {
        refused = true;
    }
    FUZZ_CHECK(refused == !value.has_value());
    if (!value)
        return 0;

    const double d = double(*value);
    if (!std::isfinite(d))
        return 0;
    const QString written = FormatAmount(d, decimal);
    const std::optional<long double> back = TryParseAmount(written, decimal);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(FormatAmount(double(*back), decimal) == written);
    for (int decimals : {1, 2}) {
        const double rounded = RoundToDecimals(d, decimals);
        FUZZ_CHECK(std::isfinite(rounded) || std::fabs(d) > 1e300);
    }
    return 0;
}
