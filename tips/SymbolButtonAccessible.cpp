// CSymbolButton's IAccessible: a push button named by its owner, not by its glyph.
#include "SymbolButtonState.h"
#include "AccessibleControl.h"

namespace
{
// Also the role and the action of a push button, which Windows' standard object of a button gives
// and Wine's does not.
class CSymbolButtonAccessible : public CAccessibleControl
{
public:
    CSymbolButtonAccessible(HWND hWnd, CSymbolButton* pButton) : CAccessibleControl(hWnd), m_pButton(pButton) {}

    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr) || m_pButton->GetAccessibleName().IsEmpty())
            return FAILED(hr) ? hr : CAccessibleControl::get_accName(varChild, pszName);
        return ReturnString(m_pButton->GetAccessibleName(), pszName);
    }

    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        return FAILED(hr) ? hr : ReturnChild(ROLE_SYSTEM_PUSHBUTTON, pvarRole);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        return FAILED(hr) ? hr : ReturnString("Press", pszDefaultAction);
    }
    // Posted, so that the screen reader's call returns before the button's command runs.
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr))
            return hr;
        return ::PostMessageA(m_hWnd, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
    }

private:
    CSymbolButton* m_pButton;  // used only while connected: the button disconnects before it goes
};
}  // namespace

void CSymbolButton::SetAccessibleName(LPCTSTR lpszName)
{
    m_pState->m_strAccessibleName = lpszName;
    if (m_hWnd != NULL)
        ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

const CString& CSymbolButton::GetAccessibleName() const
{
    return m_pState->m_strAccessibleName;
}

CAccessibleControl* CSymbolButtonState::CreateAccessible(HWND hWnd, void* pButton)
{
    return new CSymbolButtonAccessible(hWnd, static_cast<CSymbolButton*>(pButton));
}

LRESULT CSymbolButton::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CAccessibleControl::AnswerGetObject(m_pState->m_pAccessible, m_hWnd, wParam, lParam,
                                                          CSymbolButtonState::CreateAccessible, this);
    return lResult != 0 ? lResult : Default();
}

void CSymbolButton::OnDestroy()
{
    CAccessibleControl::Release(m_pState->m_pAccessible);
    Default();
}
