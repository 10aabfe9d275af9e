// text_breaks.cpp: the time the layout's break finding takes for 10 KB texts (UTF-16 units) of
// Japanese, Latin and Thai, as medians and as ratios to the platform's own soft breaks of the same
// text (ScriptItemize, then ScriptBreak per item), measured in the same run.
#include "BenchUtil.h"
#include "TextBreak.h"
#include <usp10.h>
#include <cstdio>
#include <vector>

namespace
{

double NowMs()
{
    LARGE_INTEGER t, f;
    ::QueryPerformanceCounter(&t);
    ::QueryPerformanceFrequency(&f);
    return 1000.0 * (double)t.QuadPart / (double)f.QuadPart;
}

std::wstring RepeatW(const std::wstring& s, size_t nUnits)
{
    std::wstring text;
    while (text.size() < nUnits)
        text += s;
    text.resize(nUnits);
    return text;
}

// The platform's breaks: what Uniscribe offers a program that breaks lines itself.
void PlatformBreaks(const std::wstring& text, std::vector<SCRIPT_ITEM>& aItems, std::vector<SCRIPT_LOGATTR>& aAttrs)
{
    int nItems = 0;
    int n = (int)text.size();
    ::ScriptItemize(text.c_str(), n, n, NULL, NULL, aItems.data(), &nItems);
    for (int k = 0; k < nItems; ++k)
    {
        int iStart = aItems[k].iCharPos;
        ::ScriptBreak(text.c_str() + iStart, aItems[k + 1].iCharPos - iStart, &aItems[k].a, aAttrs.data() + iStart);
    }
}

template <class F> double MedianMs(F f)
{
    std::vector<double> times;
    for (int i = 0; i < 41; ++i)
    {
        double dStart = NowMs();
        for (int k = 0; k < 10; ++k)
            f();
        times.push_back((NowMs() - dStart) / 10);
    }
    return Median(times);
}

void Report(const char* pszName, const std::wstring& text)
{
    std::vector<BYTE> ab(text.size() + 1);
    std::vector<SCRIPT_ITEM> aItems(text.size() + 1);
    std::vector<SCRIPT_LOGATTR> aAttrs(text.size());
    double dPlatform = MedianMs([&] { PlatformBreaks(text, aItems, aAttrs); });
    double dText = MedianMs([&] { FindTextBreaks(text.c_str(), (int)text.size(), ab.data()); });
    double dLine = MedianMs([&] { FindLineBreaks(text.c_str(), (int)text.size(), ab.data()); });
    printf("%-28s FindTextBreaks %.3f ms (%.2f x the platform's), FindLineBreaks %.3f ms (%.2f x); "
           "ScriptItemize + ScriptBreak %.3f ms\n",
           pszName, dText, dText / dPlatform, dLine, dLine / dPlatform, dPlatform);
}

} // namespace

int main()
{
    const size_t nUnits = 10 * 1024;
    Report("10 KB Japanese", RepeatW(L"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3092\u6539\u884C\u3057\u307E\u3059\u3002"
                                     L"\u30C6\u30AD\u30B9\u30C8\u306F\u3001\u6F22\u5B57\u3068\u304B\u306A\u3067\u3059\u3002", nUnits));
    Report("10 KB Latin", RepeatW(L"The quick brown fox jumps over the lazy dog, see http://example.com/a-b. ", nUnits));
    Report("10 KB Thai", RepeatW(L"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E40\u0E1B\u0E47\u0E19\u0E20\u0E32\u0E29\u0E32"
                                 L"\u0E17\u0E35\u0E48\u0E2A\u0E27\u0E22\u0E07\u0E32\u0E21 ", nUnits));
    return 0;
}
