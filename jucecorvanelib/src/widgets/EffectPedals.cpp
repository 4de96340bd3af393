// The pedalboard: its creation, the cable pictures placed once the views exist, and the display
// of the chosen pedal, effects and the cables of the active chain.
#include "jucecorvanelib/src/widgets/EffectPedals.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using Node = rapidxml::xml_node<char>;
constexpr const char* kEffectPedalsSource = "jucecorvanelib/src/widgets/EffectPedals";

// Called after Place has returned null. The image name may be empty, which means that the
// attribute was absent or its list was too short for this position.
void LogMissing(const char* inKind, const std::string& inImage)
{
    CLOG("init", 4, "There is no background image for the ", inKind, " cable ", inImage);
}
} // namespace

// Reads the element into a new pedalboard that holds picture names and a slot width in pixels but
// no cables yet; UpdateAfterChildrenLoading makes those, because it needs the bounds of the pedal
// views.
EffectPedals* EffectPedals::Create(const Node* inNode, const std::string& inName, SShared& ioShared)
{
    const Node* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // The constructor takes the first two ids as output and pedal, so fewer cannot be accepted.
    // Exactly two are valid and give a board without effect slots.
    if (params.mParamIds.size() < 2)
        throw CException(inName + ": an output and a pedal parameter are needed", kEffectPedalsSource, __LINE__);
    // A missing attribute reads as an empty string. The value is copied by its size because
    // rapidxml does not guarantee a terminating zero in every parse mode.
    const auto text = [&](const char* inAttribute) {
        const auto* attribute = XMLUtils::FindAttribute(inAttribute, inNode, style);
        return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
    };
    for (const char* name : {"nb-slots", "slot-width"})
        XMLUtils::CheckRequiredAttribute(XMLUtils::FindAttribute(name, inNode, style), kEffectPedalsSource, __LINE__, name, inName);
    // Sets how many numbered picture names are listed, while the number of positions comes from
    // the parameter ids. For each position to have an out picture it must be at least the number
    // of slots plus one for the pedal. Text that is not a number gives 0 and so empty lists.
    const int slots = std::atoi(text("nb-slots").c_str());

    auto pedals = std::make_unique<EffectPedals>(inName, ioShared.mParamControllerGenerator, params.mParamIds);
    // Truncated to whole pixels here; UpdateAfterChildrenLoading turns it into a fraction of the
    // width.
    pedals->mSlotWidth =
        float(int(VodizivUdo::ArithmeticExpression::Evaluate(text("slot-width"), ioShared.mDoubleConstants)));
    const auto stem = [&](const char* inAttribute) { return ioShared.ResolveText(text(inAttribute)); };
    // File names count from 1 but the list from 0: index 2 holds the stem followed by "3.png". An
    // absent attribute, or a count below 1, gives an empty list.
    const auto numbered = [&](const char* inAttribute, int inCount) {
        std::vector<std::string> names;
        if (XMLUtils::FindAttribute(inAttribute, inNode, style) == nullptr)
            return names;
        for (int i = 1; i <= inCount; ++i)
            names.push_back(stem(inAttribute) + std::to_string(i) + ".png");
        return names;
    };
    // One picture serves the in cable of each position, hence the fixed "1.png".
    if (XMLUtils::FindAttribute("cable-in-img-path", inNode, style) != nullptr)
        pedals->mCableInImage = stem("cable-in-img-path") + "1.png";
    pedals->mCableOutImages = numbered("cable-out-img-path", slots);
    pedals->mCableDirectOutImages = numbered("cable-direct-out-img-path", slots);
    // Links are chosen by the distance between two positions, and the greatest distance on a board
    // of 5 positions is 4, so one name fewer is needed than for the out cables.
    pedals->mCableLinkImages = numbered("cable-link-img-path", slots - 1);
    if (XMLUtils::FindAttribute("cable-nostomp-img-path", inNode, style) != nullptr)
        pedals->mNoStompImage = stem("cable-nostomp-img-path") + ".png";
    if (XMLUtils::FindAttribute("cable-nostomp-direct-img-path", inNode, style) != nullptr)
        pedals->mNoStompDirectImage = stem("cable-nostomp-direct-img-path") + ".png";
    // Until this point the unique_ptr frees the pedalboard if something throws; from here the
    // caller owns it.
    return pedals.release();
}

