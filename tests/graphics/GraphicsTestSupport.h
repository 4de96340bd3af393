#pragma once
// Shared set-up of the graphics tests: the resource lookup sees the content the build makes
// (fonts), the shipped content in the built bundle, and test files written to a private folder.

#include "basictools/Resources.h"

#include <juce_core/juce_core.h>

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>

namespace Corvane::Test {

inline void UseBuiltContent()
{
    static const bool added = [] {
        // The shipped content as the built bundle holds it, searched after what the build makes,
        // where files written for "the resources" land.
#ifdef LUMO_INSTALLED_RESOURCES
        Resources::GetInstance()->AddNewResourcesPath(LUMO_INSTALLED_RESOURCES);
#endif
        Resources::GetInstance()->AddNewResourcesPath(std::string(LUMO_BINARY_DIR) + "/content/resources/");
        return true;
    }();
    (void)added;
}

// A parsed XML text that stays alive with its tree.
class XmlText
{
public:
    explicit XmlText(std::string inText) : mText(std::move(inText)) { mDocument.parse<0>(mText.data()); }
    const rapidxml::xml_node<char>* Root() const { return mDocument.first_node(); }

private:
    std::string mText;
    rapidxml::xml_document<char> mDocument;
};

// A private folder of the test, removed with it.
class TempFolder
{
public:
    TempFolder() : mFolder(juce::File::createTempFile("lumo-graphics")) { mFolder.createDirectory(); }
    ~TempFolder() { mFolder.deleteRecursively(); }
    std::string Write(const std::string& inName, const std::string& inText) const
    {
        auto file = mFolder.getChildFile(inName);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(inText);
        return file.getFullPathName().toStdString();
    }
    std::string Path(const std::string& inName) const { return mFolder.getChildFile(inName).getFullPathName().toStdString(); }
    const juce::File& Folder() const { return mFolder; }

private:
    juce::File mFolder;
};

} // namespace Corvane::Test
