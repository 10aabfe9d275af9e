// DrawingCorpus.h: the drawing corpus, a large set of markup texts painted in a few control
// configurations, and its normalised dump (what each paint drew, as plain text)
#pragma once

#include "MarkupTestUtil.h"
#include <memory>
#include <random>
#include <string>
#include <vector>

// A control configuration: client size, the window's font, the margins and an optional log font
// set with SetLogFont (the tip dialog's way).
struct CORPUS_CONFIG
{
    const char* pszName;
    int cx, cy;
    const char* pszFace;
    int nHeight;
    int nLeftMargin, nRightMargin;
    int nLogFontHeight;  // 0: no SetLogFont
};

// One case: a text painted in one configuration (an index into CorpusConfigs()).
struct CORPUS_CASE
{
    int nConfig;
    std::string strText;  // ANSI markup, set with the ANSI setter
};

const std::vector<CORPUS_CONFIG>& CorpusConfigs();
// The bytes of an RCDATA resource of the program; empty when it has none of that name.
std::string ResourceBytes(const char* pszName);
// Every case in a fixed order: the sample tips, texts with every tag and entity, hand-made edge
// cases, then random texts. New cases go at the end of a group; the fixture is then written anew.
std::vector<CORPUS_CASE> DrawingCorpusCases();

// Paints cases in one host window per configuration and dumps what each paint drew: a header
// line "case N config", then one line per fill, text output and rule in the order drawn, then one
// per hot spot of the control.
class CCorpusPainter
{
public:
    std::string Dump(int nIndex, const CORPUS_CASE& c);

private:
    std::vector<std::unique_ptr<CMarkupHost>> m_hosts;  // by configuration, made when first used
    CMarkupHost& Host(int nConfig);
};

// The dump of all cases, one after another.
std::string DumpDrawingCorpus(const std::vector<CORPUS_CASE>& cases);

// The dump's form of UTF-16 text: printable ASCII as is, '\\' and '"' escaped, other units as
// \uXXXX, and a unit repeated 8 times or more as the unit followed by "*count".
std::string EscapeUnits(const std::wstring& text);
std::string EscapeBytes(const std::string& text);

// Random markup of any bytes: pieces of tags, attribute values, entities, raw bytes and long words.
std::string RandomMarkup(std::mt19937& rng);
