// The list of temporary wrapper objects.
#include "afxtemp.h"
#include <vector>

// Keeps the temporary wrappers as a stack in creation order: a mark is just the list's size, and
// deleting pops entries down to it, newest first, each removed before its free function runs.
static std::vector<AFX_TEMP_ENTRY>& TempList()
{
    static std::vector<AFX_TEMP_ENTRY> s_list;
    return s_list;
}

size_t AfxGetTempMark()
{
    return TempList().size();
}

void AfxAddTempObject(void* pObject, void* hHandle, void (*pfnFree)(void*, void*))
{
    AFX_TEMP_ENTRY entry = { pObject, hHandle, pfnFree };
    TempList().push_back(entry);
}

void AfxDeleteTempObjects(size_t nMark)
{
    std::vector<AFX_TEMP_ENTRY>& list = TempList();
    while (list.size() > nMark)
    {
        AFX_TEMP_ENTRY entry = list.back();
        list.pop_back();
        entry.pfnFree(entry.pObject, entry.hHandle);
    }
}
