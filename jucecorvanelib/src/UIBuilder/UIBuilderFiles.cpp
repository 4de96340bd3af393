// The auxiliary GUI files of a build (styles files, template files, component files, included
// constants) with their syntax-version check, and predefined styles with single inheritance.
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/ALookAndFeel.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Node = rapidxml::xml_node<char>;

// The presence check comes before the text is read, so a missing attribute is reported with its
// name.
std::string RequiredResolved(const SShared& inShared, const Node& inElement, const char* inName)
{
    const auto* attribute = inElement.first_attribute(inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, {});
    return inShared.ResolveText(XMLUtils::AttributeText(attribute));
}

// A file that is not found throws, so callers use the returned path without testing it.
std::string FindResource(const std::string& inPath)
{
    std::string found;
    if (!Resources::GetInstance()->FindFile(inPath, found, false, true))
        throw ResourceFileError("template-xml-file: File " + inPath + " not found", inPath, {}, __FILE__, __LINE__);
    return found;
}

} // namespace

// mOpenFiles is the stack of files being read at this moment, not a history. If A includes B and B
// includes A, the inner request for A finds its key, logs and returns without calling inRead. Once
// A is finished its key is gone, and a later request reads it again.
void UIBuilder::ReadOnce(const std::string& inFoundPath, const std::function<void()>& inRead)
{
    // The canonical form gives one key to different spellings of a path, such as x/../a.xml and
    // a.xml.
    const std::string key = std::filesystem::weakly_canonical(inFoundPath).string();
    if (std::find(mOpenFiles.begin(), mOpenFiles.end(), key) != mOpenFiles.end())
    {
        CLOG_ERROR("gui", "[UIBuilder] ", inFoundPath, " includes itself: it is read once");
        return;
    }
    mOpenFiles.push_back(key);
    try
    {
        inRead();
    }
    catch (...)
    {
        // The key must go on failure too, or the next attempt at this file would pass for a
        // self-inclusion. The innermost read catches first, so mFailedDocument names the deepest
        // file and the enclosing levels leave it as it is.
        mOpenFiles.pop_back();
        if (mFailedDocument.empty())
            mFailedDocument = inFoundPath;
        throw;
    }
    mOpenFiles.pop_back();
}

// An empty text counts as a failed read, so an empty file throws as well. Past the checks the
// document has a root node, which is why the callers dereference first_node() untested.
xml_tools::DocumentPtr UIBuilder::LoadCompatibleGuiFile(const std::string& inPath)
{
    std::string text = xml_tools::ReadFileToString(inPath);
    if (text.empty())
        throw CException("Failed to read file " + inPath, __FILE__, __LINE__);
    xml_tools::DocumentPtr document = xml_tools::MakeDocumentFromText(std::move(text), false);
    const Node* root = document->first_node();
    if (root == nullptr)
        throw CException("File " + inPath + " has no root node.", __FILE__, __LINE__);
    const int32_t version = XMLUtils::GetBoundedAttribute<int32_t>("syntax_version", root, nullptr, 1,
                                                                    std::numeric_limits<int32_t>::max());
    // Versions must be equal, not merely recent enough: with 3 in the main file, both 2 and 4 are
    // refused.
    if (version != mShared.mSyntaxVersion)
        throw CException("The file has an incompatible syntax version.\n  " + RelativeToResources(mGuiFilePath) +
                             " uses version " + std::to_string(mShared.mSyntaxVersion) + ".\n  " +
                             RelativeToResources(inPath) + " uses version " + std::to_string(version) + ".\n",
                         __FILE__, __LINE__);
    return document;
}

xml_tools::DocumentPtr UIBuilder::FindAndLoadGuiFile(const std::string& inPath)
{
    return LoadCompatibleGuiFile(FindResource(inPath));
}

// The document is a local of the lambda and ends with it, so the callback must not keep pointers
// to its nodes. ReadAuxiliaryDocument is the variant for nodes that have to stay.
void UIBuilder::ReadXMLFile(const std::string& inPath, const std::function<void(const Node&)>& inCallback)
{
    const std::string found = FindResource(inPath);
    ReadOnce(found, [&] {
        const XMLUtils::DocumentPathScope scope(mShared, found);
        const xml_tools::DocumentPtr document = LoadCompatibleGuiFile(found);
        inCallback(*document->first_node());
    });
}

void UIBuilder::ReadXMLFileNode(const Node& inElement)
{
    ReadXMLFile(RequiredResolved(mShared, inElement, "filename"), [this](const Node& inRoot) {
        BuildConstantsAndMacrosNode(inRoot.first_node("constants"), false);
        if (const Node* resolutions = inRoot.first_node("resolutions"))
            BuildResolutionsNode(*resolutions);
        // The look and feel is a single shared instance; only the builder with slot index 0
        // initialises it from the file.
        if (const Node* lookAndFeel = inRoot.first_node("lookandfeel"); lookAndFeel != nullptr && mShared.mSlotIndex == 0)
            ALookAndFeel::GetInstance()->InitFromXML(lookAndFeel, mShared);
    });
}

