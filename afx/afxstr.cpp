// CStringT members that do more than forward to std::basic_string, and the calls of each
// character type.
#include "afxstr.h"
#include "afxstate.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

// ---------------------------------------------------------------------------------------------
// The calls of each character type

int AfxStringTraits<char>::FormatLength(const char* pszFormat, va_list args)
{
    // With a NULL buffer of size 0, vsnprintf only counts: "%d" with 42 gives 2, as the
    // terminating NUL is not included.
    return vsnprintf(NULL, 0, pszFormat, args);
}

// Second pass of Format: psz must have room for nLength characters and the NUL that vsnprintf adds
// after them.
void AfxStringTraits<char>::FormatTo(char* psz, int nLength, const char* pszFormat, va_list args)
{
    vsnprintf(psz, nLength + 1, pszFormat, args);
}

std::string AfxStringTraits<char>::Convert(const WCHAR* psz, int n)
{
    // A negative n means psz ends with a NUL. With an explicit n the text may contain NULs or have
    // no terminator at all.
    if (n < 0)
        n = lstrlenW(psz);
    // The conversion call treats a count of 0 as an error, so empty text is answered here.
    if (n == 0)
        return std::string();
    // The first call measures, the second writes. Since n excludes the terminator, nBytes does
    // too, and the string gets no stray NUL at its end. A failed measurement gives an empty
    // string.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, psz, n, NULL, 0, NULL, NULL);
    std::string str(nBytes > 0 ? nBytes : 0, '\0');
    if (nBytes > 0)
        ::WideCharToMultiByte(CP_ACP, 0, psz, n, &str[0], nBytes, NULL, NULL);
    return str;
}

// The run-time's own wide formatting, whose %s takes a wide string as the class library's does
// (the C99 forms would take it as narrow).
int AfxStringTraits<WCHAR>::FormatLength(const WCHAR* pszFormat, va_list args)
{
    return _vscwprintf(pszFormat, args);
}

void AfxStringTraits<WCHAR>::FormatTo(WCHAR* psz, int nLength, const WCHAR* pszFormat, va_list args)
{
    _vsnwprintf(psz, nLength + 1, pszFormat, args);
    // _vsnwprintf leaves out the terminator when the text fills the count it was given, so the end
    // is set explicitly.
    psz[nLength] = L'\0';
}

std::wstring AfxStringTraits<WCHAR>::Convert(const char* psz, int n)
{
    if (n < 0)
        n = lstrlenA(psz);
    if (n == 0)
        return std::wstring();
    // Measured first because the count can differ from n: a double-byte character takes two bytes
    // in psz but becomes one UTF-16 unit.
    int nUnits = ::MultiByteToWideChar(CP_ACP, 0, psz, n, NULL, 0);
    std::wstring str(nUnits > 0 ? nUnits : 0, L'\0');
    if (nUnits > 0)
        ::MultiByteToWideChar(CP_ACP, 0, psz, n, &str[0], nUnits);
    return str;
}

// ---------------------------------------------------------------------------------------------
// CStringT

template <class XCHAR>
XCHAR* CStringT<XCHAR>::GetBuffer(int nMinBufLength)
{
    // Only grows: a smaller request keeps the length, and the existing text stays in the buffer
    // either way. The added characters are NULs, which is what lets ReleaseBuffer(-1) find the
    // end. The pointer is good until the string next changes its storage.
    if (nMinBufLength > (int)m_str.size())
        m_str.resize(nMinBufLength);
    return &m_str[0];
}

template <class XCHAR>
void CStringT<XCHAR>::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
    {
        // If "abc" was written to a buffer of 10, the first NUL is at 3 and the length becomes 3.
        // Without a NUL the whole buffer counts as text.
        size_t nEnd = m_str.find(XCHAR(0));
        nNewLength = (int)(nEnd == Storage::npos ? m_str.size() : nEnd);
    }
    // A length beyond the buffer is cut to it, so this call cannot lengthen the string.
    if (nNewLength > (int)m_str.size())
        nNewLength = (int)m_str.size();
    m_str.resize(nNewLength);
}

