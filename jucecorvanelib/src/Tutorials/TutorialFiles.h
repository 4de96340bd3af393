#pragma once
// The tutorial files: one tutorial per ".xml" file anywhere under "gui_xml/tutorials" of the
// resources, read in the order of their names (then paths). A file is accepted whole or not at
// all: every problem found is logged in "gui" and keeps its tutorial out; an error that stops the
// reading (bad XML, a missing required attribute, an unknown parameter ...) abandons the file.
// Reading always goes on with the next file.
// Threads: the message thread (the build context is the view build's).

#include "jucecorvanelib/src/Tutorials/TutorialRecords.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
struct SShared;
}

namespace Corvane::JuceCorvaneLib::Tutorials
{

// (name, path): the file's name without its last four characters, and its path.
using TutorialFile = std::pair<std::string, std::string>;

constexpr const char* kTutorialsFolder = "gui_xml/tutorials";

// Every file under the folder (recursively) whose path ends with ".xml" (exact case); nothing for
// an empty path or one that is not a folder.
void ListTutorialFiles(const std::string& inFolder, std::vector<TutorialFile>& outFiles);

struct LoadedTutorials
{
    std::vector<Tutorial> tutorials;
    bool hasCategories = false;
    // Every parameter a "multiple_params" names, in reading order, duplicates included, also of
    // files that are refused.
    std::vector<uint32_t> paramIds;
};

// Sorts the files and reads them. inContext is the component name parameter lookups are made in;
// ioNewsTutorialName becomes the name of a tutorial a screen of which says "is-news-tuto".
void GetTutosAndParams(std::vector<TutorialFile>& ioFiles, LoadedTutorials& outLoaded,
                       std::string& ioNewsTutorialName, SShared& ioShared, const std::string& inContext);

// One "set" element into the action: its parameter values and signals (ids appended to ioParamIds).
void GetTutoAction(const rapidxml::xml_node<char>& inSet, Action& ioAction, std::vector<uint32_t>& ioParamIds,
                   SShared& ioShared, const std::string& inContext);

} // namespace Corvane::JuceCorvaneLib::Tutorials
