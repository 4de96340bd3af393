/*
 * Lowers the polyphony parameter when the unison voices leave too little room for it, and puts the
 * earlier choice back once the unison ends. Create reads the element and fills the unison counts
 * and the polyphony list before handing the object out. Parameter changes go from
 * ParameterValueChanged to Take, which refreshes the cached settings and, outside preset loading,
 * calls ApplyLimit. mPolyVoices is the polyphony in force and mSavedPolyVoices the one last read
 * from the parameter; a difference between them means a lowering is still to be undone.
 */
#include "jucecorvanelib/src/actions/UnisonPolyConstrainer.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::IParameterController;

namespace
{
constexpr const char* kUnisonPolyConstrainerSource = "jucecorvanelib/src/actions/UnisonPolyConstrainer";

// The discrete index of a normalised value among n values.
size_t DiscreteIndex(float inValue, size_t inCount)
{
    if (inCount < 1)
        return 0;
    // The clamp is needed for the top of the range: with 10 values, 0.35 gives 3, but 1.0 gives 10
    // and is brought back to 9.
    const auto index = int64_t(std::trunc(double(inValue) * double(inCount)));
    return size_t(std::clamp<int64_t>(index, 0, int64_t(inCount) - 1));
}
// The ids bound: a unison without a switch, named twice, is heard once (its second place binds none).
std::vector<uint32_t> BoundIds(std::vector<uint32_t> inIds)
{
    // mIds keeps both names, so Take still recognises the id and, testing place 1 first, goes by
    // the voice count.
    if (inIds.size() == 4 && inIds[3] == inIds[1])
        inIds[3] = DeclarativeUI::IViewControlled::kNoParam;
    return inIds;
}
} // namespace

UnisonPolyConstrainer* UnisonPolyConstrainer::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                     SShared& ioShared)
{
    const SParameterAttribute parameters = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    std::vector<uint32_t> ids = ParametersAttributes::ListedParamIds(parameters);
    // Take and onAllGUILoaded index mIds without a check of their own, so a list of another length
    // must stop here.
    if (ids.size() != 4)
        throw CException("[UnisonPolyConstrainer] The poly mode, unison voices, poly voices and unison parameters must be given.",
                         kUnisonPolyConstrainerSource, __LINE__);
    // Held by a unique_ptr so that a throw below frees the half-filled object; the caller gets
    // ownership from release at the end.
    auto constrainer = std::make_unique<UnisonPolyConstrainer>(inName, ioShared.mParamControllerGenerator, ids);

    const IParameterController* unison = constrainer->GetParameterControllerAtIndex(1);
    if (unison == nullptr || !unison->IsDiscrete())
        throw CException("[UnisonPolyConstrainer] Unison voices parameter must be discrete.", kUnisonPolyConstrainerSource, __LINE__);
    const std::vector<std::string>& names = unison->GetValueNames();
    // mUnison is looked up by the parameter's discrete index, so there must be one name for each
    // value.
    if (int32_t(names.size()) != unison->GetDiscreteValueCount())
        throw CException("[UnisonPolyConstrainer] Unison voices list must have as many elements as unison voices "
                         "parameters discrete values.",
                         kUnisonPolyConstrainerSource, __LINE__);
    for (const std::string& name : names)
    {
        char* end = nullptr;
        const long count = std::strtol(name.c_str(), &end, 10);
        // strtol stops at the first character that is no digit: "4 voices" gives 4, while "Off"
        // converts nothing and throws.
        if (name.empty() || end == name.c_str())
            throw CException("[UnisonPolyConstrainer] Error converting unison voices parameter list to number, ensure "
                             "strings can be cast to integers.",
                             kUnisonPolyConstrainerSource, __LINE__);
        constrainer->mUnison.push_back(int32_t(count));
    }

    if (const auto* invert = inNode->first_attribute("invert-poly-mode"))
        constrainer->mInvertPolyMode = VodizivUdo::ArithmeticExpression::ParseBool(
            XMLUtils::AttributeText(invert), std::string_view(inNode->name(), inNode->name_size()), "invert-poly-mode",
            ioShared.mDoubleConstants);
    if (const auto* voices = inNode->first_attribute("poly-voices"))
    {
        constrainer->mPolyphony.clear();
        std::stringstream list{std::string(XMLUtils::AttributeText(voices))};
        for (std::string part; std::getline(list, part, ',');)
            constrainer->mPolyphony.push_back(int32_t(std::atoi(part.c_str())));
        // ApplyLimit takes the last entry as the largest and compares neighbours, so the list has
        // to ascend.
        std::sort(constrainer->mPolyphony.begin(), constrainer->mPolyphony.end());
    }
    return constrainer.release();
}

UnisonPolyConstrainer::UnisonPolyConstrainer(const std::string& inName,
                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                             const std::vector<uint32_t>& inParamIds)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, BoundIds(inParamIds), nullptr), mIds(inParamIds)
{
    RegisterSignal("DisableItem", DeclarativeUI::e_void_int_int, &mDisableItem);
}

UnisonPolyConstrainer::~UnisonPolyConstrainer() = default;

