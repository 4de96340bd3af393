#pragma once
// Where the panel file of the product bundle places a control.

#include "ProductBundle.h"

#include "basictools/xml_tools.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace ProductTest
{

// Where the panel file places the element of the title, in the panel's coordinates (its x and y
// added to its ancestors'); empty when the file has no such element.
inline juce::Rectangle<int> PanelBounds(const std::string& inTitle)
{
    using Node = rapidxml::xml_node<char>;
    auto document = xml_tools::MakeDocumentFromText(
        xml_tools::ReadFileToString(ProductBundle() + "/Contents/Resources/Lumo V_gui.xml"), false);
    const auto number = [](const Node& inNode, const char* inName) {
        const auto* attribute = inNode.first_attribute(inName);
        return attribute != nullptr ? std::atoi(attribute->value()) : 0;
    };
    std::function<juce::Rectangle<int>(const Node&, juce::Point<int>)> find = [&](const Node& inNode,
                                                                                   juce::Point<int> inOrigin) {
        for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        {
            const juce::Point<int> origin = inOrigin + juce::Point<int>(number(*child, "x"), number(*child, "y"));
            const auto* title = child->first_attribute("title");
            if (title != nullptr && inTitle == title->value())
                return juce::Rectangle<int>(origin.x, origin.y, number(*child, "w"), number(*child, "h"));
            if (const auto found = find(*child, origin); !found.isEmpty())
                return found;
        }
        return juce::Rectangle<int>();
    };
    const Node* components = document ? document->first_node()->first_node("components") : nullptr;
    return components != nullptr ? find(*components, {}) : juce::Rectangle<int>();
}

} // namespace ProductTest
