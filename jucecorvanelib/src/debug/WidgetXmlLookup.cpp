/*
 * Searches GUI XML files for the element with a given title and reports its file, its text and the
 * variables in force around it. A Lookup serves one search: SearchFile loads a file, reads its
 * templates, walks the wanted section with a private copy of the view's context, then follows the
 * files it refers to. A match fills the result and ends the walk by throwing Found. Parsed
 * documents are kept until the end, because the templates and the map of their files point into
 * the nodes.
 */
#include "jucecorvanelib/src/debug/WidgetXmlLookup.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentTemplate.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"
#include "jucecorvanelib/src/Utils/XMLTitleSearch.h"

#include <set>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
using Node = rapidxml::xml_node<char>;

std::string_view NameOf(const Node& inNode)
{
    return {inNode.name(), inNode.name_size()};
}

std::string AttributeOf(const Node& inNode, const char* inName)
{
    // A missing attribute and an empty one both give an empty string, so Matches tests for the
    // title's presence itself.
    const rapidxml::xml_attribute<char>* attribute = inNode.first_attribute(inName);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Thrown out of the walk once the element is found: the walk's constants live in the lookup's
// own copy of the context, so nothing has to be undone.
struct Found
{
};

class Lookup
{
public:
    Lookup(const std::string& inFolder, const std::string& inTitle, const std::string& inSection, const SShared* inView)
        : mFolder(inFolder), mTitle(inTitle), mSection(inSection)
    {
        if (inView != nullptr)
            mShared = *inView;
        // Taken before any walk, so that Record can tell what loops and templates added from what
        // the view already had.
        mViewConstants = mShared.mStringConstants;
        // An instance's body is walked with the file of its template noted: an element found there
        // is written in that file.
        mShared.mTemplateInstantiator = [this](const Node& inInstance, const std::string& inId,
                                               const std::function<void(const Node&)>& inWalkBody) {
            const auto found = mTemplates.find(inId);
            // A body is a "template" element of the "templates" element of its file.
            const Node* templates = found != mTemplates.end() ? found->second.mBody->parent() : nullptr;
            const auto file = mTemplatesFiles.find(templates);
            // An entry is pushed even when the file is unknown, so that push and pop stay paired;
            // Record treats the empty name as "use the file being walked".
            mBodyFileStack.push_back(file != mTemplatesFiles.end() ? file->second : std::string());
            const bool walked =
                DeclarativeUI::ComponentTemplate::Instantiate(mTemplates, inInstance, inId, mShared, inWalkBody);
            // Not reached when the body throws: Found ends the whole search, and SearchFile clears
            // the stack after any standard exception.
            mBodyFileStack.pop_back();
            return walked;
        };
    }

    // The templates of the first file serve the files it includes, as in the view's build.
    bool SearchFile(const std::string& inFile, bool inIncluded)
    {
        // Files that refer to each other, or to themselves, end here, and a file named twice is
        // searched once.
        if (!mVisited.insert(inFile).second)
            return false;
        const Node* root = Load(inFile);
        if (root == nullptr)
            return false;
        const XMLUtils::DocumentPathScope path(mShared, mFolder + "/" + inFile);
        // Templates must be known before the walk, which expands their instances.
        const std::vector<std::string> ownTemplates = ReadTemplates(*root, inFile);
        // Names of further files are only gathered during the walk and followed after it, so an
        // element in this file wins over one of the same title in a file it includes.
        std::vector<std::string> references;
        // A walk that fails part-way leaves the constants of its loops and instances defined.
        const StringConstants strings = mShared.mStringConstants;
        const auto numbers = mShared.mDoubleConstants;
        const auto colours = mShared.mColourConstants;
        try
        {
            if (const Node* section = root->first_node(mSection.c_str()))
                Walk(*section, inFile, references);
            // Only "components" is looked at for file references. When another section is
            // searched, such as the styles, they are gathered here without matching anything;
            // otherwise Walk has gathered them already.
            if (mSection != "components")
                if (const Node* components = root->first_node("components"))
                    CollectReferences(*components, references);
        }
        catch (const Found&)
        {
            return true;
        }
        catch (const std::exception& error)
        {
            CLOG("gui", 3, "[WidgetEditor] ", inFile, ": ", error.what());
            // The search goes on after the error with the references gathered so far, so the
            // context has to be as it was before this walk.
            mShared.mStringConstants = strings;
            mShared.mDoubleConstants = numbers;
            mShared.mColourConstants = colours;
            mShared.mInsideTemplateInstance = false;
            mBodyFileStack.clear();
        }
        // An included file's own templates serve its own components only.
        if (inIncluded)
            for (const std::string& id : ownTemplates)
                mTemplates.erase(id);
        for (const std::string& reference : references)
            if (SearchFile(reference, true))
                return true;
        return false;
    }

    FoundElement mResult;

private:
    // Gives null for a file that is empty, does not parse or has no "rootnode". The document is
    // stored in mDocuments first, which keeps the returned node valid for the life of the lookup.
    const Node* Load(const std::string& inFile)
    {
        std::string text = xml_tools::ReadFileToString(mFolder + "/" + inFile);
        if (text.empty())
            return nullptr;
        try
        {
            mDocuments.push_back(xml_tools::MakeDocumentFromText(std::move(text), false));
        }
        catch (const std::exception& error)
        {
            CLOG("gui", 3, "[WidgetEditor] ", inFile, ": ", error.what());
            return nullptr;
        }
        return mDocuments.back()->first_node("rootnode");
    }

    // The ids the file's "templates" element adds (with the template files it names).
    std::vector<std::string> ReadTemplates(const Node& inRoot, const std::string& inFile)
    {
        std::vector<std::string> added;
        const Node* templates = inRoot.first_node("templates");
        if (templates == nullptr)
            return added;
        // Comparing the ids before and after leaves out those already known. If "knob" exists and
        // the file defines "knob" and "slider", only "slider" is returned, so removing an included
        // file's templates keeps the earlier "knob" entry.
        std::set<std::string> before;
        for (const auto& entry : mTemplates)
            before.insert(entry.first);
        try
        {
            ReadTemplatesNode(*templates, inFile);
        }
        catch (const std::exception& error)
        {
            CLOG("gui", 3, "[WidgetEditor] templates: ", error.what());
        }
        for (const auto& entry : mTemplates)
            if (before.count(entry.first) == 0)
                added.push_back(entry.first);
        return added;
    }

    void ReadTemplatesNode(const Node& inTemplates, const std::string& inFile)
    {
        // The node's address is the key by which the instantiator finds a template's file.
        // Template files named by "filename" come back through this method and are entered under
        // their own names.
        mTemplatesFiles[&inTemplates] = inFile;
        DeclarativeUI::ComponentTemplate::ParseTemplate(inTemplates, mShared, mTemplates, [this](const Node& inElement) {
            const std::string file = mShared.ApplyConstants(AttributeOf(inElement, "filename"));
            if (const Node* root = Load(file))
                if (const Node* templates = root->first_node("templates"))
                    ReadTemplatesNode(*templates, file);
        });
    }

    bool Matches(const Node& inNode) const
    {
        if (inNode.first_attribute("title") == nullptr)
            return false;
        std::string title;
        try
        {
            // A title that cannot be resolved here counts as no match, so one such element does
            // not end the walk of the file.
            title = mShared.ResolveText(AttributeOf(inNode, "title"));
        }
        catch (const CException&)
        {
            return false;
        }
        // "Red:Base" is compared as "Red"; without a colon, find gives npos and the whole title is
        // kept. The title searched for must therefore come without a ":" part.
        return title.substr(0, title.find(':')) == mTitle;
    }

    void Walk(const Node& inParent, const std::string& inFile, std::vector<std::string>& ioReferences)
    {
        ForEachChildNode(
            inParent, mShared, {},
            [&](Node& inChild) {
                if (NameOf(inChild) == "xmlfile_component")
                {
                    // The name is resolved at once, while the variables of the surrounding loops
                    // still have their values. The element itself is neither matched nor entered.
                    ioReferences.push_back(mShared.ApplyConstants(AttributeOf(inChild, "filename")));
                    return;
                }
                if (Matches(inChild))
                {
                    // Must run before the throw, while the loop and template variables around the
                    // element are still defined.
                    Record(inChild, inFile);
                    throw Found();
                }
                Walk(inChild, inFile, ioReferences);
            },
            ChildNodeFlags::kKeepDoubles);
    }

    void CollectReferences(const Node& inComponents, std::vector<std::string>& ioReferences) const
    {
        // The cast only serves the search function's signature; the nodes are just read. Loops are
        // not expanded here, so names are resolved with the constants of the file level.
        for (const Node* reference : XMLUtils::FindNodesByName(const_cast<Node*>(&inComponents), "xmlfile_component"))
            ioReferences.push_back(mShared.ApplyConstants(AttributeOf(*reference, "filename")));
    }

    void Record(const Node& inNode, const std::string& inFile)
    {
        mResult.mFound = true;
        mResult.mFile = mBodyFileStack.empty() || mBodyFileStack.back().empty() ? inFile : mBodyFileStack.back();
        xml_tools::PrintNode(mResult.mText, &inNode, 0, 0);
        mResult.mTitle = AttributeOf(inNode, "title");
        // Reports only what differs from the view: if the view has a = 1 and line = 2 and a loop
        // sets line to 3, only line is kept.
        for (const auto& [name, value] : mShared.mStringConstants)
            if (const auto before = mViewConstants.find(name); before == mViewConstants.end() || before->second != value)
                mResult.mVariables[name] = value;
    }

    const std::string mFolder;
    const std::string mTitle;
    const std::string mSection;
    SShared mShared;
    DeclarativeUI::ComponentTemplateMap mTemplates;
    std::map<const Node*, std::string> mTemplatesFiles;
    // A stack, since a template's body can hold instances of other templates; the last entry is
    // the innermost one.
    std::vector<std::string> mBodyFileStack;
    StringConstants mViewConstants;
    std::set<std::string> mVisited;
    std::vector<xml_tools::DocumentPtr> mDocuments;
};
} // namespace

FoundElement FindElementInGuiFile(const std::string& inFolder, const std::string& inFile, const std::string& inTitle,
                                  const std::string& inSection, const SShared* inView)
{
    Lookup lookup(inFolder, inTitle, inSection, inView);
    // When nothing is found the result keeps its defaults, with mFound false. It holds its own
    // strings, so it outlives the lookup and its documents.
    lookup.SearchFile(inFile, false);
    return lookup.mResult;
}

} // namespace Corvane::JuceCorvaneLib::Debug
