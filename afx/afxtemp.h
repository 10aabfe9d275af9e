// afxtemp.h: temporary wrapper objects for handles that have no object of their own
#pragma once

#include <windows.h>
#include <unordered_map>
#include <cstddef>

// Wrappers made by FromHandle live in a list in creation order. A message loop takes a mark when it
// starts and, when idle, frees the wrappers made after its mark; wrappers that an outer handler made
// before a nested loop started stay valid until that handler's own loop is idle.
struct AFX_TEMP_ENTRY
{
    void* pObject;
    void* hHandle;
    void (*pfnFree)(void* pObject, void* hHandle);
};

size_t AfxGetTempMark();
void AfxDeleteTempObjects(size_t nMark = 0);
void AfxAddTempObject(void* pObject, void* hHandle, void (*pfnFree)(void*, void*));

// One temporary wrapper of type T per handle; T needs Attach(H) and Detach().
template <class T, class H>
T* AfxTempFromHandle(H h)
{
    static std::unordered_map<H, T*> s_map;
    typename std::unordered_map<H, T*>::iterator it = s_map.find(h);
    if (it != s_map.end())
        return it->second;
    T* pObject = new T;
    pObject->Attach(h);
    s_map[h] = pObject;
    AfxAddTempObject(pObject, (void*)h, [](void* p, void* hHandle) {
        T* pTemp = static_cast<T*>(p);
        s_map.erase((H)hHandle);
        pTemp->Detach();
        delete pTemp;
    });
    return pObject;
}
