// afxstr.h: CStringT (CStringA, CStringW, CString of TCHAR), CStringArray, CPtrArray
#pragma once

#include <windows.h>
#include <tchar.h>
#include <string>
#include <vector>

// The Win32 and C run-time calls a string of one character type uses.
template <class XCHAR>
struct AfxStringTraits;

template <>
struct AfxStringTraits<char>
{
    typedef WCHAR XOTHER;
    static int Compare(const char* a, const char* b) { return ::lstrcmpA(a, b); }
    static int CompareNoCase(const char* a, const char* b) { return ::lstrcmpiA(a, b); }
    static void MakeUpper(char* psz, DWORD n) { ::CharUpperBuffA(psz, n); }
    static int LoadString(HINSTANCE hInst, UINT nID, char* psz, int n) { return ::LoadStringA(hInst, nID, psz, n); }
    // The length of the formatted text, or -1 when it cannot be formatted.
    static int FormatLength(const char* pszFormat, va_list args);
    static void FormatTo(char* psz, int nLength, const char* pszFormat, va_list args);
    // Text of the other character type, converted with the ANSI code page.
    static std::string Convert(const WCHAR* psz, int n);
};

template <>
struct AfxStringTraits<WCHAR>
{
    typedef char XOTHER;
    static int Compare(const WCHAR* a, const WCHAR* b) { return ::lstrcmpW(a, b); }
    static int CompareNoCase(const WCHAR* a, const WCHAR* b) { return ::lstrcmpiW(a, b); }
    static void MakeUpper(WCHAR* psz, DWORD n) { ::CharUpperBuffW(psz, n); }
    static int LoadString(HINSTANCE hInst, UINT nID, WCHAR* psz, int n) { return ::LoadStringW(hInst, nID, psz, n); }
    static int FormatLength(const WCHAR* pszFormat, va_list args);
    static void FormatTo(WCHAR* psz, int nLength, const WCHAR* pszFormat, va_list args);
    static std::wstring Convert(const char* psz, int n);
};

// A string of 8-bit characters in the ANSI code page (CStringA) or of UTF-16 units (CStringW),
// with the class library's interface. Either converts from the other with the ANSI code page.
template <class XCHAR>
class CStringT
{
    typedef AfxStringTraits<XCHAR> Traits;
    typedef typename Traits::XOTHER YCHAR;
    typedef std::basic_string<XCHAR> Storage;

public:
    typedef XCHAR XCHAR_TYPE;
    typedef const XCHAR* PCXSTR;
    typedef XCHAR* PXSTR;

    CStringT() {}
    CStringT(const CStringT& str) : m_str(str.m_str) {}
    CStringT(CStringT&& str) noexcept : m_str(std::move(str.m_str)) {}
    CStringT(PCXSTR psz) { if (psz != NULL) m_str = psz; }
    CStringT(PCXSTR pch, int nLength) { if (pch != NULL && nLength > 0) m_str.assign(pch, nLength); }
    CStringT(XCHAR ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}
    CStringT(const YCHAR* psz) { if (psz != NULL) m_str = Traits::Convert(psz, -1); }
    CStringT(const YCHAR* pch, int nLength) { if (pch != NULL && nLength > 0) m_str = Traits::Convert(pch, nLength); }
    CStringT(const CStringT<YCHAR>& str) : m_str(Traits::Convert(str, str.GetLength())) {}

    const CStringT& operator=(const CStringT& str) { m_str = str.m_str; return *this; }
    const CStringT& operator=(CStringT&& str) noexcept { m_str = std::move(str.m_str); return *this; }
    const CStringT& operator=(PCXSTR psz) { if (psz != NULL) m_str = psz; else m_str.clear(); return *this; }
    const CStringT& operator=(XCHAR ch) { m_str.assign(1, ch); return *this; }
    const CStringT& operator=(const YCHAR* psz) { return *this = CStringT(psz); }

