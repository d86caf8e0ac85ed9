#pragma once
#include <algorithm>

// The middle of a benchmark's timings (the upper middle of an even count); 0 for none.
template <typename Numbers>
double median(Numbers values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
