#pragma once
// BrowsableVelocityEditor ("browsablevelocityeditor"): its child "<name> Editor" (a
// DeprecatedVelocityCurveEditor) with the presets of velocity curves behind its child
// "<name> List Button": a press opens the menu of the ".vel" files of "vel_profiles/Factory" and
// "vel_profiles/User" under the resources folder (a choice loads one into the editor, which writes
// no parameter), "Save As" stores the current curve in the user folder under a name asked in a
// dialog, and a press on the delete mark of a user's preset removes it and shows the menu again
// (the rows are VelocityCurvePopupItem, 52 pixels high at the loaded size, growing with the
// widget). A name is used as one file name: empty,
// "." and "..", and names with a path separator are refused.
//
// A preset is XML: a "rootnode" with one "velocity-curve-point" per point, "x" and "y" in 0..1
// (y 0 at the bottom) with six decimals.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class DeprecatedVelocityCurveEditor;
struct SShared;

class BrowsableVelocityEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static BrowsableVelocityEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);
    explicit BrowsableVelocityEditor(const std::string& inName);
    ~BrowsableVelocityEditor() override;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // The folder of the presets (its "Factory" and "User" folders).
    static std::string PresetRoot();
    // Factory presets, then the user's, as the folders list them.
    void RefreshPresetList();
    // Loads preset k into the editor; false (logged) when it cannot be read. CException "Velocity
    // curve editor - Trying to load too many points" for more points than the editor takes.
    bool LoadProfile(int inIndex);
    // Writes the editor's curve as the user preset of that name; false when refused or not written.
    bool SaveVelocityCurveFile(const std::string& inName);
    // Removes user preset k from disk; false for a factory preset or a file not found.
    bool DeletePreset(int inIndex);
    void OpenMenu();

    const std::vector<std::string>& GetPresetNames() const { return mPresetNames; }
    const std::vector<bool>& GetPresetIsUser() const { return mPresetIsUser; }
    const std::string& GetCurrentPresetName() const { return mCurrentPresetName; }
    int GetSelectedPreset() const { return mSelectedPreset; }
    DeprecatedVelocityCurveEditor* GetCurveEditor() const { return mCurveEditor; }

    // Asks the user for a name (offering the current preset's) and saves under it through the
    // function, which answers whether it did; the builder sets it (its save dialog).
    using Save = std::function<bool(const std::string&)>;
    std::function<void(const std::string& inOffered, Save inSave)> mAskName;

    juce::Colour mBrowserTextColour{0u};
    juce::Colour mBrowserHoverColour{0u};

private:
    void AskNameAndSave();

    DeprecatedVelocityCurveEditor* mCurveEditor = nullptr;
    DeclarativeUI::SmartComponent* mListButton = nullptr;
    std::vector<std::string> mPresetNames;
    std::vector<bool> mPresetIsUser;
    std::string mCurrentPresetName;
    int mSelectedPreset = -1;
    float mItemHeightScale = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib
