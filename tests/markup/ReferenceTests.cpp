// ReferenceTests.cpp: the generated tables of the markup reference (docs/markup.md) equal the
// tables the code's own lists make, and those lists are the ones the control reads
#include "MarkupTestUtil.h"
#include "MarkupReference.h"
#include "MarkupEntities.h"
#include "ColorText.h"
#include "Utf8Text.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace
{
// The block of the document between "<!-- generated: NAME -->" and the next "<!-- end generated -->".
std::string GeneratedBlock(const std::string& doc, const std::string& strName)
{
    std::string strStart = "<!-- generated: " + strName + " -->\n";
    size_t nStart = doc.find(strStart);
    size_t nEnd = doc.find("<!-- end generated -->", nStart);
    if (nStart == std::string::npos || nEnd == std::string::npos)
        return "(no block)";
    nStart += strStart.size();
    return doc.substr(nStart, nEnd - nStart);
}

std::string Document()
{
    std::string doc = FileBytes(BuildPath(MARKUP_REFERENCE));
    doc.erase(std::remove(doc.begin(), doc.end(), '\r'), doc.end());
    return doc;
}
}  // namespace

TEST(MarkupReference, TheGeneratedTablesEqualTheCodesLists)
{
    std::string doc = Document();
    ASSERT_FALSE(doc.empty());
    for (const char* pszName : { "tags", "entities", "colors" })
    {
        std::string expected = MarkupReferenceTable(pszName);
        ASSERT_FALSE(expected.empty()) << pszName;
        EXPECT_EQ(expected, GeneratedBlock(doc, pszName)) << "docs/markup.md, table " << pszName << ": write it as\n" << expected;
    }
}

// The tables come from what the control reads: every tag of the table is taken (not drawn as
// text), every entity is drawn as its character, every colour name gives its colour.
TEST(MarkupReference, TheListsAreTheOnesTheControlReads)
{
    CMarkupHost host;
    CMarkupStatic& control = host.m_ctl;
    LPCSTR pszWhat = NULL;
    for (int i = 0; CMarkupDocument::GetTag(i, &pszWhat) != NULL; i++)
    {
        std::string strTag = CMarkupDocument::GetTag(i, NULL);
        std::string strText = strTag + (strTag.back() == '>' ? "" : "\"x\">") + "text";
        control.SetWindowText(strText.c_str());
        std::string read((LPCSTR)control.GetReadText(), control.GetReadText().GetLength());
        EXPECT_EQ(std::string::npos, read.find('<')) << strTag << " reads " << read;
        EXPECT_NE(std::string::npos, read.find("text")) << strTag;
        EXPECT_TRUE(pszWhat != NULL && *pszWhat != '\0') << strTag;
    }
    WCHAR wc = 0;
    for (int i = 0; CMarkupEntities::GetEntity(i, &wc) != NULL; i++)
    {
        control.SetWindowText(CMarkupEntities::GetEntity(i, NULL));
        std::wstring read = Utf8ToUtf16(control.GetReadText(), control.GetReadText().GetLength());
        EXPECT_EQ(std::wstring(1, wc), read) << CMarkupEntities::GetEntity(i, NULL);
    }
    for (int i = 0; i < CColorSpec::m_nNamedColors; i++)
    {
        CColorSpec colour(CColorSpec::m_aNamedColors[i].pszName);
        EXPECT_TRUE(colour.IsExact()) << CColorSpec::m_aNamedColors[i].pszName;
        EXPECT_EQ(CColorSpec::m_aNamedColors[i].crColor, colour.GetColor());
    }
}
