// afxstr.h: CString, CStringArray, CPtrArray
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// 8-bit string in the system ANSI code page, with the class library's interface.
class CString
{
public:
    CString() {}
    CString(const CString& str) : m_str(str.m_str) {}
    CString(CString&& str) noexcept : m_str(std::move(str.m_str)) {}
    CString(LPCTSTR psz) : m_str(psz != NULL ? psz : "") {}
    CString(LPCTSTR pch, int nLength) : m_str(pch != NULL && nLength > 0 ? std::string(pch, nLength) : std::string()) {}
    CString(TCHAR ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}

    const CString& operator=(const CString& str) { m_str = str.m_str; return *this; }
    const CString& operator=(CString&& str) noexcept { m_str = std::move(str.m_str); return *this; }
    const CString& operator=(LPCTSTR psz) { m_str = psz != NULL ? psz : ""; return *this; }
    const CString& operator=(TCHAR ch) { m_str.assign(1, ch); return *this; }

    const CString& operator+=(const CString& str) { m_str += str.m_str; return *this; }
    const CString& operator+=(LPCTSTR psz) { if (psz != NULL) m_str += psz; return *this; }
    const CString& operator+=(TCHAR ch) { m_str += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { CString s(a); s += b; return s; }
    friend CString operator+(const CString& a, LPCTSTR b) { CString s(a); s += b; return s; }
    friend CString operator+(LPCTSTR a, const CString& b) { CString s(a); s += b; return s; }
    friend CString operator+(const CString& a, TCHAR b) { CString s(a); s += b; return s; }
    friend CString operator+(TCHAR a, const CString& b) { CString s(a); s += b; return s; }

    int GetLength() const { return (int)m_str.size(); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Gives back the memory the string holds beyond its length.
    void FreeExtra() { m_str.shrink_to_fit(); }
    TCHAR GetAt(int nIndex) const { return m_str[nIndex]; }
    TCHAR operator[](int nIndex) const { return m_str[nIndex]; }
    void SetAt(int nIndex, TCHAR ch) { m_str[nIndex] = ch; }
    operator LPCTSTR() const { return m_str.c_str(); }

    int Compare(LPCTSTR psz) const { return lstrcmpA(m_str.c_str(), psz); }
    int CompareNoCase(LPCTSTR psz) const { return lstrcmpiA(m_str.c_str(), psz); }

    // A writable buffer of at least nMinBufLength characters and a terminating NUL.
    LPTSTR GetBuffer(int nMinBufLength);
    // Ends buffer access; the length is nNewLength, or up to the first NUL when it is -1.
    void ReleaseBuffer(int nNewLength = -1);

    void Format(LPCTSTR lpszFormat, ...);
    BOOL LoadString(UINT nID);

    void MakeUpper();
    void TrimRight();
    void TrimLeft();

    int Find(TCHAR ch, int nStart = 0) const;
    int Find(LPCTSTR lpszSub, int nStart = 0) const;
    int ReverseFind(TCHAR ch) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

private:
    std::string m_str;
};

inline bool operator==(const CString& a, const CString& b) { return lstrcmpA(a, b) == 0; }
inline bool operator==(const CString& a, LPCTSTR b) { return lstrcmpA(a, b) == 0; }
inline bool operator==(LPCTSTR a, const CString& b) { return lstrcmpA(a, b) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }
inline bool operator!=(LPCTSTR a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return lstrcmpA(a, b) < 0; }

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
