// ContactSheet.h: WriteContactSheet, the preview's index.html: every tip's picture beside its
// number, its source line and the checker's findings
#pragma once

#include "TipsCheck.h"

#include <string>
#include <vector>

// strTitle: the tips file as the user named it (UTF-8); astrPictures: each record's picture file
// name (empty when it could not be made). FALSE when the file cannot be written.
BOOL WriteContactSheet(LPCWSTR lpszPath, const std::string& strTitle, const CTipsChecker& checker,
                       const std::vector<std::wstring>& astrPictures);