// Ids {10, 11, 12, 13} give output 10, pedal 11, slots 12 and 13, and 3 positions. With fewer than
// two ids, at() throws before the slot range is formed.
EffectPedals::EffectPedals(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<uint32_t>& inParamIds)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mPositionCount(int32_t(inParamIds.size()) - 1),
      mOutputParamId(inParamIds.at(0)),
      mPedalParamId(inParamIds.at(1)),
      mSlotParamIds(inParamIds.begin() + 2, inParamIds.end())
{
}

EffectPedals::~EffectPedals() = default;

// Row inFrom starts with the cable to the next position, so the link from 1 to 3 is at index 1 of
// row 1. A target that is not to the right is refused first, as the unsigned subtraction would
// wrap round.
SmartComponent* EffectPedals::GetLinkCable(size_t inFrom, size_t inTo) const
{
    if (inFrom >= mLinkCables.size() || inTo <= inFrom)
        return nullptr;
    return At(mLinkCables[inFrom], inTo - inFrom - 1);
}

// Cuts the value range 0 to 1 into n equal steps: with n = 4, a value of 0.5 is step 2. The value
// 1.0 would give 4 and is clamped to the last step, 3. A missing controller or an empty range
// counts as step 0.
int32_t EffectPedals::StepOf(uint32_t inParamId) const
{
    const auto* controller = GetParameterController(int32_t(inParamId));
    const int32_t n = controller != nullptr ? controller->GetDiscreteValueCount() : 0;
    if (n < 1)
        return 0;
    return std::clamp(int32_t(controller->GetValue() * float(n)), 0, n - 1);
}

// The component is made first, since its picture gives the size. On failure it is destroyed before
// it becomes a child, so the caller gets null and the view is unchanged.
SmartComponent* EffectPedals::Place(const std::string& inName, const std::string& inImage, juce::Point<int> inAt,
                                    juce::Point<int> inExtra, bool inAtBack, bool inFromBottom)
{
    auto cable = std::make_unique<SmartComponent>(inName);
    cable->SetImageAttribute("bg-image", inImage, false);
    const juce::Image image = cable->GetImageAttribute("bg-image");
    if (!image.isValid())
        return nullptr;
    SmartComponent* raw = cable.get();
    // The cables keep the places of the geometry they were made with.
    raw->SetResizeMode(SmartComponent::None);
    // With inFromBottom the given y is the lower edge: y 100 and a picture 40 high put the top at
    // 60.
    const int y = inFromBottom ? inAt.y - image.getHeight() : inAt.y;
    raw->setBounds(inAt.x, y, image.getWidth() + inExtra.x, image.getHeight() + inExtra.y);
    // Ownership passes to the named children; raw stays valid for the calls below and for the
    // cable lists, which do not own their entries.
    AddNamedChild(cable.release());
    if (inAtBack)
    {
        // addChildComponent does not show a component, so it is made visible here. Index 0 is the
        // rearmost place among the siblings in JUCE.
        raw->setVisible(true);
        addChildComponent(raw, 0);
        raw->toBack();
    }
    else
        addAndMakeVisible(raw);
    return raw;
}

