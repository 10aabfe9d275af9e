// OwnClick.h: COwnClick, a static control's own button press, which the static class tells the parent of first
#pragma once

#include "afxwin.h"

// The static class tells the parent of a press (STN_CLICKED). A parent of the class layer reflects
// that back to the control's OnClicked, which acts on it; any other parent keeps it, and the
// control acts on the press itself once the static class is done:
//     BOOL bOuter = m_click.Begin();
//     Default();
//     if (m_click.End(bOuter, *this))
//         ...act on the press...
// and OnClicked calls m_click.NoteReflected().
class COwnClick
{
public:
    COwnClick() : m_bInClick(FALSE), m_bReflected(FALSE) {}

    // Before the static class handles the press; returns what End needs to restore (a press
    // handled inside another one).
    BOOL Begin()
    {
        BOOL bOuter = m_bInClick;
        m_bInClick = TRUE;
        m_bReflected = FALSE;
        return bOuter;
    }
    // After it: TRUE when the press did not come back reflected and the control, still there and
    // notifying, is to act on it itself (the parent may have destroyed it meanwhile).
    BOOL End(BOOL bOuter, const CWnd& wnd)
    {
        BOOL bReflected = m_bReflected;
        m_bInClick = bOuter;
        return !bReflected && wnd.m_hWnd != NULL && ::IsWindow(wnd.m_hWnd) &&
               (::GetWindowLong(wnd.m_hWnd, GWL_STYLE) & SS_NOTIFY) != 0;
    }
    // The press came back reflected to OnClicked, which acts on it.
    void NoteReflected()
    {
        if (m_bInClick)
            m_bReflected = TRUE;
    }

private:
    BOOL m_bInClick;    // a press of the control is being handled
    BOOL m_bReflected;  // its STN_CLICKED came back reflected and was acted on
};
