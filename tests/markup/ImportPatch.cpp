// ImportPatch.cpp: PatchImport, which points an entry of the program's import table elsewhere
#include "ImportPatch.h"

// Walks the loaded module's import descriptors and their address slots, matching by address rather
// than name, so a second call with the arguments swapped undoes the first.
BOOL PatchImport(void* pfnOld, void* pfnNew)
{
    // NULL means the executable itself, so calls made from DLLs keep their own imports.
    BYTE* pBase = (BYTE*)::GetModuleHandleA(NULL);
    IMAGE_NT_HEADERS* pNt = (IMAGE_NT_HEADERS*)(pBase + ((IMAGE_DOS_HEADER*)pBase)->e_lfanew);
    IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (IMAGE_IMPORT_DESCRIPTOR* pDesc = (IMAGE_IMPORT_DESCRIPTOR*)(pBase + dir.VirtualAddress); pDesc->Name; pDesc++)
    {
        for (IMAGE_THUNK_DATA* pThunk = (IMAGE_THUNK_DATA*)(pBase + pDesc->FirstThunk); pThunk->u1.Function; pThunk++)
        {
            if ((void*)pThunk->u1.Function != pfnOld)
                continue;
            // The slot's page may be read-only, and writing would then fault.
            DWORD dwOld;
            ::VirtualProtect(&pThunk->u1.Function, sizeof(void*), PAGE_READWRITE, &dwOld);
            pThunk->u1.Function = (DWORD_PTR)pfnNew;
            ::VirtualProtect(&pThunk->u1.Function, sizeof(void*), dwOld, &dwOld);
            // Only the first matching slot changes.
            return TRUE;
        }
    }
    return FALSE;
}
