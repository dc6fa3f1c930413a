#include "common/LargeBuffer.h"

#include <atomic>

namespace {
std::atomic<LargeBufferAdvice> g_advice{nullptr};
}

void SetLargeBufferAdvice(LargeBufferAdvice advice)
{
    g_advice.store(advice, std::memory_order_relaxed);
}

void AdviseLargeBuffer(void *data, qsizetype bytes)
{
    if (const LargeBufferAdvice advice = g_advice.load(std::memory_order_relaxed))
        advice(data, bytes);
}
