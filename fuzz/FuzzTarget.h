#pragma once

// Shared by the fuzz targets. Each target defines LLVMFuzzerTestOneInput;
// built with clang and libFuzzer it is a fuzzer, built with any other
// compiler ReplayMain.cpp runs it over the files of its corpus.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run as a finding: libFuzzer keeps the input that got here.
#define FUZZ_CHECK(condition)                                                      \
    do {                                                                           \
        if (!(condition)) {                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__,  \
                         #condition);                                              \
            std::abort();                                                          \
        }                                                                          \
    } while (0)

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder for the files a target writes, removed at exit; in memory where
// the system offers that.
inline const QTemporaryDir &fuzzFolder()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/quorvane-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/quorvane-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
