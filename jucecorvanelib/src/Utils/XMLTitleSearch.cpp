/*
 * Looks up an element by its resolved title in a GUI description file and, if asked, in the files
 * it references. A lookup goes through SearchGuiFile: the file is loaded into the caller's holder,
 * searched with the constants as they stand, then searched again during the passes of its loops,
 * and last the function calls itself for the referenced files. The loop passes define constants in
 * the shared context and remove them afterwards, so the same title can resolve differently from
 * pass to pass. A found node points into the holder's document, so the holder must outlive its
 * use.
 */
#include "jucecorvanelib/src/Utils/XMLTitleSearch.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"
#include "jucecorvanelib/src/Utils/XMLRepetition.h"

#include <set>

namespace XMLUtils
{

namespace
{
bool IsElement(const Node& inNode)
{
    return inNode.type() == rapidxml::node_element;
}

// The element's title, none when it refers to constants that are not defined now (a title
// written with the variable of a loop that is not being replayed).
std::optional<std::string> TitleOf(const Node& inNode, const BasicShared& inShared)
{
    const Attribute* title = inNode.first_attribute("title");
    std::string text;
    try
    {
        // An element without a title attribute hands an empty text to the resolving; it is not an
        // error.
        text = inShared.ResolveText(AttributeText(title));
    }
    catch (const Corvane::CException&)
    {
        return std::nullopt;
    }
    // The cut follows the resolving, so a colon brought in by a constant counts too: "Gain:12" is
    // compared as "Gain". A searched title that itself contains a colon therefore matches nothing.
    const size_t colon = text.find(':');
    if (colon != std::string::npos)
        text.erase(colon);
    return text;
}

// Appends the node before its descendants and goes on below a match, so a loop nested in another
// is listed after it.
void CollectByName(Node& inNode, std::string_view inName, std::vector<Node*>& ioFound)
{
    if (std::string_view(inNode.name(), inNode.name_size()) == inName)
        ioFound.push_back(&inNode);
    for (Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(*child))
            CollectByName(*child, inName, ioFound);
}

// Counts the node itself and the elements below it, leaving out text: a start with two children,
// one of which has a child, gives 1 + 1 + 2 = 4.
int64_t CountElements(const Node& inNode)
{
    int64_t count = 1;
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(*child))
            count += CountElements(*child);
    return count;
}

Node* FirstChild(Node& inParent, std::string_view inName)
{
    for (Node* child = inParent.first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(*child) && (inName.empty() || std::string_view(child->name(), child->name_size()) == inName))
            return child;
    return nullptr;
}

// Replays each loop of the subtree until the title appears with the loop's constants defined.
void SearchLoops(Node& inStart, std::string_view inTitle, BasicShared& ioShared, TitleSearchResult& ioResult,
                 const std::string& inFileName)
{
    const ExpansionScope scope(ioShared);
    // Every pass searches the whole start node again.
    const int64_t searched = CountElements(inStart);
    for (Node* loop : FindNodesByName(&inStart, "for"))
    {
        std::vector<ForLoopVariable> variables = ParseForNode(*loop, ioShared);
        for (;;)
        {
            bool stepped = true;
            // The step stands before the && so that a variable still moves on after another has
            // ended. The shortest variable ends the loop: with 3 and 5 values there are 3 passes.
            for (ForLoopVariable& variable : variables)
                stepped = StepForLoopVariable(variable, ioShared, true) && stepped;
            if (!stepped)
                break;
            // Counted before the search, so a pass over the limit is refused before its work is
            // done. From a count of zero and 200 elements in the start node, 5000 passes reach
            // 1000000 and the next one throws.
            CountExpansion(*loop, ioShared, searched);
            if (Node* match = FindNodeByTitle(&inStart, inTitle, ioShared))
            {
                ioResult.node = match;
                ioResult.fileName = inFileName;
                // Copied while the variables hold the values of the matching pass; the constants
                // themselves are removed below.
                for (const ForLoopVariable& variable : variables)
                    ioResult.loopConstants[variable.name] = variable.current;
                break;
            }
        }
        // Reached after a match as well as after a variable has ended. In both cases some
        // variables can still have constants defined, which would otherwise stay visible to the
        // replay of the next loop.
        for (const ForLoopVariable& variable : variables)
            EndForLoopVariable(variable, ioShared);
        if (ioResult.node != nullptr)
            return;
    }
}
} // namespace

