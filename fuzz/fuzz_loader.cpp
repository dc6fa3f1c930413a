// The import file loader. The input is the file's bytes. Checks: loading the
// file gives what decoding the same bytes gives (or the same refusal), and
// no tab survives.

#include "fuzz/FuzzTarget.h"

#include "common/Error.h"
#include "engine/ImportText.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFolder().filePath(QStringLiteral("import.txt"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }

    QString loaded, decoded;
    QString loadError, decodeError;
    try {
        loaded = LoadImportFile(path);
    } catch (const QvError &e) {
        loadError = e.message();
    }
    try {
        decoded = DecodeImportBytes(bytes);
    } catch (const QvError &e) {
        decodeError = e.message();
    }
    FUZZ_CHECK(loadError.isEmpty() == decodeError.isEmpty());
    FUZZ_CHECK(loaded == decoded);
    FUZZ_CHECK(!loaded.contains(u'\t'));
    return 0;
}
