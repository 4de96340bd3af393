#pragma once
// Two parameter-driven choosers of envelope editor panels; they only open and close panels the
// view declares elsewhere.
//
// EnvelopePanelManager ("envelopepanelmanager"): several envelopes share one editing area of three
// panels, one per envelope mode. Its parameters: a selector (index k: envelope k, 0 none), then
// the mode parameter of each of the "nb-env" envelopes; the panel of the selected envelope's mode
// is the one open. A mode change of an envelope not selected is kept for when it is.
//
// MsegPanelManager ("msegpanelmanager"): its two-state twin. Each of the "nb-envs" envelopes has a
// switch: off opens the first panel (and the first "presets" component), on the second.
//
// EnvelopeTabbedGroup ("env_tabbed_group"): a tab parameter opens one of three envelope
// components; with "synced-param" (the default) a second, two-state parameter chooses between
// a free (third) and a synchronised (fourth) variant of the last tab.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class EnvelopePanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for a parameter list that is not nb-env + 1 long, an unknown panel, or a fourth.
    static EnvelopePanelManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                        SShared& ioShared);
    EnvelopePanelManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         const std::vector<uint32_t>& inParamIds, int32_t inEnvelopes);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;

    int32_t GetSelectedEnvelope() const { return mSelectedEnvelope; }
    int32_t GetShownPanel() const { return mShownPanel; }

private:
    int32_t mNbEnv;
    int32_t mSelectedEnvelope = 0;
    int32_t mShownPanel = 0;
    std::vector<DeclarativeUI::SmartComponent*> mPanels;
    std::vector<uint32_t> mParamIds;
};

class MsegPanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for a parameter list that is not nb-envs + 1 long, an unknown panel or preset
    // component, or a third of either.
    static MsegPanelManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    MsegPanelManager(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<uint32_t>& inParamIds, int32_t inEnvelopes);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;

    int32_t GetSelectedEnvelope() const { return mSelectedEnvelope; }
    bool IsOn() const { return mIsOn != 0; }

private:
    int32_t mIsOn = 0;
    int32_t mSelectedEnvelope = 0;
    int32_t mNbEnv;
    std::vector<DeclarativeUI::SmartComponent*> mPanels;
    std::vector<DeclarativeUI::SmartComponent*> mPresets;
    std::vector<uint32_t> mParamIds;
};

class EnvelopeTabbedGroup : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // CException for a parameter list of the wrong size or an unknown component; components past
    // the fourth are ignored.
    static EnvelopeTabbedGroup* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    EnvelopeTabbedGroup(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const std::vector<uint32_t>& inParamIds, bool inSynced);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;

    int32_t GetCurrentTab() const { return mCurrentTab; }

private:
    void ShowSyncVariant();

    std::vector<uint32_t> mParamIds;
    std::vector<DeclarativeUI::SmartComponent*> mComponents;
    int32_t mCurrentTab = 0;
    bool mSyncOn = false;
    bool mSyncedParam;
};

} // namespace Corvane::JuceCorvaneLib
