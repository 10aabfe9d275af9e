// MarkupAccessible.cpp: CMarkupStatic's IAccessible: the text as read, one child per link
#include "MarkupControl.h"
#include "AccessibleControl.h"
#include "Utf8Text.h"

namespace
{
// The converted string is a temporary that lives until the end of this full expression, so its
// pointer holds good just long enough for ReturnString.
HRESULT ReturnUtf8(const CStringA& strUtf8, BSTR* pszResult)
{
    return CAccessibleControl::ReturnString(Utf8ToUtf16(strUtf8, strUtf8.GetLength()).c_str(), pszResult);
}

// Child id n is the link with index n - 1. What concerns the window itself (its parent, its
// state, its place) comes from the standard object.
class CMarkupAccessible : public CAccessibleControl
{
public:
    CMarkupAccessible(HWND hWnd, CMarkupStatic* pControl) : CAccessibleControl(hWnd), m_pControl(pControl) {}

    STDMETHODIMP get_accChildCount(long* pcountChildren) override
    {
        // A failed connection is reported before the out pointer is looked at; the other methods
        // keep this order through CheckConnected or CheckChild.
        HRESULT hr = CheckConnected();
        if (FAILED(hr))
            return hr;
        if (pcountChildren == NULL)
            return E_POINTER;
        *pcountChildren = GetChildCount();
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override
    {
        long nChild;
        // CheckChild turns the VARIANT into nChild. The methods below index GetLink with nChild -
        // 1 and make no range test of their own, so they depend on CheckChild to refuse ids above
        // the link count.
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr))
            return hr;
        if (ppdispChild == NULL)
            return E_POINTER;
        *ppdispChild = NULL;
        return nChild == CHILDID_SELF ? E_INVALIDARG : S_FALSE;  // links are simple elements
    }
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr))
            return hr;
        // The read texts are UTF-8; the reader gets them as the exact UTF-16 text.
        if (nChild == CHILDID_SELF)
            return ReturnUtf8(m_pControl->GetReadText(), pszName);
        // Trims a copy, so that spaces at the ends of the link's text are not read while the link
        // itself keeps them.
        CStringA strText = m_pControl->GetLink(nChild - 1)->strText;
        strText.TrimLeft();
        strText.TrimRight();
        return ReturnUtf8(strText, pszName);
    }
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        // An error goes back unchanged and the window itself is left to the base class. Past this
        // line nChild is a link, so nChild - 1 is an index from 0. The state, default action and
        // location methods begin the same way.
        if (FAILED(hr) || nChild == CHILDID_SELF)
            return FAILED(hr) ? hr : CAccessibleControl::get_accValue(varChild, pszValue);
        // The HREF keeps the quotes it was written with; the reader gets the target alone.
        CStringA strTarget = m_pControl->GetLink(nChild - 1)->strTarget;
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one. For "a.htm", 7 characters with its quotes, Mid(1, 5) gives a.htm; a quote at one
        // end only stays in.
        if (strTarget.GetLength() >= 2 && strTarget[0] == '"' && strTarget[strTarget.GetLength() - 1] == '"')
            strTarget = strTarget.Mid(1, strTarget.GetLength() - 2);
        return ReturnUtf8(strTarget, pszValue);
    }
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr))
            return hr;
        return ReturnChild(nChild == CHILDID_SELF ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_LINK, pvarRole);
    }
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr) || nChild == CHILDID_SELF)
            return FAILED(hr) ? hr : CAccessibleControl::get_accState(varChild, pvarState);
        long nState = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
        // The focus link is an index inside the control, so the window must have the keyboard
        // focus as well before the link counts as focused.
        if (::GetFocus() == m_hWnd && m_pControl->GetFocusLink() == nChild - 1)
            nState |= STATE_SYSTEM_FOCUSED;
        if (m_pControl->IsLinkVisited(nChild - 1))
            nState |= STATE_SYSTEM_TRAVERSED;
        return ReturnChild(nState, pvarState);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr) || nChild == CHILDID_SELF)
            return FAILED(hr) ? hr : CAccessibleControl::get_accDefaultAction(varChild, pszDefaultAction);
        return ReturnString("Jump", pszDefaultAction);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr) || nChild == CHILDID_SELF)
            return FAILED(hr) ? hr : CAccessibleControl::accDoDefaultAction(varChild);
        // The action is posted with the child id and carried out in
        // CMarkupStatic::OnAccDefaultAction, so the caller does not wait for the link to be
        // followed.
        return PostDefaultAction(nChild);
    }
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override
    {
        long nChild;
        HRESULT hr = CheckChild(varChild, nChild);
        if (FAILED(hr) || nChild == CHILDID_SELF)
            return FAILED(hr) ? hr : CAccessibleControl::accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
        if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL)
            return E_POINTER;
        // The first rectangle is mapped from client to screen coordinates as two points. With the
        // client origin at (300, 400), the rectangle 10, 20, 110, 36 becomes 310, 420, 410, 436,
        // and the answer is 310, 420, 100, 16.
        const CMarkupStatic::LINK* pLink = m_pControl->GetLink(nChild - 1);
        if (pLink->aRects.empty())
            return S_FALSE;
        // A wrapped link is where it begins.
        RECT rc = pLink->aRects.front();
        ::MapWindowPoints(m_hWnd, NULL, (POINT*)&rc, 2);
        *pxLeft = rc.left;
        *pyTop = rc.top;
        *pcxWidth = rc.right - rc.left;
        *pcyHeight = rc.bottom - rc.top;
        return S_OK;
    }
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override
    {
        HRESULT hr = CheckConnected();
        if (FAILED(hr))
            return hr;
        // The point comes in screen coordinates and the link rectangles are in client ones. A
        // point outside the client area goes to the base class with its original coordinates.
        POINT pt = { xLeft, yTop };
        ::ScreenToClient(m_hWnd, &pt);
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        if (!::PtInRect(&rcClient, pt))
            return CAccessibleControl::accHitTest(xLeft, yTop, pvarChild);
        for (long nChild = 1; nChild <= GetChildCount(); nChild++)
        {
            // Every piece of a wrapped link counts here, while accLocation reports the first
            // alone.
            for (const RECT& rc : m_pControl->GetLink(nChild - 1)->aRects)
            {
                if (::PtInRect(&rc, pt))
                    return ReturnChild(nChild, pvarChild);
            }
        }
        return ReturnChild(CHILDID_SELF, pvarChild);
    }
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override
    {
        HRESULT hr = CheckConnected();
        if (FAILED(hr))
            return hr;
        if (::GetFocus() != m_hWnd || GetChildCount() == 0)
            return CAccessibleControl::get_accFocus(pvarChild);
        // Link index 0 is child 1, the reverse of the nChild - 1 used above.
        return ReturnChild(m_pControl->GetFocusLink() + 1, pvarChild);
    }
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override
    {
        long nChild;
        HRESULT hr = CheckChild(varStart, nChild);
        if (FAILED(hr))
            return hr;
        if (pvarEndUpAt == NULL)
            return E_POINTER;
        // nTo stays 0 for a direction not handled below, and 0 fails the range test like a step
        // past either end. With 3 links, next from 3 gives 4, so the answer is an empty VARIANT
        // and S_FALSE. With no links, first gives 1 and last gives 0, and both are refused.
        long nCount = GetChildCount();
        long nTo = 0;
        if (nChild == CHILDID_SELF)
        {
            if (navDir != NAVDIR_FIRSTCHILD && navDir != NAVDIR_LASTCHILD)
                return CAccessibleControl::accNavigate(navDir, varStart, pvarEndUpAt);
            nTo = navDir == NAVDIR_FIRSTCHILD ? 1 : nCount;
        }
        else if (navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN || navDir == NAVDIR_RIGHT)
            nTo = nChild + 1;
        else if (navDir == NAVDIR_PREVIOUS || navDir == NAVDIR_UP || navDir == NAVDIR_LEFT)
            nTo = nChild - 1;
        if (nTo < 1 || nTo > nCount)
        {
            ::VariantInit(pvarEndUpAt);
            return S_FALSE;
        }
        return ReturnChild(nTo, pvarEndUpAt);
    }

protected:
    // Once m_hWnd is NULL the control may be gone, so the count is 0 without touching m_pControl.
    long GetChildCount() override { return m_hWnd != NULL ? m_pControl->GetLinkCount() : 0; }

private:
    CMarkupStatic* m_pControl;  // used only while connected: the control disconnects before it goes
};
CAccessibleControl* CreateAccessible(HWND hWnd, void* pControl)
{
    return new CMarkupAccessible(hWnd, static_cast<CMarkupStatic*>(pControl));
}
}  // namespace

LRESULT CMarkupStatic::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = CAccessibleControl::AnswerGetObject(m_pControl->m_pAccessible, m_hWnd, wParam, lParam, CreateAccessible, this);
    // Zero counts as not answered, so the message goes on to the default handling.
    return lResult != 0 ? lResult : Default();
}

// The default action of child id wParam, posted by a screen reader's call.
LRESULT CMarkupStatic::OnAccDefaultAction(WPARAM wParam, LPARAM /*lParam*/)
{
    FollowLink((int)wParam - 1);
    return 0;
}