Node* FindNodeByTitle(Node* inStart, std::string_view inTitle, const BasicShared& inShared)
{
    if (inStart == nullptr)
        return nullptr;
    // A title that could not be resolved is an empty optional and equals no text, not even an
    // empty one.
    if (TitleOf(*inStart, inShared) == inTitle)
        return inStart;
    for (Node* child = inStart->first_node(); child != nullptr; child = child->next_sibling())
        if (IsElement(*child))
            if (Node* found = FindNodeByTitle(child, inTitle, inShared))
                return found;
    return nullptr;
}

std::vector<Node*> FindNodesByName(Node* inStart, std::string_view inName)
{
    std::vector<Node*> found;
    if (inStart != nullptr)
        CollectByName(*inStart, inName, found);
    return found;
}

namespace
{
// The files of one lookup searched directly and those whose references were followed: each once,
// so that files referencing each other (or one file twice) end the lookup.
struct VisitedFiles
{
    std::set<std::string> mSearched;
    std::set<std::string> mFollowed;
};

TitleSearchResult SearchGuiFile(const std::string& inFolder, const std::string& inFileName, std::string_view inTitle,
                                std::string_view inSection, xml_tools::DocumentPtr& ioHolder, BasicShared& ioShared,
                                bool inSkipDirectSearch, bool inFollowReferences, VisitedFiles& ioVisited)
{
    TitleSearchResult result;
    // The skip flag is tested first, so a file opened just for its references is not marked as
    // searched and can still be searched later in the lookup.
    const bool search = !inSkipDirectSearch && ioVisited.mSearched.insert(inFileName).second;
    const bool follow = inFollowReferences && ioVisited.mFollowed.insert(inFileName).second;
    if (!search && !follow)
        return result;
    std::string text = xml_tools::ReadFileToString(inFolder + inFileName);
    // Returning here leaves the holder's previous document in place.
    if (text.empty())
        return result;
    ioHolder = xml_tools::MakeDocumentFromText(std::move(text), false);
    const DocumentPathScope documentPath(ioShared, inFolder + inFileName);
    Node* root = ioHolder->first_node("rootnode");
    if (root == nullptr)
        return result;
    Node* section = FirstChild(*root, inSection);

    if (search)
    {
        Node* start = section != nullptr ? section : root;
        if (Node* match = FindNodeByTitle(start, inTitle, ioShared))
        {
            result.node = match;
            result.fileName = inFileName;
        }
        else
            SearchLoops(*start, inTitle, ioShared, result, inFileName);
    }
    if (result.node != nullptr || !follow)
        return result;

    Node* referenceSection = inSection == "components" ? section : FirstChild(*root, "components");
    std::vector<std::string> references;
    for (Node* reference : FindNodesByName(referenceSection, "xmlfile_component"))
        if (const Attribute* fileName = reference->first_attribute("filename"))
            references.emplace_back(AttributeText(fileName));
    // The holder's document changes from here on: only the copied names are used.
    for (const bool deeper : {false, true})
        for (const std::string& reference : references)
        {
            // The first round searches the references themselves; the second, with both flags
            // true, skips that and follows their own references. If A names B and C, and B names
            // D, the order is A, B, C, D.
            result = SearchGuiFile(inFolder, reference, inTitle, inSection, ioHolder, ioShared, deeper, deeper,
                                   ioVisited);
            if (result.node != nullptr)
                return result;
        }
    return result;
}
} // namespace

TitleSearchResult FindNodeByTitleInGuiFile(const std::string& inFolder, const std::string& inFileName,
                                           std::string_view inTitle, std::string_view inSection,
                                           xml_tools::DocumentPtr& ioHolder, BasicShared& ioShared,
                                           bool inSkipDirectSearch, bool inFollowReferences)
{
    // Made anew for this lookup, so a later one can search the same files again.
    VisitedFiles visited;
    return SearchGuiFile(inFolder, inFileName, inTitle, inSection, ioHolder, ioShared, inSkipDirectSearch,
                         inFollowReferences, visited);
}

} // namespace XMLUtils
