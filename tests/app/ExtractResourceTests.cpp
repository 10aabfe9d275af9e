// ExtractResourceToFile: paths, overwriting, refusals and missing resources.
#include "AppTestUtil.h"
#include "ExtractResource.h"
#include "resource.h"
#include "testutil.h"

#include <gtest/gtest.h>

namespace
{
// Calls ExtractResourceToFile on temporary folders and checks the returned byte count, the bytes
// on disk and what else appeared in the folder. A successful call returns the resource's size, and
// 0 stands for both refusals and failures. Expected bytes come from ResourceBytes, so the tests
// compare with the resource itself and not with a stored copy. Each test has a CSubFolder with a
// name of its own, which keeps leftovers of one test out of the counts of another.
const int TIPS_SIZE = 1470;
const std::string OLD_CONTENT = "an older file\r\n";

TEST(ExtractResource, DemoCallWritesTheWholeTipsResource)
{
    CSubFolder folder("extract-demo");
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), TRUE));
    std::string bytes = FileBytes(folder.File("Tips.tip"));
    EXPECT_EQ((size_t)TIPS_SIZE, bytes.size());
    EXPECT_EQ(ResourceBytes(IDR_TIPS, "TIPS"), bytes);
}

TEST(ExtractResource, OverwriteReplacesAChangedFile)
{
    CSubFolder folder("extract-replace");
    // The old file has 15 + 3000 = 3015 bytes, more than the 1470 written, so a write that failed
    // to truncate would leave a tail and fail the comparison.
    WriteFileBytes(folder.File("Tips.tip"), OLD_CONTENT + std::string(3000, 'x'));
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), TRUE));
    EXPECT_EQ(ResourceBytes(IDR_TIPS, "TIPS"), FileBytes(folder.File("Tips.tip")));
}

TEST(ExtractResource, OnlyTheLowWordOfTheIdNamesTheResource)
{
    CSubFolder folder("extract-lowword");
    // 0x10000 sets only a bit above the low word, so the id cut to 16 bits is IDR_TIPS again.
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(0x10000 | IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), TRUE));
}

TEST(ExtractResource, FolderFormsGiveOnePath)
{
    CSubFolder folder("extract-forms");
    const CString suffixes[] = { "", "\\", "   ", " \t ", "\\  " };
    for (const CString& strSuffix : suffixes)
    {
        SCOPED_TRACE(CString("folder suffix [") + strSuffix + "]");
        ::DeleteFileA(folder.File("Tips.tip"));
        // The file was deleted just before, so its existence afterwards proves this round's write
        // and not an earlier one.
        EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path() + strSuffix, TRUE));
        EXPECT_TRUE(FileExists(folder.File("Tips.tip")));
        // A suffix taken literally could create a second, oddly named entry; one entry means each
        // form led to the same path.
        EXPECT_EQ(1, folder.CountEntries());
    }
}

// Restores the current directory when a test has changed it.
class CCurrentDirectory
{
public:
    explicit CCurrentDirectory(LPCTSTR lpszPath)
    {
        ::GetCurrentDirectoryA(sizeof(m_szSaved), m_szSaved);
        ::SetCurrentDirectoryA(lpszPath);
    }
    ~CCurrentDirectory() { ::SetCurrentDirectoryA(m_szSaved); }

private:
    char m_szSaved[MAX_PATH * 3];
};

TEST(ExtractResource, NoFolderWritesRelativeToTheCurrentDirectory)
{
    CSubFolder folder("extract-cwd");
    // Declared after folder and therefore destroyed first: the process has left the folder when
    // folder's own destructor runs.
    CCurrentDirectory cwd(folder.Path());
    // NULL and "" get different file names, so each existence check below belongs to one call.
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", "null.tip", NULL, TRUE));
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", "empty.tip", "", TRUE));
    EXPECT_TRUE(FileExists(folder.File("null.tip")));
    EXPECT_TRUE(FileExists(folder.File("empty.tip")));
}

