// CString members that do more than forward to std::string.
#include "afxstr.h"
#include "afxstate.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > (int)m_str.size())
        m_str.resize(nMinBufLength);
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = (int)strnlen(m_str.c_str(), m_str.size());
    if (nNewLength > (int)m_str.size())
        nNewLength = (int)m_str.size();
    m_str.resize(nNewLength);
}

void CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(NULL, 0, lpszFormat, copy);
    va_end(copy);
    if (n < 0)
        m_str.clear();
    else
    {
        std::string out(n, '\0');
        vsnprintf(&out[0], n + 1, lpszFormat, args);
        m_str.swap(out);
    }
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    // LoadStringA cannot report a string's length, so grow until the text fits with room to spare.
    for (int nSize = 256; nSize <= 65536; nSize *= 4)
    {
        std::string buf(nSize, '\0');
        int n = ::LoadStringA(AfxGetResourceHandle(), nID, &buf[0], nSize);
        if (n < nSize - 1)
        {
            m_str.assign(buf.c_str(), n);
            return n > 0;
        }
    }
    return FALSE;
}

void CString::MakeUpper()
{
    if (!m_str.empty())
        ::CharUpperBuffA(&m_str[0], (DWORD)m_str.size());
}

static bool IsSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

void CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
}

void CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
}

int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0 || nStart > (int)m_str.size())
        return -1;
    size_t pos = m_str.find(ch, nStart);
    return pos == std::string::npos ? -1 : (int)pos;
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (lpszSub == NULL || nStart < 0 || nStart > (int)m_str.size())
        return -1;
    size_t pos = m_str.find(lpszSub, nStart);
    return pos == std::string::npos ? -1 : (int)pos;
}

int CString::ReverseFind(TCHAR ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : (int)pos;
}

CString CString::Left(int nCount) const
{
    if (nCount <= 0)
        return CString();
    return CString(m_str.data(), nCount < GetLength() ? nCount : GetLength());
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst >= GetLength() || nCount <= 0)
        return CString();
    if (nCount > GetLength() - nFirst)
        nCount = GetLength() - nFirst;
    return CString(m_str.data() + nFirst, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount <= 0)
        return CString();
    if (nCount >= GetLength())
        return *this;
    return CString(m_str.data() + GetLength() - nCount, nCount);
}
