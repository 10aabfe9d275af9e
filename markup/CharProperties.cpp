// CharProperties.cpp: the two-stage property table, generated at build time
#include "CharProperties.h"

#include "UnicodeTables.inc"

unsigned CharProperties(DWORD dwCode)
{
    unsigned nBlock = s_awCharBlock[dwCode >> CHAR_BLOCK_SHIFT];
    return s_awCharValue[nBlock << CHAR_BLOCK_SHIFT | (dwCode & CHAR_BLOCK_MASK)];
}