// Must run once, when the children are loaded and the width is set: the lists are appended to and
// the slot width is converted in place, so a second run would double the views and divide the
// width again.
void EffectPedals::UpdateAfterChildrenLoading()
{
    // Runs before the cables are placed, so they are neither sorted into the view lists nor raised
    // above the other children. The order of the children matters: a parameter's step is the index
    // into mPedals or mEffects.
    for (const NamedChild& child : GetNamedChildren())
    {
        const std::string name = child.child->GetTitle();
        if (name.find("Pedal") != std::string::npos)
            mPedals.push_back(child.child.get());
        else if (name.find("Effect") != std::string::npos)
            mEffects.push_back(child.child.get());
        child.child->setVisible(false);
        // Keeps the pedal and effect views in front of the cables, although the cables are added
        // later.
        child.child->setAlwaysOnTop(true);
    }
    const float width = float(getWidth());
    // From pixels to a fraction of the width, so that Refresh can place the effects at another
    // size: 120 of 960 becomes 0.125. A view without width gets 0 instead of a division by zero.
    mSlotWidth = width > 0.0f ? mSlotWidth / width : 0.0f;
    mLinkCables.resize(size_t(std::max(mPositionCount - 1, 0)));
    // The cable geometry is measured from the first pedal view. Without one no cable is made, and
    // the getters return null.
    if (mPedals.empty())
    {
        CLOG("init", 4, "The list of pedals is empty ");
        return;
    }
    const float f = mSlotWidth;
    // The slot width in pixels again, from which the offsets below derive. With h = 120 and a
    // first pedal whose top is 200 and right edge 150: a = 220, b and c = 90, d = 148, e = 170.
    const int h = int(width * f);
    const juce::Rectangle<int> pedal = mPedals.front()->getBounds();
    const int a = pedal.getY() + h / 6;
    const float b = float(pedal.getRight()) - float(h / 2);
    const int c = pedal.getRight() - h / 2, d = pedal.getY() - h / 3 - 12, e = pedal.getY() - h / 4;
    const auto image = [](const std::vector<std::string>& inList, size_t inIndex) {
        return inIndex < inList.size() ? inList[inIndex] : std::string();
    };
    for (int32_t i = 0; i < mPositionCount; ++i)
    {
        const std::string n = std::to_string(i);
        SmartComponent* in = Place("In Cable " + n, mCableInImage, {int(f * float(i) * width), a}, {0, 0}, false, true);
        // A null is stored too, so that the index remains the position.
        mInCables.push_back(in);
        if (in == nullptr)
        {
            LogMissing("IN", mCableInImage);
            continue;
        }
        for (int32_t j = i + 1; j < mPositionCount; ++j)
        {
            // The picture depends on the distance alone: from 1 to 3 uses index 1, the name ending
            // in "2.png". The row is filled in the order that GetLinkCable expects.
            const std::string link = image(mCableLinkImages, size_t(j - i - 1));
            SmartComponent* cable = Place("Link Cable " + n + " to " + std::to_string(j), link,
                                          {int(f * float(i) * width + b), e}, {0, 0}, false, false);
            mLinkCables[size_t(i)].push_back(cable);
            if (cable == nullptr)
                LogMissing("link", link);
        }
        const std::string out = image(mCableOutImages, size_t(i));
        // Out cables start from the same point whatever their position; the picture chosen by
        // position makes the difference. The bounds are 20 wider and 10 higher than the picture.
        SmartComponent* outCable = Place("Out Cable " + n, out, {c, d}, {20, 10}, false, false);
        mOutCables.push_back(outCable);
        if (outCable == nullptr)
        {
            LogMissing("out", out);
            continue;
        }
        const std::string direct = image(mCableDirectOutImages, size_t(i));
        SmartComponent* directCable = Place("Out Cable " + n, direct, {c, d}, {20, 10}, true, false);
        mDirectOutCables.push_back(directCable);
        if (directCable == nullptr)
            LogMissing("direct out", direct);
    }
    // For a width of 960 and a slot fraction of 0.125 (h = 120), x is 40 + 240 + 128 = 408 and y
    // is 48 + 8 = 56.
    mNoStompCable = Place("No Stomp Cable", mNoStompImage,
                          {int(float(h / 3) + 2.0f * width * f) + 128, 2 * h / 5 + 8}, {20, 10}, true, false);
    if (mNoStompCable == nullptr)
    {
        LogMissing("no stomp", mNoStompImage);
        return;
    }
    mNoStompDirectCable = Place("No Stomp Direct Cable", mNoStompDirectImage,
                                {int(2.0f * width * f + 30.0f) + 128, 2 * h / 5 + 8}, {20, 10}, true, false);
    if (mNoStompDirectCable == nullptr)
        LogMissing("no stomp direct", mNoStompDirectImage);
}

