#pragma once
// PartialSelector ("partialselector"): a row of items, one per partial ("nb-partial", 12 unless
// said), on the keyboard-navigable list: the items are the list's children <name>_Item_1 .. N. Its
// parameters, in order: the active partial (step k makes partial k - 1 active, step 0 none), then
// per partial its selected flag, its mute flag and its solo flag (each a block of N; a missing mute
// or solo reads 0). "PartialSelect_LastActive" (from the list's "SCList_LastActive") makes a
// partial active and writes the list's selection into the selected flags. Each item shows whether
// its partial is active, selected, hovered or disabled (muted, or not soloed while another partial
// is soloed), by images "<partial-img-path>/<k><suffix>.png" or by colours, and every refresh is
// told by "PartialSelect_ItemStatus" (index, status: 0 plain or disabled, 1 selected, 2 hovered,
// 3 active). "PartialSelect_Blink" (index) and "PartialSelect_BlinkActive" make items blink.
// With "uses-alphas" the items keep their own colours: the active one shows its foreground colour
// and a background gradient of it, the others a clear foreground. With "flash-partial" a blinking
// item also flashes; the flasher lives with the actions, so the element's creator hands in what
// makes it.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/SCList.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class PartialSelector : public SCList, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    enum Status
    {
        kPlain = 0,
        kSelected = 1,
        kHovered = 2,
        kActive = 3
    };
    // Flashes the items it was made with.
    class IItemFlasher
    {
    public:
        virtual ~IItemFlasher() = default;
        virtual void Flash(DeclarativeUI::SmartComponent* inItem) = 0;
    };
    // Makes the flasher of the selector's name over its items.
    using FlasherMaker = std::function<std::unique_ptr<IItemFlasher>(
        const std::string& inSelector, const std::vector<DeclarativeUI::SmartComponent*>& inItems)>;

    struct Looks
    {
        juce::Colour mDefault{0u}, mHover{0u}, mSelected{0u}, mActive{0u};
        std::string mImagePath, mDefaultSuffix, mSelectedSuffix, mDisabledSuffix, mActiveSuffix;
    };

    // CException "Partial Editor - Missing default image suffix" in image mode without
    // "partial-default-img". The maker serves "flash-partial".
    static PartialSelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                                   FlasherMaker inFlasherMaker);
    PartialSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<uint32_t>& inIds, bool inUsesImages, bool inUsesAlphas, unsigned inPartials);
    ~PartialSelector() override;

    void SetLooks(const Looks& inLooks) { mLooks = inLooks; }
    // With a maker, the items flash when they blink.
    void SetFlashPartial(FlasherMaker inMaker) { mFlasherMaker = std::move(inMaker); }

    // What the slots do.
    void SelectPartial(int inPartial);
    void UpdateItemStatus(int inItem);
    void Blink(int inItem);
    void BlinkActive();

    void ParameterValueChanged(int32_t inParamId) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void timerCallback() override;

    // The step of the active-partial parameter (0: none).
    int ActiveStep() const;
    bool IsAnySolo() const { return mAnySolo; }
    unsigned GetPartialCount() const { return mPartials; }
    IItemFlasher* GetFlasher() const { return mFlasher.get(); }

private:
    // The normalised value at a list position; 0 beyond the list.
    float ValueAt(size_t inPosition) const;
    int IndexOfItem(const DeclarativeUI::SmartComponent* inComponent) const;
    void ShowImage(int inItem, const std::string& inSuffix);

    std::array<int32_t, 12> mBlinks{};
    FlasherMaker mFlasherMaker;
    std::unique_ptr<IItemFlasher> mFlasher;
    size_t mMuteStart, mSoloStart;
    DeclarativeUI::Signal<void(int, int)> mItemStatusSignal;
    DeclarativeUI::Signal<void(int)> mLastActiveSignal;
    bool mUsesImages, mUsesAlphas;
    bool mAnySolo = false;
    unsigned mPartials;
    Looks mLooks;
    std::vector<juce::Colour> mForegrounds, mBackgrounds;
};

} // namespace Corvane::JuceCorvaneLib
