// CAccessibleControl: an IAccessible that answers for a control and defers to the standard object.
#include "AccessibleControl.h"

// Answers accessibility requests for one control window by wrapping the window's standard
// accessible object. AnswerGetObject makes the object at the first client-area request, connects
// it and marshals it to the caller. Later calls reach the standard object only while both the
// window handle and that object are held; Disconnect clears both. The reference count decides when
// the memory goes, so a client may outlive the window and then gets errors instead of stale
// answers.
const UINT WM_ACC_DEFAULT_ACTION = ::RegisterWindowMessageA("PelorinAccDefaultAction");

// The count starts at 1, which is the creator's reference. Until Connect succeeds there is no
// standard object, so CheckConnected fails.
CAccessibleControl::CAccessibleControl(HWND hWnd)
    : m_hWnd(hWnd), m_pStdObject(NULL), m_nRefs(1)
{
}

CAccessibleControl::~CAccessibleControl()
{
    // Does nothing more when the static Release has already disconnected; otherwise it gives back
    // the standard object.
    Disconnect();
}

// LresultFromObject marshals the object into a stream, which needs COM on this thread. The
// apartment is never left again: clients may call the object for as long as the thread lives.
void CAccessibleControl::EnsureCom()
{
    // COM is initialised per thread, so the flag is too: a process-wide flag would leave a second
    // thread without COM.
    static thread_local bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);  // S_FALSE or RPC_E_CHANGED_MODE: COM is there
}

HRESULT CAccessibleControl::Connect()
{
    // On success the reference to the standard object belongs to this object until Disconnect
    // releases it.
    return ::CreateStdAccessibleObject(m_hWnd, OBJID_CLIENT, IID_IAccessible, (void**)&m_pStdObject);
}

void CAccessibleControl::Disconnect()
{
    m_hWnd = NULL;
    if (m_pStdObject != NULL)
    {
        // The member is cleared before the release, so a call that comes back in meanwhile finds
        // the object disconnected and not a pointer being released. A second Disconnect finds NULL
        // and skips this.
        IAccessible* pStdObject = m_pStdObject;
        m_pStdObject = NULL;
        pStdObject->Release();
    }
}

LRESULT CAccessibleControl::AnswerGetObject(CAccessibleControl*& rpObject, HWND hWnd, WPARAM wParam,
                                            LPARAM lParam, PFN_CREATE pfnCreate, void* pOwner)
{
    // The object id is a negative 32-bit value, so only the low 32 bits of lParam are compared;
    // the upper half may differ in a 64-bit process.
    if ((LONG)lParam != OBJID_CLIENT)
        return 0;
    EnsureCom();
    if (rpObject == NULL)
    {
        CAccessibleControl* pObject = pfnCreate(hWnd, pOwner);
        if (pObject == NULL)
            return 0;
        if (FAILED(pObject->Connect()))
        {
            // Drops the creator's reference, which deletes the object. As rpObject is still NULL,
            // the next request tries again from the start.
            pObject->Release();
            return 0;
        }
        rpObject = pObject;
    }
    // A positive result is the marshalled reference that WM_GETOBJECT has to return; an error code
    // is negative and becomes 0 below. The control's own reference stays in rpObject.
    LRESULT lResult = ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(rpObject));
    return lResult > 0 ? lResult : 0;
}

void CAccessibleControl::Release(CAccessibleControl*& rpObject)
{
    if (rpObject == NULL)
        return;
    // The control's pointer is emptied first, then the object is cut off, and the reference goes
    // last, since that may delete the object. If a client still holds one, the object lives on
    // disconnected.
    CAccessibleControl* pObject = rpObject;
    rpObject = NULL;
    pObject->Disconnect();
    pObject->Release();
}

// ---------------------------------------------------------------------------------------------
// Helpers

BSTR CAccessibleControl::AllocString(LPCSTR lpszText)
{
    if (lpszText == NULL)
        return NULL;
    // The length includes the closing zero: "abc" gives 4, so 3 characters are allocated below.
    // SysAllocStringLen adds room for the zero, so converting all 4 units fits.
    int nLength = ::MultiByteToWideChar(CP_ACP, 0, lpszText, -1, NULL, 0);
    if (nLength <= 0)
        return ::SysAllocString(L"");
    BSTR bstr = ::SysAllocStringLen(NULL, nLength - 1);
    if (bstr != NULL)
        ::MultiByteToWideChar(CP_ACP, 0, lpszText, -1, bstr, nLength);
    return bstr;
}