void EffectPedals::UpdateLayout()
{
    SmartComponent::UpdateLayout();
    // The id -1 matches no slot, so this only redraws and clears no slot. It is needed after a
    // layout because the effect positions depend on the current width.
    if (!mEffects.empty() && !mPedals.empty())
        Refresh(-1);
}

void EffectPedals::ParameterValueChanged(int32_t inParamId)
{
    Refresh(inParamId);
}

// Rebuilds the display from the current parameter steps. First it settles duplicate effects, then
// it hides the views and cables and shows those that apply, so nothing from the former state has
// to be tracked.
void EffectPedals::Refresh(int32_t inChangedId)
{
    const auto changed = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), uint32_t(inChangedId));
    if (changed != mSlotParamIds.end())
    {
        // The slot that changed keeps its effect and the others give it up: with steps {2, 0, 3},
        // setting the third slot to 2 writes 0 to the first. This comes before the chain is built,
        // which reads the steps again.
        const int32_t chosen = StepOf(*changed);
        for (const uint32_t id : mSlotParamIds)
            if (id != *changed && StepOf(id) == chosen)
                SetParamValue(int32_t(id), false, 0.0f);
    }
    const auto show = [](SmartComponent* inComponent, bool inShow) {
        if (inComponent != nullptr)
            inComponent->setVisible(inShow);
    };
    for (SmartComponent* view : mPedals)
        show(view, false);
    const int32_t pedal = StepOf(mPedalParamId);
    if (!mPedals.empty())
        show(At(mPedals, size_t(pedal)), true);
    for (SmartComponent* view : mEffects)
        show(view, false);
    const float width = float(getWidth());
    // Position 0 belongs to the pedal, so slot k stands at position k + 1: with slots 120 wide, k
    // = 1 gives x = 250. Slots with the same step would move the same view, and the last would
    // win.
    for (size_t k = 0; k < mSlotParamIds.size(); ++k)
        if (SmartComponent* effect = At(mEffects, size_t(StepOf(mSlotParamIds[k]))))
        {
            effect->setTopLeftPosition(int(float(k + 1) * mSlotWidth * width) + 10, effect->getY());
            effect->setVisible(true);
        }
    // The chain lists active positions from left to right, as GetLinkCable needs. An active pedal
    // and slot steps {0, 2, 1} give {0, 2, 3}: in cable 0, links 0 to 2 and 2 to 3, and the out
    // cable of 3.
    mChain.clear();
    if (pedal != 0)
        mChain.push_back(0);
    for (size_t k = 0; k < mSlotParamIds.size(); ++k)
        if (StepOf(mSlotParamIds[k]) != 0)
            mChain.push_back(int32_t(k + 1));

    for (auto* list : {&mInCables, &mOutCables, &mDirectOutCables})
        for (SmartComponent* cable : *list)
            show(cable, false);
    for (auto& links : mLinkCables)
        for (SmartComponent* cable : links)
            show(cable, false);
    show(mNoStompCable, false);
    show(mNoStompDirectCable, false);
    const bool normal = StepOf(mOutputParamId) != 0;
    // Kept apart because front() and back() below must not be called on an empty chain.
    if (mChain.empty())
    {
        SmartComponent* cable = normal ? mNoStompCable : mNoStompDirectCable;
        show(cable, true);
        if (cable != nullptr)
            cable->toBack();
    }
    else
    {
        show(GetInCable(size_t(mChain.front())), true);
        // Written as i + 1 < size so that a chain of one position shows no link.
        for (size_t i = 0; i + 1 < mChain.size(); ++i)
            show(GetLinkCable(size_t(mChain[i]), size_t(mChain[i + 1])), true);
        const size_t last = size_t(mChain.back());
        show(normal ? GetOutCable(last) : GetDirectOutCable(last), true);
    }
    repaint();
}

} // namespace Corvane::JuceCorvaneLib
