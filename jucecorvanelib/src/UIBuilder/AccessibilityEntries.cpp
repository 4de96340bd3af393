/*
 * Turns the children of an accessibility layer element into component texts and shortcut entries.
 * LoadChild hands a nested layer to the caller's callback, which may come back into LoadChild for
 * that layer's own children. A component entry is recorded by name and, if the component is
 * already registered, receives its texts and shortcut. The shortcut table and the layer counter
 * are shared by these nested calls, so a shortcut must be unique across the layers, not just
 * within one.
 */
#include "jucecorvanelib/src/UIBuilder/AccessibilityEntries.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cctype>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The toolkit's modifier flags; "Cmd" is its command modifier, which is Ctrl on Linux.
int ModifierValue(const std::string& inToken)
{
    if (inToken == "Shift")
        return juce::ModifierKeys::shiftModifier;
    if (inToken == "Ctrl")
        return juce::ModifierKeys::ctrlModifier;
    if (inToken == "Alt")
        return juce::ModifierKeys::altModifier;
    if (inToken == "Cmd" || inToken == "Command")
        return juce::ModifierKeys::commandModifier;
    // 0 means "not a modifier" and lets ParseShortcut go on to test the token as a key.
    return 0;
}

char Lower(char inCharacter)
{
    // The cast matters: std::tolower is undefined for a negative char other than EOF.
    return char(std::tolower(static_cast<unsigned char>(inCharacter)));
}
} // namespace

// Folds the key character alone, so "Ctrl+S" and "Ctrl+s" collide in the table, while modifiers
// keep their spelling and order.
std::string NormaliseShortcut(const std::string& inShortcut)
{
    std::string key = inShortcut;
    if (!key.empty())
        key.back() = Lower(key.back());
    return key;
}

ShortcutEntry ParseShortcut(const std::string& inShortcut)
{
    ShortcutEntry entry;
    entry.mShortcut = inShortcut;
    size_t begin = 0;
    // "Ctrl+S" gives "Ctrl" from 0 to 4, then "S" from 5 to 6, and begin becomes 7, past the size.
    // Because of the <=, an empty text or a trailing "+" yields an empty token, which is invalid.
    while (begin <= inShortcut.size())
    {
        const size_t plus = std::min(inShortcut.find('+', begin), inShortcut.size());
        const std::string token = inShortcut.substr(begin, plus - begin);
        if (const int modifier = ModifierValue(token))
            entry.mModifiers += modifier;
        else if (token.size() == 1)
            entry.mKey = Lower(token[0]);
        else
        {
            CLOG("common", 4, token, " : invalid token while parsing ", inShortcut, " as a shorcut string");
            entry.mModifiers = 0;
            return entry;
        }
        begin = plus + 1;
    }
    return entry;
}

void AccessibilityEntries::LoadChild(const rapidxml::xml_node<char>& inChild,
                                     std::vector<std::string>& ioLayerComponents, const LoadLayer& inLoadLayer)
{
    const std::string_view kind(inChild.name(), inChild.name_size());
    const auto resolved = [&](const char* inName) -> std::optional<std::string> {
        const auto* attribute = inChild.first_attribute(inName);
        if (attribute == nullptr)
            return std::nullopt;
        return mShared.ResolveText(XMLUtils::AttributeText(attribute));
    };
    if (kind != "accessibilitylayer" && kind != "smartcomponent")
        throw CException("[AccessibilityLayersManager] Unknown node " + std::string(kind) + " ", __FILE__, __LINE__);
    XMLUtils::CheckRequiredAttribute(inChild.first_attribute("title"), __FILE__, __LINE__, "title", {});
    const std::string title = *resolved("title");
    if (kind == "accessibilitylayer")
    {
        if (inLoadLayer)
            inLoadLayer(inChild, title, mLayerCount);
        ++mLayerCount;
        return;
    }
    // The name is kept even if the component is not registered yet; AddNamedComponents looks it up
    // again when the layers are built.
    ioLayerComponents.push_back(title);
    const auto found = mShared.mSharedComponents.find(title);
    if (found == mShared.mSharedComponents.end() || found->second == nullptr)
        return;
    std::string help = resolved("help").value_or("");
    if (const std::optional<std::string> shortcut = resolved("shortcut"))
    {
        help = "Shortcut: " + *shortcut + " . " + help;
        ShortcutEntry entry = ParseShortcut(*shortcut);
        entry.mComponent = found->second;
        if (!mShortcuts.emplace(NormaliseShortcut(*shortcut), entry).second)
            throw CException("[AccessibilityLayersManager] The shortcut " + *shortcut + " is already used ", __FILE__,
                             __LINE__);
    }
    found->second->SetAccessibilityTexts(resolved("name").value_or(""), resolved("description").value_or(""), help,
                                         false);
}

} // namespace Corvane::JuceCorvaneLib
