// BenchUtil.cpp: the benchmark's shared helpers
#include "BenchUtil.h"
#include <algorithm>

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string Repeat(const std::string& s, size_t nBytes)
{
    std::string result;
    // Whole copies only: "abc" for 7 bytes gives 9.
    while (result.size() < nBytes)
        result += s;
    return result;
}
