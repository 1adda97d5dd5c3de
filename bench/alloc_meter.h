#pragma once
// Counts the bytes the process holds from malloc (and so from new), and the
// highest count since the last reset. Defined by replacing malloc and friends
// in the benchmark program itself, so Qt's and libjpeg's allocations count too.
#include <cstddef>
#include <functional>
#include <vector>

namespace AllocMeter {
std::size_t Current();
std::size_t Peak();
void ResetPeak(); // the peak starts again from the current count

// What one call cost: its time, and the most heap and resident memory it
// held above what the process held before it.
struct TMeasured {
    double ms = 0;
    double heapBytes = 0;
    double residentBytes = 0;
};
TMeasured Measure(const std::function<void()>& call);

// The middle of several runs' figures.
double Median(std::vector<double> values);
} // namespace AllocMeter
