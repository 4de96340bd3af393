#pragma once
// Finds the element of a GUI description file by its title, for the widget inspector: the file's
// own section, then the elements its "for" loops generate (each loop replayed with the build's
// constants), then the files its "xmlfile_component" elements reference, level by level.
// Threads: the user-interface thread; it defines and removes loop constants in the context, so
// no view may be built with that context meanwhile.

#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <map>
#include <string>
#include <vector>

namespace XMLUtils
{

struct TitleSearchResult
{
    Node* node = nullptr;          // null when nothing matched; lives in the holder's document
    std::string fileName;          // the file (as named, without the folder) that holds node
    std::map<std::string, std::string> loopConstants;   // the loop's values when found in a loop
};

// The first element of the subtree (the start included, pre-order) whose title (its resolved
// "title" attribute cut before its first ':') equals the title; null when none does. A title that
// refers to a constant not defined now matches nothing.
Node* FindNodeByTitle(Node* inStart, std::string_view inTitle, const BasicShared& inShared);
// The elements of the subtree (the start included, pre-order) named so.
std::vector<Node*> FindNodesByName(Node* inStart, std::string_view inName);

// Searches folder + file name (the folder ends with a separator) for the title in the section
// (the "rootnode" element's first child of that name; its first child for an empty name). Each
// file loaded replaces the holder's document; the holder keeps the one the result points into.
// Each file is searched, and has its references followed, once per lookup: files that reference
// each other end the lookup. A missing or empty file, a missing root or section give no match; a
// malformed file throws, and so does a replay of the loops past the walker's limits.
TitleSearchResult FindNodeByTitleInGuiFile(const std::string& inFolder, const std::string& inFileName,
                                           std::string_view inTitle, std::string_view inSection,
                                           xml_tools::DocumentPtr& ioHolder, BasicShared& ioShared,
                                           bool inSkipDirectSearch, bool inFollowReferences);

} // namespace XMLUtils
