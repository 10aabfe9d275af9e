// CLinkLabel's keyboard use and its IAccessible: the label itself is one link.
#include "LinkLabelState.h"
#include "AccessibleControl.h"
#include <string>

namespace
{
// The label as a screen reader sees it: role link, name its text, value its URL.
class CLinkLabelAccessible : public CAccessibleControl
{
public:
    CLinkLabelAccessible(HWND hWnd, CLinkLabel* pLabel) : CAccessibleControl(hWnd), m_pLabel(pLabel) {}

    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr))
            return hr;
        // The window's Unicode text, which keeps a text set with SetLabelTextW exactly.
        int nLength = ::GetWindowTextLengthW(m_pLabel->m_hWnd);
        std::wstring strText(nLength > 0 ? nLength + 1 : 1, L'\0');
        strText.resize(::GetWindowTextW(m_pLabel->m_hWnd, &strText[0], (int)strText.size()));
        return ReturnString(strText.c_str(), pszName);
    }
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        return FAILED(hr) ? hr : ReturnString(m_pLabel->GetURLW().c_str(), pszValue);
    }
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        return FAILED(hr) ? hr : ReturnChild(ROLE_SYSTEM_LINK, pvarRole);
    }
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        HRESULT hr = CAccessibleControl::get_accState(varChild, pvarState);
        if (FAILED(hr) || pvarState->vt != VT_I4)
            return hr;
        pvarState->lVal |= STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        pvarState->lVal &= ~STATE_SYSTEM_READONLY;
        if (m_pLabel->IsVisited())
            pvarState->lVal |= STATE_SYSTEM_TRAVERSED;
        return S_OK;
    }
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        return FAILED(hr) ? hr : ReturnString("Jump", pszDefaultAction);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        return FAILED(hr) ? hr : PostDefaultAction(CHILDID_SELF);
    }

private:
    CLinkLabel* m_pLabel;  // used only while connected: the label disconnects before it goes
};
}  // namespace

CAccessibleControl* CLinkLabelState::CreateAccessible(HWND hWnd, void* pLabel)
{
    return new CLinkLabelAccessible(hWnd, static_cast<CLinkLabel*>(pLabel));
}

LRESULT CLinkLabel::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CAccessibleControl::AnswerGetObject(m_pState->m_pAccessible, m_hWnd, wParam, lParam,
                                                          CLinkLabelState::CreateAccessible, this);
    return lResult != 0 ? lResult : Default();
}

LRESULT CLinkLabel::OnAccDefaultAction(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnClicked();
    return 0;
}

void CLinkLabel::OnDestroy()
{
    CAccessibleControl::Release(m_pState->m_pAccessible);
    Default();
}

// Enter belongs to the label while it has the focus: it follows the link instead of pressing the
// dialog's default button.
LRESULT CLinkLabel::OnGetDlgCode(WPARAM /*wParam*/, LPARAM lParam)
{
    LRESULT lCode = Default();
    const MSG* pMsg = (const MSG*)lParam;
    if (pMsg != NULL && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        lCode |= DLGC_WANTMESSAGE;
    return lCode;
}

// Enter and Space follow the link as a click does; a key held down follows it once.
LRESULT CLinkLabel::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    BOOL bRepeat = (lParam & 0x40000000) != 0;
    if ((wParam == VK_RETURN || wParam == VK_SPACE) && !bRepeat)
    {
        OnClicked();
        return 0;
    }
    return Default();
}

LRESULT CLinkLabel::OnFocusChange(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    LRESULT lResult = Default();
    Invalidate(TRUE);
    return lResult;
}

// The static control draws the text; the focus rectangle goes around it while the label has the
// focus and the window shows focus cues.
void CLinkLabel::OnPaint()
{
    Default();
    if (::GetFocus() != m_hWnd || (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) != 0)
        return;
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == NULL)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::SetTextColor(hDC, RGB(0, 0, 0));
    ::SetBkColor(hDC, RGB(255, 255, 255));
    ::DrawFocusRect(hDC, &rc);
    ::ReleaseDC(m_hWnd, hDC);
}
