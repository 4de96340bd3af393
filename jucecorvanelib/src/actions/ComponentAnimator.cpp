/*
 * Turns a request to animate into at most one move per component. Create builds the object, reads
 * the timing and then the optional position pairs; from then on the "animate" slot runs
 * AnimateLayout, which passes the places found by Fit to AnimateComponent. That either turns round
 * a move still listed in mMoves or hands a new one to StartMove. Names tie a component to its list
 * entry and to its position pair, so the three must agree.
 */
#include "jucecorvanelib/src/actions/ComponentAnimator.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "vodizivudo/src/Params/ArithmeticExpression.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
using Node = rapidxml::xml_node<char>;

namespace
{
constexpr int kNearInitial = 10;   // pixels, on each axis
}

ComponentAnimator* ComponentAnimator::Create(const Node& inNode, const std::string& inName, SShared& ioShared,
                                             SmartComponent* inRoot)
{
    // Held by a unique_ptr so that an exception from either read frees it; on success release()
    // passes ownership to the caller.
    auto animator = std::make_unique<ComponentAnimator>(inName, GetLayoutAttribute(inNode, inName, ioShared, inRoot));
    animator->ReadTiming(inNode, "[ComponentAnimator] Unknown node ");
    animator->ReadPositions(inNode, ioShared);
    return animator.release();
}

ComponentAnimator::ComponentAnimator(const std::string& inName, const LayoutAttribute& inAttribute)
    : AnimatedLayout(inName, inAttribute)
{
    // The container places them from their fractions whenever it is laid out.
    for (const LayoutItem& item : mItems)
        item.mComponent->SetResizeMode(SmartComponent::Resizing);
    RegisterSlot<void()>("animate", DeclarativeUI::e_void_void, [this] { AnimateLayout(); });
}

// Fills mPositions, keyed by title. Of "time-ms" and "nb-step" only the presence is checked here.
// A title outside the layout's list is skipped, and of two children with the same title the later
// one wins.
void ComponentAnimator::ReadPositions(const Node& inNode, const SShared& inShared)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        const auto* title = child->first_attribute("title");
        if (title == nullptr || child->first_attribute("time-ms") == nullptr ||
            child->first_attribute("nb-step") == nullptr)
            continue;
        const std::string name(XMLUtils::AttributeText(title));
        if (ItemIndexOf(juce::String(name)) < 0)
            continue;
        const auto fraction = [&](const char* inAttribute) {
            const auto* attribute = child->first_attribute(inAttribute);
            // A missing fraction counts as 0, the left or top edge of the container.
            return attribute == nullptr ? 0.0f
                                        : float(VodizivUdo::ArithmeticExpression::Evaluate(
                                              XMLUtils::AttributeText(attribute), inShared.mDoubleConstants));
        };
        mPositions[name] = {fraction("initial-pos-x"), fraction("initial-pos-y"), fraction("final-pos-x"),
                            fraction("final-pos-y")};
    }
}

int ComponentAnimator::GetLayoutHeight() const
{
    return mContainer != nullptr ? mContainer->getHeight() : 0;
}

int ComponentAnimator::GetLayoutWidth() const
{
    return mContainer != nullptr ? mContainer->getWidth() : 0;
}

void ComponentAnimator::SetComponentBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    // The qualified call runs Layout's own version directly, without virtual dispatch.
    Layout::SetComponentBounds(inComponent, inX, inY, inWidth, inHeight);
}

void ComponentAnimator::AnimateLayout()
{
    Fit([this](SmartComponent& ioComponent, int inX, int inY, int inWidth,
               int inHeight) { AnimateComponent(ioComponent, inX, inY, inWidth, inHeight); },
        "AnimateLayout", __FILE__);
}

void ComponentAnimator::AnimateComponent(SmartComponent& ioComponent, int inX, int inY, int inWidth, int inHeight)
{
    const int index = ItemIndexOf(ioComponent.getName());
    // The size changes at once; only the position is animated.
    ioComponent.setSize(inWidth, inHeight);
    const auto moving =
        std::find_if(mMoves.begin(), mMoves.end(), [index](const LayoutMove& inMove) { return inMove.mItemIndex == index; });
    if (moving != mMoves.end())
    {
        // Back along its path, in the time it has travelled.
        std::swap(moving->mStartX, moving->mTargetX);
        std::swap(moving->mStartY, moving->mTargetY);
        // What has been travelled becomes what is left: with a duration of 400 and 100 elapsed,
        // the elapsed time becomes 300, leaving 100 for the way back.
        moving->mElapsed = double(mDuration) - moving->mElapsed;
        stopTimer();
        startTimer(0);
        return;
    }
    LayoutMove move;
    move.mTickCount = 0;
    move.mItemIndex = index;
    move.mStartX = ioComponent.getX();
    move.mStartY = ioComponent.getY();
    move.mTargetX = inX;
    move.mTargetY = inY;
    if (const auto found = mPositions.find(ioComponent.getName().toStdString()); found != mPositions.end())
    {
        const float width = float(GetLayoutWidth());
        const float height = float(GetLayoutHeight());
        // Fractions become pixels at the container's present size: 0.25 and 0.5 in an 800 by 600
        // container give (200, 300). They are worked out again for each new move, so a resized
        // container is taken into account.
        const juce::Point<float> initial(found->second.mInitialX * width, found->second.mInitialY * height);
        const juce::Point<float> final(found->second.mFinalX * width, found->second.mFinalY * height);
        // Both axes must be within the limit, which is inclusive: with the initial position at
        // (200, 300), a component at (210, 295) is sent to the final one, and one at (211, 300) to
        // the initial one.
        const bool nearInitial = std::abs(float(ioComponent.getX()) - initial.x) <= float(kNearInitial) &&
                                 std::abs(float(ioComponent.getY()) - initial.y) <= float(kNearInitial);
        const juce::Point<float> from = nearInitial ? initial : final;
        const juce::Point<float> to = nearInitial ? final : initial;
        // The move starts from the chosen end of the pair, not from where the component stands;
        // the casts drop fractions of a pixel.
        move.mStartX = int32_t(from.x);
        move.mStartY = int32_t(from.y);
        move.mTargetX = int32_t(to.x);
        move.mTargetY = int32_t(to.y);
    }
    // A component already at its target needs no move.
    if (move.mTargetX == ioComponent.getX() && move.mTargetY == ioComponent.getY())
        return;
    StartMove(move);
}

} // namespace Corvane::JuceCorvaneLib