void UIBuilder::ReadAuxiliaryDocument(const Node& inElement, const std::function<void(const Node&)>& inRead)
{
    const std::string path = RequiredResolved(mShared, inElement, "filename");
    const std::string found = FindResource(path);
    ReadOnce(found, [&] {
        const XMLUtils::DocumentPathScope scope(mShared, path);
        // Kept for the build: the styles and templates point into the document.
        mAuxiliaryDocuments.push_back(LoadCompatibleGuiFile(found));
        // Nested reads may append to mAuxiliaryDocuments while inRead runs. The root stays valid
        // because the vector holds pointers, so growing it does not move the documents.
        const Node* root = mAuxiliaryDocuments.back()->first_node();
        BuildConstantsAndMacrosNode(root->first_node("constants"), true);
        inRead(*root);
    });
}

// A file without predefined styles is accepted, whereas ReadTemplateXMLFile throws when its
// templates node is missing.
void UIBuilder::ReadPredefinedStylesFile(const Node& inElement)
{
    ReadAuxiliaryDocument(inElement, [this](const Node& inRoot) {
        if (const Node* styles = inRoot.first_node("predefined-styles"))
            BuildPredefinedStylesNode(*styles);
    });
}

void UIBuilder::ReadTemplateXMLFile(const Node& inElement)
{
    ReadAuxiliaryDocument(inElement, [this](const Node& inRoot) {
        const Node* templates = inRoot.first_node("templates");
        if (templates == nullptr)
            throw CException("template-xml-file: No node templates found", __FILE__, __LINE__);
        // The callback lets a template file bring in others through this same method; ReadOnce
        // ends the recursion if they form a circle.
        DeclarativeUI::ComponentTemplate::ParseTemplate(*templates, mShared, mTemplates,
                                                        [this](const Node& inFile) { ReadTemplateXMLFile(inFile); });
    });
}

// A title is either a name or "name:parent", split at the first colon: "Big:Button" registers Big,
// built from Button. The parent must already be registered, so the order of the elements matters.
// It may itself be a merged style, which gives longer chains one step at a time.
void UIBuilder::AddPredefinedStyle(const Node& inElement)
{
    const std::string title = RequiredResolved(mShared, inElement, "title");
    const size_t colon = title.find(':');
    const std::string name = title.substr(0, colon);
    const Node* style = &inElement;
    if (colon != std::string::npos)
    {
        const std::string parentName = title.substr(colon + 1);
        const auto parent = mShared.mStyleNodes.find(parentName);
        if (parent == mShared.mStyleNodes.end())
            throw CException("Style    " + parentName + " not found in predefined styles so " + name +
                                 " can't inherits from",
                             __FILE__, __LINE__);
        // The merged style: the parent's attributes and children, overridden and extended by the
        // element's, without a title.
        auto document = std::make_unique<xml_tools::Document>();
        // The merge happens on a copy in a new document, so the parent's own nodes stay unchanged
        // for other styles.
        Node* copy = xml_tools::CopyElementTree(*document, {parent->second->name(), parent->second->name_size()},
                                                document.get(), parent->second);
        // With size=12 and colour=red on the parent and size=14 on the element, the old size is
        // removed and 14 added, while red stays.
        for (const auto* a = inElement.first_attribute(); a != nullptr; a = a->next_attribute())
        {
            const std::string_view attributeName(a->name(), a->name_size());
            if (auto* existing = copy->first_attribute(std::string(attributeName).c_str()))
                copy->remove_attribute(existing);
            xml_tools::AddAttribute(*document, copy, attributeName, {a->value(), a->value_size()});
        }
        // Child elements are not matched by name: the element's are added and the parent's remain
        // beside them.
        for (const Node* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
            if (child->type() == rapidxml::node_element)
                xml_tools::CopyElementTree(*document, {child->name(), child->name_size()}, copy, child);
        // The loop above has copied the element's own "name:parent" title, which must not stay on
        // the merged style.
        if (auto* ownTitle = copy->first_attribute("title"))
            copy->remove_attribute(ownTitle);
        style = copy;
        // Moving the pointer leaves the document where it is, so style still points to a live
        // node, and the builder now keeps it alive.
        mAuxiliaryDocuments.push_back(std::move(document));
    }
    // emplace does not overwrite: a second style of the same name throws and the first stays
    // registered.
    if (!mShared.mStyleNodes.emplace(name, style).second)
        throw CException("Style    " + name + " already found    in predefined styles", __FILE__, __LINE__);
}

} // namespace Corvane::JuceCorvaneLib
