// MarkupStaticImpl.h: what CMarkupStatic holds behind its interface, the document and the layout,
// for the control's own sources (not installed)
#pragma once

#include "MarkupStatic.h"
#include "MarkupDocument.h"
#include "MarkupLayout.h"

struct CMarkupStatic::TEXT_STATE
{
    CMarkupDocument doc;
    CMarkupLayout layout;
};
