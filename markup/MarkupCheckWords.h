// MarkupCheckWords.h: the names the markup checker knows and the verdicts it gives on words:
// nearest names, the tag an author meant, link targets, entities
#pragma once

#include <windows.h>
#include <string>
#include <vector>

std::string ToLower(std::string str);
std::string ToUpper(std::string str);

// The name of the list nearest to a word, case ignored, when it is near enough to be meant (else empty).
std::string NearestName(const std::string& strWord, const std::vector<std::string>& aNames);

// The control's tag names, lower case, from its tag table: "b", "i", ..., "font", "a", "hr", "br".
const std::vector<std::string>& MarkupTagNames();
// The tag an author most likely meant by an unknown tag name ("bold": "b"), or empty.
std::string TagMeantBy(const std::string& strName);
// The colour name nearest to a word, as the table spells it, or empty.
std::string NearestColourName(const std::string& strWord);
// A font of that face is installed.
BOOL IsFontFace(const std::wstring& strFace);

// What is wrong with a link's target (its HREF without quotes), or empty: a URL (a scheme such as
// http: or mailto:), an app: command or a file that exists (relative: in strFolder) is right.
std::string JudgeLinkTarget(const std::string& strTarget, const std::wstring& strFolder);
// What is wrong with "&name;" (bSemicolon) or "&name" that the control leaves as typed, said after
// the quoted text; empty when it is most likely meant as text ("R&D").
std::string JudgeEntity(const std::string& strName, BOOL bSemicolon);
