// afxdlgt.h: CDialogTemplate, a dialog template in memory that can be changed before it is created
#pragma once

#include "afxstr.h"

// A copy of a dialog template (DIALOG or DIALOGEX) in global memory: loaded from the resources or
// given, its font changed, then created with CreateDialogIndirect from m_hTemplate.
class CDialogTemplate
{
public:
    explicit CDialogTemplate(const DLGTEMPLATE* pTemplate = NULL);
    ~CDialogTemplate();

    // Copies the template of that name from the module that holds it.
    BOOL Load(LPCTSTR lpDialogTemplateID);
    // Copies cb bytes of a template; FALSE when they hold no whole template header.
    BOOL SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb);
    // Sets the template's font (adding DS_SETFONT); the weight, italic and character set of a
    // DIALOGEX font stay as they are.
    BOOL SetFont(LPCTSTR lpFaceName, WORD nFontSize);
    BOOL SetFontW(LPCWSTR lpFaceName, WORD nFontSize);
    // The template's font; FALSE when it names none.
    BOOL GetFont(CString& strFaceName, WORD& nFontSize) const;
    BOOL GetFontW(std::wstring& strFaceName, WORD& nFontSize) const;
    static BOOL GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize);
    // The memory, now the caller's to free; the object is empty after.
    HGLOBAL Detach();

    HGLOBAL m_hTemplate;
    DWORD m_dwTemplateSize;
    BOOL m_bSystemFont;  // the template names no font: the dialog uses the system font
};
