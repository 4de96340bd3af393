#pragma once
// Component animator ("component-animator"): moves the components of a layout's list on request
// (slot "animate") with the animated layout's timed glide, and arranges nothing by itself. A
// component with a position pair ("initial-pos-x/y", "final-pos-x/y": fractions of the
// container's size) goes from its initial to its final position when it stands within 10 pixels
// of the initial one, and back otherwise; any other component glides to its place in the row or
// column. A request while components move sends them back the way they came.
// Threads: the message thread.

#include "jucecorvanelib/src/actions/AnimatedLayout.h"

#include <map>

namespace Corvane::JuceCorvaneLib
{

class ComponentAnimator : public AnimatedLayout
{
public:
    struct ComponentPositions
    {
        float mInitialX = 0.0f;
        float mInitialY = 0.0f;
        float mFinalX = 0.0f;
        float mFinalY = 0.0f;
    };

    // CException "[ComponentAnimator] Unknown node <name>" for a child other than "smartcomponent".
    static ComponentAnimator* Create(const rapidxml::xml_node<char>& inNode, const std::string& inName,
                                     SShared& ioShared, DeclarativeUI::SmartComponent* inRoot);
    ComponentAnimator(const std::string& inName, const LayoutAttribute& inAttribute);

    void UpdateLayout(bool) override {}
    void ResizeLayout(DeclarativeUI::SmartComponent*) override {}
    void SetComponentBounds(DeclarativeUI::SmartComponent* inComponent, int inX, int inY, int inWidth,
                            int inHeight) override;
    int GetLayoutHeight() const override;
    int GetLayoutWidth() const override;

    // Starts (or reverses) the moves of every component.
    void AnimateLayout();
    void AnimateComponent(DeclarativeUI::SmartComponent& ioComponent, int inX, int inY, int inWidth, int inHeight);
    const std::map<std::string, ComponentPositions>& GetPositions() const { return mPositions; }

private:
    void ReadPositions(const rapidxml::xml_node<char>& inNode, const SShared& inShared);

    std::map<std::string, ComponentPositions> mPositions;
};

} // namespace Corvane::JuceCorvaneLib
