// Editing of XML source text: one attribute or one element changes, every other byte of the
// file stays as its author left it.

#include "basictools/xml_tools.h"

#include "basictools/FileReplace.h"

#include <array>

namespace xml_tools
{

namespace
{

constexpr size_t kNotFound = std::string::npos;

// The forms by which an attribute is recognised after its name, tried in this order.
const std::array<std::string, 4> kAttributePatterns = {"=\"", "= \"", " =\"", " = \""};

} // namespace

size_t FindAttributeInText(const std::string& text, std::string_view name)
{
    for (const std::string& pattern : kAttributePatterns)
    {
        const size_t found = text.find(std::string(name) + pattern);
        if (found != kNotFound)
            return found;
    }
    return kNotFound;
}

std::string GetAttributeValueFromText(const std::string& text, std::string_view name, bool stopAtColon)
{
    if (text.empty() || name.empty())
        return {};
    const size_t found = FindAttributeInText(text, name);
    if (found == kNotFound)
        return {};
    const size_t open = text.find('"', found);
    if (open == kNotFound)
        return {};
    const size_t start = open + 1;
    size_t end = text.find('"', start);
    if (end == kNotFound)
        end = text.size();
    if (stopAtColon)
    {
        const size_t colon = text.find(':', start);
        if (colon != kNotFound && colon < end)
            end = colon;
    }
    return text.substr(start, end - start);
}

void EraseAttributeInText(std::string& text, std::string_view name)
{
    if (text.empty())
        return;
    const size_t found = FindAttributeInText(text, name);
    if (found == kNotFound)
        return;
    const size_t open = text.find('"', found);
    const size_t close = open == kNotFound ? kNotFound : text.find('"', open + 1);
    if (close == kNotFound)
        text.erase(found);
    else
        text.erase(found, close - found + 1);
}

void SplitAtColon(const std::string& text, std::string& before, std::string& after)
{
    before.clear();
    after.clear();
    const size_t colon = text.find(':');
    if (colon == kNotFound)
        return;
    before = text.substr(0, colon);
    after = text.substr(colon + 1);
}

void FindNodeSpanInText(const std::string& text, const Node* node, size_t start, size_t& begin, size_t& end)
{
    if (node == nullptr)
        return;
    const Attribute* title = node->first_attribute("title");
    if (title == nullptr)
        return;
    const std::string needle = "title=\"" + std::string(title->value(), title->value_size()) + "\"";
    const size_t found = start > text.size() ? kNotFound : text.find(needle, start);
    begin = found == kNotFound ? text.rfind('<') : text.rfind('<', found);

    // rapidxml's last_node must not be asked of a childless node.
    const Node* lastChild = node->first_node() != nullptr ? node->last_node() : nullptr;
    if (lastChild != nullptr)
    {
        size_t childBegin = kNotFound;
        size_t childEnd = kNotFound;
        if (begin != kNotFound)
            FindNodeSpanInText(text, lastChild, begin + 1, childBegin, childEnd);
        const size_t close = childEnd == kNotFound ? kNotFound : text.find('>', childEnd);
        end = close == kNotFound ? kNotFound : close + 1;
    }
    else
    {
        const size_t close = begin == kNotFound ? kNotFound : text.find("/>", begin);
        end = close == kNotFound ? kNotFound : close + 2;
    }
}

namespace
{

// The span must hold this element: its start tag at begin, and for an empty-element tag no
// other tag inside. Anything else means the assumptions of the search did not hold.
bool IsPlausibleSpan(const std::string& text, const Node* node, size_t begin, size_t end)
{
    if (begin == kNotFound || end == kNotFound || begin >= end || end > text.size())
        return false;
    const std::string open = "<" + std::string(node->name(), node->name_size());
    if (text.compare(begin, open.size(), open) != 0)
        return false;
    if (node->first_node() == nullptr && text.find('<', begin + 1) < end)
        return false;
    return true;
}

} // namespace

bool ReplaceNodeInFile(const std::string& path, const Node* node)
{
    if (node == nullptr)
        return false;
    std::string text = ReadFileToString(path);
    if (text.empty())
        return false;
    size_t begin = kNotFound;
    size_t end = kNotFound;
    FindNodeSpanInText(text, node, 0, begin, end);
    if (!IsPlausibleSpan(text, node, begin, end))
        return false;
    std::string printed;
    PrintNode(printed, node, 0, 0);
    // The printed element ends with a line feed, which takes the place of the one that
    // follows the element in the file; any other character after it is kept.
    size_t count = end - begin;
    if (end < text.size() && text[end] == '\n')
        ++count;
    else
        printed.pop_back();
    text.replace(begin, count, printed);

    return Corvane::WriteFileIfChanged(path, text);
}

} // namespace xml_tools
