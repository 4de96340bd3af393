#pragma once
// The entries of an accessibility layer element: nested layers and component entries, each
// component given its accessible name, description and help text, and its keyboard shortcut
// ("Ctrl+S", "Cmd+Shift+Z": the modifier tokens Shift, Ctrl, Alt, and Cmd or Command for the
// toolkit's command modifier (Ctrl on Linux), then one key character) entered once in the layers'
// shortcut table.
// Threads: the message thread, while the view is built.

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

namespace DeclarativeUI
{
class SmartComponent;
}

struct ShortcutEntry
{
    std::string mShortcut;   // as written
    DeclarativeUI::SmartComponent* mComponent = nullptr;
    int mModifiers = 0;      // the sum of the toolkit's modifier flags
    int mKey = 0;            // the key character in lower case
};

// The modifiers and key of a shortcut text; an unknown token is logged and leaves modifiers 0 and
// the key found so far.
ShortcutEntry ParseShortcut(const std::string& inShortcut);
// The shortcut with its last character in lower case: the key of the shortcut table.
std::string NormaliseShortcut(const std::string& inShortcut);

class AccessibilityEntries
{
public:
    // Loads a nested layer element under its resolved title, with the layer counter.
    using LoadLayer = std::function<void(const rapidxml::xml_node<char>&, const std::string&, int)>;

    explicit AccessibilityEntries(SShared& ioShared) : mShared(ioShared) {}

    // One child of a layer element: "accessibilitylayer" or "smartcomponent"; the component
    // names are appended to ioLayerComponents. Unknown children and shortcuts used twice throw
    // CException.
    void LoadChild(const rapidxml::xml_node<char>& inChild, std::vector<std::string>& ioLayerComponents,
                   const LoadLayer& inLoadLayer);
    const std::unordered_map<std::string, ShortcutEntry>& GetShortcuts() const { return mShortcuts; }
    int GetLayerCount() const { return mLayerCount; }

private:
    SShared& mShared;
    std::unordered_map<std::string, ShortcutEntry> mShortcuts;
    int mLayerCount = 0;
};

} // namespace Corvane::JuceCorvaneLib
