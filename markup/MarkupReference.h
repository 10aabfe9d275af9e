// MarkupReference.h: the reference's tables (docs/markup.md) as the code's own lists make them
#pragma once

#include <string>

// A Markdown table: "tags" (the tag table in the order tags are tried, with what each does),
// "entities" (each entity and its character) or "colors" (each colour name and its value). Empty
// for another name.
std::string MarkupReferenceTable(const std::string& strName);
