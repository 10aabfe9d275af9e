// DialogTemplate.h: CDialogTemplateInfo, a dialog template resource read back field by field
#pragma once

#include "afxwin.h"
#include <string>
#include <vector>

// A classic (DIALOG) or extended (DIALOGEX) template as the resource holds it.
struct CDialogTemplateInfo
{
    struct Item
    {
        DWORD dwStyle = 0, dwExStyle = 0;
        int x = 0, y = 0, cx = 0, cy = 0;
        int nId = 0;
        int nClassAtom = 0;        // 0x80 button, 0x82 static; 0 when the class is named
        std::string strClass;
        std::string strText;       // empty when the text is an ordinal
        int nTextOrdinal = -1;     // the resource id given as text (an icon), else -1
    };

    BOOL bExtended = FALSE;
    DWORD dwStyle = 0, dwExStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    BOOL bHasMenu = FALSE, bHasClass = FALSE;
    std::string strCaption;
    int nPointSize = 0, nWeight = 0, bItalic = 0, nCharSet = 0;
    std::string strFace;
    std::vector<Item> items;

    // FALSE when the bytes are no dialog template.
    BOOL Parse(const std::string& bytes);
};
