#pragma once

#include <QtGlobal>

// A hint for a large buffer that is about to be filled. The program installs
// the hint once at start-up (see tuning/ProcessTuning.h); without one the
// call does nothing. Library code calls AdviseLargeBuffer on every buffer
// that may grow to megabytes.
using LargeBufferAdvice = void (*)(void *data, qsizetype bytes);

void SetLargeBufferAdvice(LargeBufferAdvice advice);
void AdviseLargeBuffer(void *data, qsizetype bytes);