template <class XCHAR>
void CStringT<XCHAR>::Format(const XCHAR* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // Measuring uses up a va_list, so it works on a copy and args is still at its start for the
    // writing pass.
    va_list copy;
    va_copy(copy, args);
    int n = Traits::FormatLength(pszFormat, copy);
    va_end(copy);
    // A format that cannot be measured leaves the string empty, not with its former text.
    if (n < 0)
        m_str.clear();
    else
    {
        // The text is built in a separate string and swapped in last, because an argument may
        // point into this string, as in s.Format("%s!", s).
        Storage out(n, XCHAR(0));
        Traits::FormatTo(&out[0], n, pszFormat, args);
        m_str.swap(out);
    }
    va_end(args);
}

template <class XCHAR>
BOOL CStringT<XCHAR>::LoadString(UINT nID)
{
    // LoadString cannot report a string's length, so grow until the text fits with room to spare.
    for (int nSize = 256; nSize <= 65536; nSize *= 4)
    {
        Storage buf(nSize, XCHAR(0));
        int n = Traits::LoadString(AfxGetResourceHandle(), nID, &buf[0], nSize);
        // A result of nSize - 1 may be a cut text, so it counts as too long: with 256, a text of
        // 254 is accepted and one of 255 is read again with 1024. A missing string gives 0, which
        // empties this string and returns FALSE.
        if (n < nSize - 1)
        {
            m_str.assign(buf.c_str(), n);
            return n > 0;
        }
    }
    // Reached when even 65536 characters were too few; the string keeps its former text.
    return FALSE;
}

template <class XCHAR>
void CStringT<XCHAR>::MakeUpper()
{
    if (!m_str.empty())
        Traits::MakeUpper(&m_str[0], (DWORD)m_str.size());
}

// Space and the control characters 9 to 13 (tab, line feed, vertical tab, form feed, carriage
// return).
template <class XCHAR>
static bool IsSpace(XCHAR ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

template <class XCHAR>
void CStringT<XCHAR>::TrimRight()
{
    size_t n = m_str.size();
    // Testing n > 0 first keeps n - 1 from wrapping round when the string is empty or all spaces.
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
}

template <class XCHAR>
void CStringT<XCHAR>::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
}

template <class XCHAR>
int CStringT<XCHAR>::Find(XCHAR ch, int nStart) const
{
    // A start equal to the length is allowed: it finds no character, but an empty substring passed
    // to the overload below is found there.
    if (nStart < 0 || nStart > (int)m_str.size())
        return -1;
    size_t pos = m_str.find(ch, nStart);
    return pos == Storage::npos ? -1 : (int)pos;
}

template <class XCHAR>
int CStringT<XCHAR>::Find(const XCHAR* pszSub, int nStart) const
{
    if (pszSub == NULL || nStart < 0 || nStart > (int)m_str.size())
        return -1;
    size_t pos = m_str.find(pszSub, nStart);
    return pos == Storage::npos ? -1 : (int)pos;
}

template <class XCHAR>
int CStringT<XCHAR>::ReverseFind(XCHAR ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == Storage::npos ? -1 : (int)pos;
}

template <class XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Left(int nCount) const
{
    if (nCount <= 0)
        return CStringT();
    return CStringT(m_str.data(), nCount < GetLength() ? nCount : GetLength());
}

template <class XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int nFirst) const
{
    // The full length is more than enough for the rest; the other overload cuts it down.
    return Mid(nFirst, GetLength());
}

template <class XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nFirst >= GetLength() || nCount <= 0)
        return CStringT();
    // Compared with what is left after nFirst, as nFirst + nCount could overflow. On "hello",
    // Mid(3, 10) has 2 characters left and gives "lo".
    if (nCount > GetLength() - nFirst)
        nCount = GetLength() - nFirst;
    return CStringT(m_str.data() + nFirst, nCount);
}

template <class XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Right(int nCount) const
{
    if (nCount <= 0)
        return CStringT();
    if (nCount >= GetLength())
        return *this;
    return CStringT(m_str.data() + GetLength() - nCount, nCount);
}

// The member bodies are in this file alone and the header declares both instantiations extern, so
// these two lines supply the code for every user.
template class CStringT<char>;
template class CStringT<WCHAR>;
