#pragma once
// Counts the bytes the process holds from malloc (and so from new), and the
// highest count since the last reset. Defined by replacing malloc and friends
// in the benchmark program itself, so Qt's and libjpeg's allocations count too.
#include <cstddef>

namespace AllocMeter {
std::size_t Current();
std::size_t Peak();
void ResetPeak(); // the peak starts again from the current count
} // namespace AllocMeter
