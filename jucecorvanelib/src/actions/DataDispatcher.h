#pragma once
// DataDispatcher ("data_dispatcher"): copies a source parameter's value to target parameters
// whenever the source changes. In block mode ("data_block" children) the source is a data
// parameter whose bytes are laid out as consecutive blocks: a 4-byte block goes to its target as a
// normalised float, a 1-byte block as 0..255 scaled to 0..1, a longer one as the target's bytes,
// a "skip" block is passed over; with "build_data_when_children_changed" the source's bytes are
// rebuilt from the targets when one changes. In forward mode (no child) the source's value goes
// to "forward_to": as a normalised value, or as an item index plus "dest_offset" for a target
// with named values, optionally only while the target holds "if_dest_equals".
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;

class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    struct DataBlock
    {
        uint32_t mTarget = kNoParam;   // kNoParam: a gap
        int32_t mSize = 0;
    };

    // CException for a child other than "data_block", a missing "forward_to", an attribute above
    // its maximum, a bad boolean; the float conversion's error for "if_dest_equals" or
    // "dest_offset" without a number.
    static DataDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    static void GetDispatchDataBlocks(const rapidxml::xml_node<char>* inNode, SShared& ioShared,
                                      std::vector<std::pair<uint32_t, int32_t>>& ioBlocks, std::vector<uint8_t>& ioChecks);

    DataDispatcher(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<uint32_t>& inParamIds);

    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void UpdateViewFromModel();
    void UpdateViewWhenChildrenChange();

private:
    void Forward();
    DeclarativeUI::IParameterController* Controller(uint32_t inParamId) const;

    int32_t mSource = -1;
    bool mBlockMode = false;
    std::vector<DataBlock> mBlocks;
    std::vector<uint8_t> mChecks;
    float mTargetCondition = -1.0f;
    float mOffset = 0.0f;
    bool mRebuildSource = false;
    bool mUpdating = false;
};

} // namespace Corvane::JuceCorvaneLib