float UnisonPolyConstrainer::ValueOf(size_t inPosition)
{
    const IParameterController* controller = GetParameterControllerAtIndex(inPosition);
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

size_t UnisonPolyConstrainer::IndexOf(size_t inPosition)
{
    const IParameterController* controller = GetParameterControllerAtIndex(inPosition);
    return controller != nullptr ? DiscreteIndex(controller->GetValue(), size_t(controller->GetDiscreteValueCount())) : 0;
}

bool UnisonPolyConstrainer::IsLoading()
{
    // The polyphony's controller answers for the whole group; without one, nothing counts as
    // loading.
    const IParameterController* controller = GetParameterControllerAtIndex(2);
    return controller != nullptr && controller->IsLoadingPreset();
}

void UnisonPolyConstrainer::WritePolyphonyIndex(size_t inIndex)
{
    IParameterController* polyphony = GetParameterControllerAtIndex(2);
    if (polyphony == nullptr)
        return;
    const size_t n = mPolyphony.size();
    // Spreads the entries over 0..1 so that IndexOf reads the same entry back: of 10 entries,
    // index 7 gives 7/9 = 0.778, and trunc(0.778 x 10) is 7. This relies on the parameter having
    // as many values as the list has entries.
    const float value = n <= 1 ? 0.0f : float(inIndex) / float(n - 1);
    // An edit of the host's parameter: the host records it as one.
    polyphony->BeginGesture();
    polyphony->SetValue(false, value);
    polyphony->EndGesture();
}

void UnisonPolyConstrainer::onAllGUILoaded()
{
    // Passing true for loading makes Take fill the cache only, without writing a parameter or
    // sending DisableItem.
    for (const size_t position : {size_t(0), size_t(2), size_t(1)})
        Take(mIds[position], true);
    // Holds back the lowering in ApplyLimit while its DisableItem signals still go out.
    mOpening = true;
    ApplyLimit();
    mOpening = false;
}

void UnisonPolyConstrainer::ParameterValueChanged(int32_t inParamId)
{
    Take(uint32_t(inParamId), IsLoading());
}

void UnisonPolyConstrainer::Take(uint32_t inParamId, bool inLoading)
{
    const uint32_t id = inParamId;
    const bool loading = inLoading;
    bool unisonChanged = false;
    if (id == mIds[0])
    {
        const float value = ValueOf(0);
        // Without a controller ValueOf gives 0, which means off, or on when inverted.
        mPolyModeOn = mInvertPolyMode ? value < 0.5f : value > 0.0f;
    }
    else if (id == mIds[2])
    {
        // On an empty list size() - 1 wraps to the largest size_t; the empty test on the next line
        // keeps that index from being used.
        const size_t index = std::min(IndexOf(2), mPolyphony.size() - 1);
        mPolyVoices = mSavedPolyVoices = mPolyphony.empty() ? 1 : mPolyphony[index];
        mWaitingForPolyphony = false;
    }
    else if (id == mIds[1] || id == mIds[3])
    {
        unisonChanged = true;
        if (id == mIds[1])
        {
            const size_t index = IndexOf(1);
            mUnisonVoices = index < mUnison.size() ? mUnison[index] : 1;
            mUnisonActive = mUnisonVoices != 1;
        }
        else
            mUnisonActive = ValueOf(3) > 0.5f;
        // Before the polyphony has been read once, both fields hold only their starting values, so
        // there is no choice to give back.
        if (!mUnisonActive && !loading && !mWaitingForPolyphony && mSavedPolyVoices != mPolyVoices)
        {
            mPolyVoices = mSavedPolyVoices;
            const size_t n = mPolyphony.size();
            // The last entry is the fallback, so the search leaves it out: in the default list 16
            // is found at index 8 and 32 falls through to 9.
            size_t index = n - 1;
            for (size_t i = 0; i + 1 < n; ++i)
                if (mPolyphony[i] == mPolyVoices)
                {
                    index = i;
                    break;
                }
            WritePolyphonyIndex(index);
        }
    }
    // Loading has updated the cache by now; only the writes and signals are left out.
    if (loading)
        return;
    // A polyphony or poly-mode change is limited in poly mode only, a unison change in either
    // mode.
    if (unisonChanged || mPolyModeOn)
        ApplyLimit();
}

void UnisonPolyConstrainer::ApplyLimit()
{
    const size_t n = mPolyphony.size();
    if (n == 0)
        return;
    // A unison count below one is outside the design: it limits nothing.
    const int32_t quota = mPolyphony.back() / std::max(mUnisonVoices, 1);
    // Looks for the largest entry within the quota. With the default list and 3 unison voices the
    // quota is 32 / 3 = 10, between 8 and 16, so index is 7 and limit 8. With 1 voice the quota is
    // 32, no pair matches and the last entry stands.
    size_t index = n - 1;
    int32_t limit = quota;
    for (size_t i = 0; i + 1 < n; ++i)
        if (mPolyphony[i] <= quota && quota < mPolyphony[i + 1])
        {
            index = i;
            limit = mPolyphony[i];
            break;
        }
    // The choice kept is the musician's own: a polyphony the limit lowered before is not one.
    if (mUnisonActive && mPolyVoices > limit && !mOpening)
    {
        // mSavedPolyVoices is left alone here so that Take has a value to give back: a choice of
        // 16 under 4 unison voices becomes 8 while 16 stays kept.
        mPolyVoices = limit;
        WritePolyphonyIndex(index);
    }
    // Sent for every entry, zeros included, so that entries greyed out earlier are freed when the
    // limit rises or the unison ends.
    for (size_t j = 0; j < n; ++j)
        mDisableItem(int(j), mUnisonActive && j > index ? 1 : 0);
}

} // namespace Corvane::JuceCorvaneLib
