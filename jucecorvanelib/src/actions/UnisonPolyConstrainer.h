#pragma once
// UnisonPolyConstrainer ("unisonpolyconstrainer"): keeps the polyphony within what the unison
// allows. Each note of a unison takes that many voices, so at most (largest polyphony / unison
// voices) notes sound: while unison is on, a polyphony above that is lowered to the largest entry
// of the polyphony list within it, the musician's own choice is kept and given back when the
// unison ends, and "DisableItem" (index, 1 / 0) greys out the polyphony entries above the limit.
// Nothing is lowered or given back while a preset or a state is being applied.
//
// Its four parameters, in this order: the poly-mode switch (on above 0, or below 0.5 with
// "invert-poly-mode"), the unison voices (discrete; the value names are the counts), the
// polyphony (discrete; index i is entry i of "poly-voices", by default 1..8, 16, 32) and the
// unison switch (on above 0.5). A unison without a switch of its own names its voices twice: the
// voice count alone then tells whether the unison is on.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class UnisonPolyConstrainer : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public DeclarativeUI::Signals
{
public:
    // CException for a unison parameter that is not discrete or whose value names are not counts.
    static UnisonPolyConstrainer* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);
    UnisonPolyConstrainer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          const std::vector<uint32_t>& inParamIds);
    ~UnisonPolyConstrainer() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void ParameterValueChanged(int32_t inParamId) override;
    // Reads the four settings as the panel opens and greys out the entries above the limit; the
    // settings themselves are left as they are (opening the panel is no edit).
    void onAllGUILoaded() override;

    const std::vector<int32_t>& GetPolyphonyList() const { return mPolyphony; }
    int32_t GetPolyVoices() const { return mPolyVoices; }
    int32_t GetSavedPolyVoices() const { return mSavedPolyVoices; }

private:
    void ApplyLimit();
    void WritePolyphonyIndex(size_t inIndex);
    float ValueOf(size_t inPosition);
    size_t IndexOf(size_t inPosition);
    bool IsLoading();
    void Take(uint32_t inParamId, bool inLoading);
    bool mOpening = false;

    bool mPolyModeOn = false;
    bool mInvertPolyMode = false;
    bool mUnisonActive = true;
    int32_t mUnisonVoices = 1;
    int32_t mPolyVoices = 1;
    int32_t mSavedPolyVoices = 1;
    bool mWaitingForPolyphony = true;
    std::vector<uint32_t> mIds;
    std::vector<int32_t> mPolyphony{1, 2, 3, 4, 5, 6, 7, 8, 16, 32};
    std::vector<int32_t> mUnison;
    DeclarativeUI::Signal<void(int, int)> mDisableItem;
};

} // namespace Corvane::JuceCorvaneLib
