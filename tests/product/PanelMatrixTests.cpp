// The modulation matrix of the panel's modulation section against the parameter file. The grid's knobs are shared
// by the source pages: each binds one route amount per page, in the order of the source tabs.
// Every route's amount of the parameter file has exactly one knob and page, on the row of its
// destination (the row's caption and the knob's title name it as the parameter does) and in the
// column of its source, under that source's header on the page of the tab (a drag source of it).

#include "basictools/xml_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{

using Node = rapidxml::xml_node<char>;

std::string Attribute(const Node& inNode, const char* inName)
{
    const auto* attribute = inNode.first_attribute(inName);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

const Node* FindTitled(const Node& inParent, const std::string& inTitle)
{
    for (const Node* child = inParent.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (Attribute(*child, "title") == inTitle)
            return child;
        if (const Node* found = FindTitled(*child, inTitle))
            return found;
    }
    return nullptr;
}

// The parameter on the element, then those of its further-parameter children.
std::vector<std::string> Bound(const Node& inElement)
{
    std::vector<std::string> names = {Attribute(inElement, "param")};
    for (const Node* child = inElement.first_node("multiple_params"); child != nullptr;
         child = child->next_sibling("multiple_params"))
        names.push_back(Attribute(*child, "param"));
    return names;
}

std::string Resource(const std::string& inFile)
{
    return xml_tools::ReadFileToString(std::string(LUMO_SOURCE_DIR) + "/data/resources/" + inFile);
}

} // namespace

TEST(PanelMatrix, EveryRouteHasOneKnobInTheRowOfItsDestinationAndTheColumnOfItsSource)
{
    // The amounts' user names: "Mod: <source> > <destination>".
    auto params = xml_tools::MakeDocumentFromText(Resource("Lumo V.xml"), false);
    ASSERT_TRUE(params);
    const std::regex route("Modulations_\\w+Dst\\d+_\\w+Src\\d+_Amount");
    std::map<std::string, std::string> display;
    std::function<void(const Node&)> collect = [&](const Node& inNode) {
        for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        {
            const std::string name = Attribute(*child, "name");
            if (std::string(child->name()) == "param" && std::regex_match(name, route))
                display[name] = Attribute(*child, "display_name");
            collect(*child);
        }
    };
    collect(*params->first_node());
    ASSERT_EQ(display.size(), 1624u);

    auto gui = xml_tools::MakeDocumentFromText(Resource("panel/modulation.xml"), false);
    ASSERT_TRUE(gui);
    const Node& root = *gui->first_node();
    const Node* rows = FindTitled(root, "Matrix Rows");
    const Node* actions = root.first_node("actions");
    ASSERT_TRUE(rows != nullptr && actions != nullptr);
    const Node* tabs = FindTitled(*actions, "Matrix Source Pages");
    ASSERT_NE(tabs, nullptr);
    // The header pages ("Matrix <name> Page") in the order of the tabs, which is the order of each
    // cell's parameters: the titles of their column headers, left to right.
    std::vector<std::string> pageNames;
    std::vector<std::vector<std::string>> headers;
    for (const Node* tab = tabs->first_node("controller"); tab != nullptr; tab = tab->next_sibling("controller"))
    {
        const std::string page = Attribute(*tab, "component");
        const Node* header = FindTitled(root, page);
        ASSERT_NE(header, nullptr) << page;
        ASSERT_EQ(Attribute(*tab, "control"), page.substr(0, page.size() - 4) + "Tab");
        pageNames.push_back(page.substr(7, page.size() - 12));
        headers.emplace_back();
        for (const Node* source = header->first_node("modulation_drag_source"); source != nullptr;
             source = source->next_sibling("modulation_drag_source"))
            headers.back().push_back(Attribute(*source, "title"));
    }
    ASSERT_EQ(pageNames.size(), 7u);

    const std::regex cell("Matrix Cell (\\d+) (.+)");
    const std::regex shown("Mod: (.+) > (.+)");
    std::map<std::string, int> bindings;
    std::map<std::pair<size_t, std::string>, std::string> sources;   // (page, column) -> source
    std::set<std::string> destinations, captions;
    for (const Node* element = rows->first_node(); element != nullptr; element = element->next_sibling())
    {
        const std::string title = Attribute(*element, "title");
        std::smatch match;
        if (std::string(element->name()) == "label" || std::string(element->name()) == "button")
        {
            EXPECT_EQ(title, "Matrix " + Attribute(*element, "text") + " Caption");
            captions.insert(Attribute(*element, "text"));
            continue;
        }
        ASSERT_TRUE(std::regex_match(title, match, cell)) << title;
        const std::string column = match[1], destination = match[2];
        EXPECT_EQ(std::string(element->name()), "softknob") << title;
        destinations.insert(destination);
        const std::vector<std::string> names = Bound(*element);
        ASSERT_EQ(names.size(), pageNames.size()) << title;
        for (size_t page = 0; page < names.size(); ++page)
        {
            SCOPED_TRACE(title + ", page " + std::to_string(page));
            ++bindings[names[page]];
            ASSERT_EQ(display.count(names[page]), 1u) << names[page];
            std::smatch parts;
            const std::string text = display[names[page]];
            ASSERT_TRUE(std::regex_match(text, parts, shown)) << text;
            EXPECT_EQ(parts[2].str(), destination);
            // One source per column of a page, its header on the page.
            std::string& source = sources[{page, column}];
            if (source.empty())
            {
                source = parts[1];
                const size_t index = std::stoul(column) - 1;
                ASSERT_LT(index, headers[page].size());
                EXPECT_EQ(headers[page][index], "Matrix " + pageNames[page] + " " + source + " Caption");
            }
            EXPECT_EQ(parts[1].str(), source);
        }
    }
    EXPECT_EQ(captions, destinations);
    EXPECT_EQ(destinations.size(), 58u);
    EXPECT_EQ(bindings.size(), display.size());
    for (const auto& [name, count] : bindings)
        EXPECT_EQ(count, 1) << name;
}