HRESULT CAccessibleControl::ReturnString(LPCWSTR lpszText, BSTR* pszResult)
{
    if (pszResult == NULL)
        return E_POINTER;
    *pszResult = lpszText != NULL ? ::SysAllocString(lpszText) : NULL;
    // No text is S_FALSE with a NULL result, which keeps it apart from a failed allocation. The
    // caller frees a returned string.
    if (lpszText == NULL)
        return S_FALSE;
    return *pszResult != NULL ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAccessibleControl::ReturnString(LPCSTR lpszText, BSTR* pszResult)
{
    if (pszResult == NULL)
        return E_POINTER;
    *pszResult = AllocString(lpszText);
    if (lpszText == NULL)
        return S_FALSE;
    return *pszResult != NULL ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAccessibleControl::ReturnChild(long nChild, VARIANT* pvarResult)
{
    if (pvarResult == NULL)
        return E_POINTER;
    ::VariantInit(pvarResult);
    pvarResult->vt = VT_I4;
    pvarResult->lVal = nChild;
    return S_OK;
}

HRESULT CAccessibleControl::PostDefaultAction(long nChild, LPARAM lParam)
{
    HRESULT hr = CheckConnected();
    if (FAILED(hr))
        return hr;
    // S_OK means only that the message was queued, not that the action has run.
    return ::PostMessageA(m_hWnd, WM_ACC_DEFAULT_ACTION, (WPARAM)nChild, lParam) ? S_OK : E_FAIL;
}

HRESULT CAccessibleControl::CheckChild(const VARIANT& varChild, long& nChild)
{
    HRESULT hr = CheckConnected();
    if (FAILED(hr))
        return hr;
    // Id 0 is the object itself. With 3 children, 0 to 3 pass and 4 is refused; with the default
    // count of 0 only 0 passes. nChild is left unchanged on failure.
    if (varChild.vt != VT_I4 || varChild.lVal < 0 || varChild.lVal > GetChildCount())
        return E_INVALIDARG;
    nChild = varChild.lVal;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// IUnknown and IDispatch

STDMETHODIMP CAccessibleControl::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == NULL)
        return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three,
    // and a client comparing IUnknown pointers sees one identity.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAccessible)
    {
        *ppvObject = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CAccessibleControl::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) CAccessibleControl::Release()
{
    // The result is kept in a local because the member is gone after the delete. Objects must
    // therefore come from new.
    LONG nRefs = ::InterlockedDecrement(&m_nRefs);
    if (nRefs == 0)
        delete this;
    return (ULONG)nRefs;
}

STDMETHODIMP CAccessibleControl::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo == NULL)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP CAccessibleControl::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo != NULL)
        *ppTInfo = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CAccessibleControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CAccessibleControl::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------------------------------------
// IAccessible: the standard object's answers

#define PASS_TO_STD_OBJECT(call) \
    { HRESULT hr = CheckConnected(); return FAILED(hr) ? hr : m_pStdObject->call; }

// The macro supplies the whole body of this method and those below: check the connection, then
// forward the arguments unchanged. Without the check, a call after Disconnect would go through a
// NULL pointer. Child ids are not checked here, so a derived class with children of its own must
// override the methods that take them, or the standard object gets ids it does not know.
STDMETHODIMP CAccessibleControl::get_accParent(IDispatch** ppdispParent)
    PASS_TO_STD_OBJECT(get_accParent(ppdispParent))
STDMETHODIMP CAccessibleControl::get_accDescription(VARIANT varChild, BSTR* pszDescription)
    PASS_TO_STD_OBJECT(get_accDescription(varChild, pszDescription))
STDMETHODIMP CAccessibleControl::get_accHelp(VARIANT varChild, BSTR* pszHelp)
    PASS_TO_STD_OBJECT(get_accHelp(varChild, pszHelp))
STDMETHODIMP CAccessibleControl::get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic)
    PASS_TO_STD_OBJECT(get_accHelpTopic(pszHelpFile, varChild, pidTopic))
STDMETHODIMP CAccessibleControl::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
    PASS_TO_STD_OBJECT(get_accKeyboardShortcut(varChild, pszKeyboardShortcut))
STDMETHODIMP CAccessibleControl::get_accSelection(VARIANT* pvarChildren)
    PASS_TO_STD_OBJECT(get_accSelection(pvarChildren))
STDMETHODIMP CAccessibleControl::accSelect(long flagsSelect, VARIANT varChild)
    PASS_TO_STD_OBJECT(accSelect(flagsSelect, varChild))
STDMETHODIMP CAccessibleControl::put_accName(VARIANT varChild, BSTR szName)
    PASS_TO_STD_OBJECT(put_accName(varChild, szName))
STDMETHODIMP CAccessibleControl::put_accValue(VARIANT varChild, BSTR szValue)
    PASS_TO_STD_OBJECT(put_accValue(varChild, szValue))
STDMETHODIMP CAccessibleControl::get_accChildCount(long* pcountChildren)
    PASS_TO_STD_OBJECT(get_accChildCount(pcountChildren))
STDMETHODIMP CAccessibleControl::get_accChild(VARIANT varChild, IDispatch** ppdispChild)
    PASS_TO_STD_OBJECT(get_accChild(varChild, ppdispChild))
STDMETHODIMP CAccessibleControl::get_accName(VARIANT varChild, BSTR* pszName)
    PASS_TO_STD_OBJECT(get_accName(varChild, pszName))
STDMETHODIMP CAccessibleControl::get_accValue(VARIANT varChild, BSTR* pszValue)
    PASS_TO_STD_OBJECT(get_accValue(varChild, pszValue))
STDMETHODIMP CAccessibleControl::get_accRole(VARIANT varChild, VARIANT* pvarRole)
    PASS_TO_STD_OBJECT(get_accRole(varChild, pvarRole))
STDMETHODIMP CAccessibleControl::get_accState(VARIANT varChild, VARIANT* pvarState)
    PASS_TO_STD_OBJECT(get_accState(varChild, pvarState))
STDMETHODIMP CAccessibleControl::get_accFocus(VARIANT* pvarChild)
    PASS_TO_STD_OBJECT(get_accFocus(pvarChild))
STDMETHODIMP CAccessibleControl::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
    PASS_TO_STD_OBJECT(get_accDefaultAction(varChild, pszDefaultAction))
STDMETHODIMP CAccessibleControl::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild)
    PASS_TO_STD_OBJECT(accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild))
STDMETHODIMP CAccessibleControl::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt)
    PASS_TO_STD_OBJECT(accNavigate(navDir, varStart, pvarEndUpAt))
STDMETHODIMP CAccessibleControl::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
    PASS_TO_STD_OBJECT(accHitTest(xLeft, yTop, pvarChild))
STDMETHODIMP CAccessibleControl::accDoDefaultAction(VARIANT varChild)
    PASS_TO_STD_OBJECT(accDoDefaultAction(varChild))