TEST(ExtractResource, BlankFolderMeansTheRootOfTheCurrentDrive)
{
    CSubFolder folder("extract-root");
    CCurrentDirectory cwd(folder.Path());
    CString strName;
    // The process id keeps the name in the shared root directory from clashing with another run.
    strName.Format("pelorin-root-%lu.tip", ::GetCurrentProcessId());
    CString strRoot = folder.Path().Left(3) + strName;  // "C:\" and the name
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", strName, "   ", TRUE));
    EXPECT_TRUE(FileExists(strRoot));
    // Unlike "", a folder of blanks must not end up in the current directory, which stays empty.
    EXPECT_EQ(0, folder.CountEntries());
    ::DeleteFileA(strRoot);
}

TEST(ExtractResource, NoOverwriteLeavesAnExistingFileAlone)
{
    CSubFolder folder("extract-keep");
    CString strPath = folder.File("Tips.tip");
    WriteFileBytes(strPath, OLD_CONTENT);
    // Taken before a 20 ms pause, so that rewriting even identical bytes would show as a later
    // time.
    ULONGLONG nTime = FileWriteTime(strPath);
    ::Sleep(20);
    EXPECT_EQ(0, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), FALSE));
    EXPECT_EQ(OLD_CONTENT, FileBytes(strPath));
    EXPECT_EQ(nTime, FileWriteTime(strPath));
}

TEST(ExtractResource, NoOverwriteWritesWhenNothingIsThere)
{
    CSubFolder folder("extract-new");
    EXPECT_EQ(TIPS_SIZE, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), FALSE));
}

TEST(ExtractResource, AFolderOfThatNameIsNeverReplaced)
{
    CSubFolder folder("extract-folder");
    ::CreateDirectoryA(folder.File("Tips.tip"), NULL);
    // A directory blocks the name with either overwrite flag.
    EXPECT_EQ(0, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), FALSE));
    EXPECT_EQ(0, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.Path(), TRUE));
    EXPECT_TRUE(FolderExists(folder.File("Tips.tip")));
}

TEST(ExtractResource, RefusalsCreateNothing)
{
    CSubFolder folder("extract-refused");
    struct Case { const char* pszName; UINT nId; LPCTSTR lpszType; LPCTSTR lpszFile; };
    // The integer type is a small number in a pointer, so it must be recognised before anything
    // reads it as a string.
    const Case cases[] = {
        { "id 0", 0, "TIPS", "Tips.tip" },
        { "NULL type", IDR_TIPS, NULL, "Tips.tip" },
        { "empty type", IDR_TIPS, "", "Tips.tip" },
        { "integer type", IDR_TIPS, MAKEINTRESOURCEA(10), "Tips.tip" },
        { "NULL file name", IDR_TIPS, "TIPS", NULL },
        { "empty file name", IDR_TIPS, "TIPS", "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(0, ExtractResourceToFile(c.nId, c.lpszType, c.lpszFile, folder.Path(), TRUE));
        EXPECT_EQ(0, folder.CountEntries());
    }
}

TEST(ExtractResource, MissingOrEmptyResourceKeepsTheOldFile)
{
    CSubFolder folder("extract-missing");
    CString strPath = folder.File("Tips.tip");
    struct Case { const char* pszName; UINT nId; LPCTSTR lpszType; };
    const Case cases[] = {
        { "unknown id", 999, "TIPS" },
        { "unknown type", IDR_TIPS, "NOTIPS" },
        { "empty resource", 300, "EMPTY" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Written afresh for each case, so every case starts with the same old file.
        WriteFileBytes(strPath, OLD_CONTENT);
        // Overwriting is allowed here, yet the old bytes must survive: the target may not be
        // truncated before the resource is known to have data.
        EXPECT_EQ(0, ExtractResourceToFile(c.nId, c.lpszType, "Tips.tip", folder.Path(), TRUE));
        EXPECT_EQ(OLD_CONTENT, FileBytes(strPath));
        // The same failure with an unused name must not leave an empty file behind.
        EXPECT_EQ(0, ExtractResourceToFile(c.nId, c.lpszType, "new.tip", folder.Path(), TRUE));
        EXPECT_FALSE(FileExists(folder.File("new.tip")));
    }
}

TEST(ExtractResource, AFileThatCannotBeCreatedFails)
{
    CSubFolder folder("extract-nofolder");
    // The target folder does not exist, and the count of 0 shows that the call does not create it.
    EXPECT_EQ(0, ExtractResourceToFile(IDR_TIPS, "TIPS", "Tips.tip", folder.File("missing"), TRUE));
    EXPECT_EQ(0, folder.CountEntries());
}
}  // namespace
