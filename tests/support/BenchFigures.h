#pragma once
#include <algorithm>
#include <ctime>
#include <sys/resource.h>

// The middle of a benchmark's timings (the upper middle of an even count); 0 for none.
template <typename Numbers>
double median(Numbers values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// CPU time of the whole process so far: on a shared machine steadier than the wall clock.
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Minor faults so far: on this kind of machine each first touch of a page costs microseconds,
// which is most of what a large report costs.
inline double pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}
