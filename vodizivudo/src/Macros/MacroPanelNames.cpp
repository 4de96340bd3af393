// The names under which documents reach the rows of the macro being edited: tutorials and other
// views name "Macro Container <n>" and its parts whichever macro is on display.

#include "vodizivudo/src/Macros/MacroContentPanel.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{

// The edited macro's names (n from 1) and the row components they stand for (m the macro from 1).
std::vector<std::pair<std::string, std::string>> EditedRowNames(size_t inMacro, size_t inRows)
{
    const std::string m = std::to_string(inMacro + 1);
    std::vector<std::pair<std::string, std::string>> names;
    for (size_t row = 1; row <= inRows; ++row)
    {
        const std::string n = std::to_string(row);
        names.insert(names.end(), {{"Macro Container " + n, "Macro " + m + " Row " + n},
                                   {"Macro Min " + n + " Knob", "Macro " + m + " Min " + n + " Knob"},
                                   {"Macro Max " + n + " Knob", "Macro " + m + " Max " + n + " Knob"},
                                   {"Macro Envelope " + n + " Macro View", "Macro " + m + " View " + n},
                                   {"Macro Envelope " + n + " Editor", "Macro " + m + " Curve " + n + " Editor"}});
    }
    return names;
}

} // namespace

void MacroContentPanel::InitAsynchronouslyAtTheEnd()
{
    SmartComponent::InitAsynchronouslyAtTheEnd();
    // The build walks its tables while it calls the steps before this one.
    mBuilt = true;
    PublishEditedRowNames();
}

void MacroContentPanel::PublishEditedRowNames()
{
    if (mShared == nullptr || !mBuilt)
        return;
    // As many names as the longest macro has rows: those past the edited macro's last row go.
    size_t rows = 0;
    for (const std::vector<juce::Component*>& macroRows : mRows)
        rows = std::max(rows, macroRows.size());
    std::vector<std::pair<std::string, std::string>> names = EditedRowNames(mManager.GetEditedMacro(), rows);
    // The panel holds the macros' knobs, names and the assign button.
    names.emplace_back("macroPanel", GetTitle());
    // A name stands for the component in every table a document looks in; a name that the view
    // gives to a component or an action of its own keeps it.
    auto foreign = [this](const std::string& inName) {
        return mPublishedNames.count(inName) == 0 &&
               (mShared->mSharedComponents.count(inName) != 0 || mShared->mSignalSources.count(inName) != 0 ||
                mShared->mSlotTargets.count(inName) != 0);
    };
    auto publish = [](auto& ioTable, const std::string& inName, const std::string& inComponent) {
        if (const auto found = ioTable.find(inComponent); found != ioTable.end())
            ioTable[inName] = found->second;
        else
            ioTable.erase(inName);
    };
    for (const auto& [name, component] : names)
    {
        if (foreign(name))
            continue;
        publish(mShared->mSharedComponents, name, component);
        publish(mShared->mSignalSources, name, component);
        publish(mShared->mSlotTargets, name, component);
        mPublishedNames.insert(name);
    }
}

} // namespace Corvane::VodizivUdo
