#pragma once
// Where the panel file of the product bundle places a control.

#include "ProductBundle.h"

#include "basictools/xml_tools.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ProductTest
{

// Where the panel file places the element of the title, in the panel's coordinates (its x and y
// added to its ancestors'); empty when the file has no such element. The sections' files that the
// panel file includes count as the panel file (their components sit in the including parent).
inline juce::Rectangle<int> PanelBounds(const std::string& inTitle)
{
    using Node = rapidxml::xml_node<char>;
    const std::string resources = ProductBundle() + "/Contents/Resources/";
    std::vector<xml_tools::DocumentPtr> documents;
    const auto components = [&](const std::string& inFile) -> const Node* {
        documents.push_back(xml_tools::MakeDocumentFromText(xml_tools::ReadFileToString(resources + inFile), false));
        return documents.back() ? documents.back()->first_node()->first_node("components") : nullptr;
    };
    const auto number = [](const Node& inNode, const char* inName) {
        const auto* attribute = inNode.first_attribute(inName);
        return attribute != nullptr ? std::atoi(attribute->value()) : 0;
    };
    std::function<juce::Rectangle<int>(const Node&, juce::Point<int>)> find = [&](const Node& inNode,
                                                                                   juce::Point<int> inOrigin) {
        for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        {
            if (std::string(child->name()) == "xmlfile_component")
            {
                const Node* included = components(child->first_attribute("filename")->value());
                if (const auto found = included != nullptr ? find(*included, inOrigin) : juce::Rectangle<int>();
                    !found.isEmpty())
                    return found;
                continue;
            }
            const juce::Point<int> origin = inOrigin + juce::Point<int>(number(*child, "x"), number(*child, "y"));
            const auto* title = child->first_attribute("title");
            if (title != nullptr && inTitle == title->value())
                return juce::Rectangle<int>(origin.x, origin.y, number(*child, "w"), number(*child, "h"));
            if (const auto found = find(*child, origin); !found.isEmpty())
                return found;
        }
        return juce::Rectangle<int>();
    };
    const Node* panel = components("Lumo V_gui.xml");
    return panel != nullptr ? find(*panel, {}) : juce::Rectangle<int>();
}

} // namespace ProductTest