    const CStringT& operator+=(const CStringT& str) { m_str += str.m_str; return *this; }
    const CStringT& operator+=(PCXSTR psz) { if (psz != NULL) m_str += psz; return *this; }
    const CStringT& operator+=(XCHAR ch) { m_str += ch; return *this; }
    // A character of the other type, converted (an ASCII character is the same in both).
    const CStringT& operator+=(YCHAR ch) { const YCHAR sz[2] = { ch, 0 }; return *this += CStringT(sz); }

    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(const CStringT& a, XCHAR b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(XCHAR a, const CStringT& b) { CStringT s(a); s += b; return s; }
    friend CStringT operator+(const CStringT& a, YCHAR b) { CStringT s(a); s += b; return s; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return Traits::Compare(a, b) == 0; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return Traits::Compare(a, b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return Traits::Compare(a, b) == 0; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(a == b); }
    friend bool operator<(const CStringT& a, const CStringT& b) { return Traits::Compare(a, b) < 0; }

    int GetLength() const { return (int)m_str.size(); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Gives back the memory the string holds beyond its length.
    void FreeExtra() { m_str.shrink_to_fit(); }
    XCHAR GetAt(int nIndex) const { return m_str[nIndex]; }
    XCHAR operator[](int nIndex) const { return m_str[nIndex]; }
    void SetAt(int nIndex, XCHAR ch) { m_str[nIndex] = ch; }
    operator PCXSTR() const { return m_str.c_str(); }
    PCXSTR GetString() const { return m_str.c_str(); }

    int Compare(PCXSTR psz) const { return Traits::Compare(m_str.c_str(), psz); }
    int CompareNoCase(PCXSTR psz) const { return Traits::CompareNoCase(m_str.c_str(), psz); }

    // A writable buffer of at least nMinBufLength characters and a terminating NUL.
    PXSTR GetBuffer(int nMinBufLength);
    // Ends buffer access; the length is nNewLength, or up to the first NUL when it is -1.
    void ReleaseBuffer(int nNewLength = -1);

    void Format(PCXSTR pszFormat, ...);
    BOOL LoadString(UINT nID);

    void MakeUpper();
    void TrimRight();
    void TrimLeft();

    int Find(XCHAR ch, int nStart = 0) const;
    int Find(PCXSTR pszSub, int nStart = 0) const;
    int ReverseFind(XCHAR ch) const;

    CStringT Left(int nCount) const;
    CStringT Mid(int nFirst) const;
    CStringT Mid(int nFirst, int nCount) const;
    CStringT Right(int nCount) const;

private:
    Storage m_str;
};

typedef CStringT<char> CStringA;
typedef CStringT<WCHAR> CStringW;
typedef CStringT<TCHAR> CString;

extern template class CStringT<char>;
extern template class CStringT<WCHAR>;

// Growable arrays with the class library's interface.
template <class TYPE, class ARG_TYPE>
class CArrayBase
{
public:
    int GetSize() const { return (int)m_data.size(); }
    int GetCount() const { return (int)m_data.size(); }
    int GetUpperBound() const { return (int)m_data.size() - 1; }
    void SetSize(int nNewSize, int /*nGrowBy*/ = -1) { m_data.resize(nNewSize > 0 ? nNewSize : 0); }
    int Add(ARG_TYPE newElement) { m_data.push_back(newElement); return (int)m_data.size() - 1; }
    TYPE GetAt(int nIndex) const { return m_data[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_data[nIndex] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_data[nIndex]; }
    TYPE& operator[](int nIndex) { return m_data[nIndex]; }
    TYPE operator[](int nIndex) const { return m_data[nIndex]; }
    void RemoveAt(int nIndex, int nCount = 1) { m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount); }
    void RemoveAll() { m_data.clear(); }

private:
    std::vector<TYPE> m_data;
};

class CStringArray : public CArrayBase<CString, LPCTSTR> {};
class CPtrArray : public CArrayBase<void*, void*> {};
