// ImportPatch.h: PatchImport, Patch and Unpatch, wrappers put into the program's import table of gdi32
#pragma once

#include <windows.h>

// Points the program's import entry that holds pfnOld at pfnNew; FALSE when there is none.
BOOL PatchImport(void* pfnOld, void* pfnNew);

// Puts pfnHook in place of gdi32's pszName; pfnReal is then the real function, NULL when the
// program does not import it.
template <class F>
void Patch(const char* pszName, F& pfnReal, F pfnHook)
{
    F pfnTarget = (F)(void*)::GetProcAddress(::GetModuleHandleA("gdi32.dll"), pszName);
    pfnReal = PatchImport((void*)pfnTarget, (void*)pfnHook) ? pfnTarget : NULL;
}

template <class F>
void Unpatch(F& pfnReal, F pfnHook)
{
    if (pfnReal != NULL)
        PatchImport((void*)pfnHook, (void*)pfnReal);
    pfnReal = NULL;
}
