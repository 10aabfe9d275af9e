// drawing_corpus: writes the drawing corpus's dump, the fixture that DrawingCorpusTests compares
// against. Run it once on the code whose drawing is the reference, and commit the file:
//   scripts/xrun build/tests/markup/drawing_corpus.exe 'Z:\path\to\tests\markup\DrawingCorpus.txt'
// After adding cases, write it anew from the code before the change that is to be checked.
#include "DrawingCorpus.h"
#include <cstdio>

// The application object (the test programs get theirs with their shared main()).
CTestApp theApp;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: drawing_corpus <output file>\n");
        return 2;
    }
    AfxGetApp()->InitApplication(::GetModuleHandleA(NULL));
    std::string dump = DumpDrawingCorpus(DrawingCorpusCases());
    FILE* pFile = fopen(argv[1], "wb");
    if (pFile == NULL || fwrite(dump.data(), 1, dump.size(), pFile) != dump.size() || fclose(pFile) != 0)
    {
        fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    printf("%u bytes written to %s\n", (unsigned)dump.size(), argv[1]);
    return 0;
}
