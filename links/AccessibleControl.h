// AccessibleControl.h: CAccessibleControl, the IAccessible of a control's client area
#pragma once

#include <windows.h>
#include <oleacc.h>

// An IAccessible for the client area of one control window. What a derived class does not answer
// itself goes to the window's standard object (CreateStdAccessibleObject). The object holds the
// window handle only: the control calls Disconnect when its window goes, and from then on every
// call fails with CO_E_OBJNOTCONNECTED, however long a screen reader keeps its reference.
// Children are simple elements (child ids 1..GetChildCount()), not objects of their own.
// Posted by accDoDefaultAction to the control (wParam the child id, lParam what the control gave
// PostDefaultAction): the action runs from the control's own message loop, so that a screen reader's
// call returns at once even when the action opens a modal dialog.
extern const UINT WM_ACC_DEFAULT_ACTION;

class CAccessibleControl : public IAccessible
{
public:
    // The answer to WM_GETOBJECT: for OBJID_CLIENT the object in rpObject (made by pfnCreate at
    // the first request, then kept by the control), 0 for anything else (the window's default).
    typedef CAccessibleControl* (*PFN_CREATE)(HWND hWnd, void* pOwner);
    static LRESULT AnswerGetObject(CAccessibleControl*& rpObject, HWND hWnd, WPARAM wParam, LPARAM lParam,
                                   PFN_CREATE pfnCreate, void* pOwner);
    // Called by the control when its window is destroyed (or the object goes first): disconnects
    // and releases the control's reference; rpObject becomes NULL.
    static void Release(CAccessibleControl*& rpObject);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch: no type information; screen readers call IAccessible directly.
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IAccessible: each passes the call to the standard object unless a derived class answers it.
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override;
    STDMETHODIMP get_accChildCount(long* pcountChildren) override;
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override;
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override;
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override;
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override;
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override;
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override;
    STDMETHODIMP put_accName(VARIANT varChild, BSTR szName) override;
    STDMETHODIMP put_accValue(VARIANT varChild, BSTR szValue) override;

    // A BSTR of text in the system code page (the control's text), NULL for NULL.
    static BSTR AllocString(LPCSTR lpszText);
    static HRESULT ReturnString(LPCSTR lpszText, BSTR* pszResult);
    // The exact UTF-16 text.
    static HRESULT ReturnString(LPCWSTR lpszText, BSTR* pszResult);
    static HRESULT ReturnChild(long nChild, VARIANT* pvarResult);

protected:
    explicit CAccessibleControl(HWND hWnd);
    virtual ~CAccessibleControl();

    HWND m_hWnd;                 // the control's window; NULL once disconnected
    IAccessible* m_pStdObject;   // the window's standard client object (a reference of ours)

    // The number of simple children; 0 unless a derived class has some.
    virtual long GetChildCount() { return 0; }
    // S_OK with the child id when varChild names the object itself or one of its children;
    // CO_E_OBJNOTCONNECTED after Disconnect, E_INVALIDARG for anything else.
    HRESULT CheckChild(const VARIANT& varChild, long& nChild);
    HRESULT PostDefaultAction(long nChild, LPARAM lParam = 0);
    HRESULT CheckConnected() const { return m_hWnd != NULL && m_pStdObject != NULL ? S_OK : CO_E_OBJNOTCONNECTED; }

private:
    LONG m_nRefs;

    HRESULT Connect();
    void Disconnect();
    static void EnsureCom();
};
