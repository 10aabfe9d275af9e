// CSymbolButton's IAccessible: a push button named by its owner, not by its glyph.
#include "SymbolButton.h"
#include "AccessibleControl.h"

namespace
{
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

private:
    CSymbolButton* m_pButton;  // used only while connected: the button disconnects before it goes
};
}  // namespace

void CSymbolButton::SetAccessibleName(LPCTSTR lpszName)
{
    m_strAccessibleName = lpszName;
    if (m_hWnd != NULL)
        ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

CAccessibleControl* CSymbolButton::CreateAccessible(HWND hWnd, void* pButton)
{
    return new CSymbolButtonAccessible(hWnd, static_cast<CSymbolButton*>(pButton));
}

LRESULT CSymbolButton::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CAccessibleControl::AnswerGetObject(m_pAccessible, m_hWnd, wParam, lParam, CreateAccessible, this);
    return lResult != 0 ? lResult : Default();
}

void CSymbolButton::OnDestroy()
{
    CAccessibleControl::Release(m_pAccessible);
    Default();
}
