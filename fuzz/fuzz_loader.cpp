// The import file loader. The input is the file's bytes. Checks: loading the
// file gives what decoding the same bytes gives (or the same refusal), no
// tab and no byte order mark survives, and a zero byte stays in the text
// (as U+0000) unless the bytes are read as UTF-16.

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
    FUZZ_CHECK(!loaded.contains(QChar(0xFEFF)));
    // An odd byte count without a UTF-16 byte order mark is 8-bit text:
    // every zero byte is one U+0000 there.
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16Mark && bytes.size() % 2 != 0)
        FUZZ_CHECK(loaded.count(QChar(0)) == bytes.count('\0'));
    return 0;
}
