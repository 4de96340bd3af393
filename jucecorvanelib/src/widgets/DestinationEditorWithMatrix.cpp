/*
 * Supplies the destination editor with its entries by scanning one source's row of a modulation
 * matrix. The matrix controller gives the parameter id for each source and destination pair, and
 * one reusable controller slot reads the amounts in turn. The constructor settles the names and
 * the optional hiding table that this scan depends on.
 */
#include "jucecorvanelib/src/widgets/DestinationEditorWithMatrix.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

namespace Corvane::JuceCorvaneLib
{

using namespace DeclarativeUI;

DestinationEditorWithMatrix* DestinationEditorWithMatrix::Create(const rapidxml::xml_node<char>* inNode,
                                                                 const std::string& inName, SShared& ioShared)
{
    return new DestinationEditorWithMatrix(inNode, inName, ioShared,
                                           ReadEditorParams(inNode, inName, ioShared, ExpectedParamNames()));
}

DestinationEditorWithMatrix::DestinationEditorWithMatrix(const rapidxml::xml_node<char>* inNode,
                                                         const std::string& inName, SShared& ioShared,
                                                         ParamListDescription inParams)
    : DestinationEditorBase(inNode, inName, ioShared),
      ModulationMatrixParamController(this, std::move(inParams), mDestCount, mSrcCount)
{
    // The parameter's value names replace those from the "dest-names" attribute. This must happen
    // during construction, before UpdateAfterChildrenLoading compares their number with
    // mDestCount.
    if (mParamIds.size() > kDestNames && mParamIds[kDestNames] != -1)
        if (const IParameterController* names = GetParameterController(mParamIds[kDestNames]))
            mDestNames = names->GetValueNames();
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    if (XMLUtils::GetBoolAttribute("allow-hiding-dests", inNode, style, false, ioShared.mDoubleConstants))
    {
        // The table gets a size only when hiding is allowed, so an empty table means that nothing
        // can be hidden. Every destination starts out shown.
        mHidden.assign(mDestCount, 0);
        RegisterSlot<void(int, int)>("HideDest", SignatureIndexOf<void(int, int)>, [this](int inDest, int inFlag) {
            // Only the low byte of the flag is kept: 1 hides, 0 shows, and 256 also shows because
            // its low byte is 0.
            if (inDest >= 0 && size_t(inDest) < mHidden.size())
                mHidden[size_t(inDest)] = uint8_t(inFlag & 0xff);
        });
    }
}

std::vector<DestinationEntry> DestinationEditorWithMatrix::GetDestinationsOfSource(uint32_t inSource)
{
    std::vector<DestinationEntry> entries;
    for (uint32_t d = 0; d < mDestCount; ++d)
    {
        if (!mHidden.empty() && mHidden[d] != 0)
            continue;
        const int32_t amount = GetAmountParamId(inSource, d);
        if (amount == -1)
            continue;
        // The same controller slot is pointed at each amount parameter in turn, just to read its
        // value.
        ReplaceParameterController(kParamGetter, uint32_t(amount), true);
        const IParameterController* controller = GetParameterControllerAtIndex(kParamGetter);
        // An amount of exactly 0.5 is the neutral middle and counts as no route. Destinations
        // without a name are left out as well, which keeps the index into mDestNames valid.
        if (controller == nullptr || controller->GetValue() == 0.5f || d >= mDestNames.size())
            continue;
        entries.push_back({amount, GetActivationParamId(inSource, d), int32_t(d), mDestNames[d], -1, -1});
    }
    return entries;
}

} // namespace Corvane::JuceCorvaneLib
