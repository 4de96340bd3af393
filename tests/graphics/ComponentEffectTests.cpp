// Component effects: the stack read from an element, the bounds and shapes the shadows take, the
// cached rendering, copying, and their picture.
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/graphics/ADrawable.h"
#include "jucecorvanelib/src/graphics/ShadowRasterisers.h"
#include "tests/common/LogCapture.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace {

// A component that paints a drawable with its effects, as a smart component does.
struct EffectComponent
{
    // The component's bounds are in its parent's coordinates, while the drawable gets the same
    // size with its origin at 0,0.
    explicit EffectComponent(juce::Rectangle<int> inBounds)
    {
        mComponent.setBounds(inBounds);
        mDrawable.SetBounds(mComponent.getLocalBounds().toFloat());
    }

    // Can be called again on the same object. The drawable is read before the stack, whose effects
    // are made for it. If the stack's reading throws, the assignment does not happen and the
    // earlier stack stays.
    void Read(const std::string& inXml)
    {
        mXml = std::make_unique<XmlText>(inXml);
        mDrawable.InitFromXML(mXml->Root(), nullptr, mShared, {}, false);
        mStack = ComponentFXStack::ReadFromXML(mComponent, mDrawable, mXml->Root(), nullptr, mShared);
    }

    // The component's painting area relative to its origin: its bounds and every effect's.
    juce::Rectangle<int> PaintingArea() const
    {
        // The union is formed in the parent's coordinates and moved to the component's origin
        // last. With a component at 20,30 of 60x40 and an effect covering 18,26 of 72x52, the
        // union is the effect's rectangle and the result is -2,-4 of 72x52. Without a stack it is
        // the component's own size at 0,0.
        auto area = mComponent.getBounds();
        if (mStack)
            for (const auto& effect : mStack->GetEffects())
                area = area.getUnion(effect->GetBounds());
        return area - mComponent.getPosition();
    }

    // In the parent's graphics: layer 0, the content, layer 1, (children), layer 2.
    void Paint(juce::Graphics& g)
    {
        // Restores the origin on leaving, so several components can be painted one after another
        // into the same graphics.
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(mComponent.getPosition());
        // Within one layer the effects render in the order of the stack; the layer alone decides
        // whether an effect lies under or over the content.
        const auto layer = [&](int inLayer) {
            if (mStack)
                for (const auto& effect : mStack->GetEffects())
                    if (effect->mLayer == inLayer)
                        effect->Render(g, PaintingArea());
        };
        layer(0);
        mDrawable.Draw(g);
        // No children are painted here, so layers 1 and 2 follow each other directly.
        layer(1);
        layer(2);
    }

    SShared mShared;
    juce::Component mComponent;
    ADrawable mDrawable;
    std::unique_ptr<XmlText> mXml;
    // Declared last so that it is destroyed first: the effects refer to the component they were
    // made for, which must still exist then.
    std::unique_ptr<ComponentFXStack> mStack;
};

// Gives the message without its ending: the text is cut at its last opening bracket, or kept whole
// if it has none. The fixed answer for a call that throws nothing cannot be mistaken for a real
// message.
std::string ErrorOf(const std::function<void()>& inCall)
{
    try
    {
        inCall();
    }
    catch (const Corvane::CException& e)
    {
        const std::string text = e.what();
        return text.substr(0, text.rfind('('));
    }
    return "(nothing thrown)";
}

class ComponentEffects : public UiTest
{
};

} // namespace

TEST_F(ComponentEffects, TheStackReadFromAnElement)
{
    EffectComponent c({10, 10, 60, 40});
    c.Read(R"(<c fx2="drop-shadow"/>)");
    EXPECT_EQ(c.mStack, nullptr);   // numbering starts at 1
    // Reading stops at the first missing number. With fx2 absent, fx3 is never reached and the
    // stack holds one effect.
    c.Read(R"(<c fx1="drop-shadow" fx3="inner-shadow"/>)");
    ASSERT_NE(c.mStack, nullptr);
    ASSERT_EQ(c.mStack->GetEffects().size(), 1u);
    const auto* drop = dynamic_cast<ComponentDropShadow*>(c.mStack->GetEffects()[0].get());
    ASSERT_NE(drop, nullptr);
    // These are the values of an effect for which the element names nothing but the type.
    EXPECT_TRUE(drop->mShadow.mEnabled);
    EXPECT_EQ(drop->mShadow.mColour, juce::Colours::black);
    EXPECT_EQ(drop->mLayer, 0);
    EXPECT_EQ(drop->GetBounds(), c.mComponent.getBounds());   // radius 0: the component's own

    // The values are chosen for their edge cases. The radius is a formula, 2*3 = 6. The offset
    // 1.9,-1.9 is cut towards zero to 1,-1, where rounding down would give -2. In "1,,2" the empty
    // piece is dropped, which leaves 1,2.
    c.Read(R"(<c fx1="inner-shadow" fx1-inner-shadow="0" fx1-inner-shadow-color="#80FF0000")"
           R"( fx1-inner-shadow-radius="2*3" fx1-inner-shadow-offset="1.9,-1.9" fx1-inner-shadow-over-children="1")"
           R"( fx1-inner-shadow-allow-approximation="0" fx1-use-cache="0" fx1-on="false")"
           R"( fx2="dual-inner-shadow" fx2-dual-inner-shadow-offset="1,,2" fx2-dual-inner-shadow-radius="4"/>)");
    ASSERT_EQ(c.mStack->GetEffects().size(), 2u);
    const auto* inner = dynamic_cast<ComponentInnerShadow*>(c.mStack->GetEffects()[0].get());
    ASSERT_NE(inner, nullptr);
    // The element says 0 for this shadow, yet naming the effect's type switches it on; fx1-on is
    // the separate switch that does take effect, as mOn shows.
    EXPECT_TRUE(inner->mShadow.mEnabled);   // forced on
    EXPECT_TRUE(inner->mShadow.mInner);
    EXPECT_EQ(inner->mShadow.mColour, juce::Colour(0x80ff0000));
    EXPECT_EQ(inner->mShadow.mRadius, 6.0f);
    EXPECT_EQ(inner->mShadow.mOffset, juce::Point<int>(1, -1));
    // Painting over the children moves an inner shadow to layer 2; the dual one below does not ask
    // for it and stays at layer 1.
    EXPECT_EQ(inner->mLayer, 2);
    EXPECT_FALSE(inner->mAllowApproximation);
    EXPECT_FALSE(inner->mUseCache);
    EXPECT_FALSE(inner->mOn);
    const auto* dual = dynamic_cast<ComponentDualInnerShadow*>(c.mStack->GetEffects()[1].get());
    ASSERT_NE(dual, nullptr);
    EXPECT_EQ(dual->mLayer, 1);
    // One group of attributes feeds both shadows of the dual effect, so offset and radius cannot
    // differ between them when read from XML.
    EXPECT_EQ(dual->mInnerShadow.mOffset, juce::Point<int>(1, 2));
    EXPECT_EQ(dual->mDropShadow.mOffset, juce::Point<int>(1, 2));
    EXPECT_EQ(dual->mDropShadow.mRadius, 4.0f);
    EXPECT_FALSE(dual->mDropShadow.mInner);

    // One unknown type fails the whole reading, even though the effect before it was valid.
    EXPECT_EQ(ErrorOf([&] { c.Read(R"(<c fx1="drop-shadow" fx2="glow"/>)"); }),
              "[ComponentFXStack] Unknown fx type : glow");
    // The offset needs exactly two numbers; one too few and one too many are refused with the same
    // message, which quotes the text.
    for (const char* offset : {"4", "1,2,3"})
        EXPECT_EQ(ErrorOf([&] { c.Read(std::string(R"(<c fx1="drop-shadow" fx1-drop-shadow-offset=")") + offset + "\"/>"); }),
                  std::string("[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"") + offset +
                      "\".");
}

TEST_F(ComponentEffects, BoundsAndShadowsFollowTheLookScale)
{
    EffectComponent c({20, 30, 60, 40});
    CorvaneContext context;
    context.mScale = 2.0f;
    c.mDrawable.SetContext(&context);
    c.Read(R"(<c fx1="drop-shadow" fx1-drop-shadow-radius="3" fx1-drop-shadow-offset="2,1"/>)");
    auto& drop = *c.mStack->GetEffects()[0];
    // Scale 2 turns radius 3 into 6 and offset 2,1 into 4,2. The area moves by the offset and
    // grows by the radius on each side: x = 18, y = 26, width 60 + 12 = 72, height 40 + 12 = 52.
    // The component's own bounds are not scaled.
    EXPECT_EQ(drop.GetBounds(), juce::Rectangle<int>(20 + 4 - 6, 30 + 2 - 6, 72, 52));

    // The rasteriser receives radius 6 and offset (4, 2): the same pixels as a direct call.
    drop.mUseCache = false;
    // The element names no colours, so the shadow is all the picture is expected to show.
    const auto viaEffect = RenderPainted(120, 110, [&](juce::Graphics& g) { c.Paint(g); });
    const auto direct = RenderPainted(120, 110, [&](juce::Graphics& g) {
        // No origin is set in this picture, so the rectangle is given in the parent's coordinates.
        DrawShadowForRectangle(juce::DropShadow(juce::Colours::black, 6, {4, 2}), g, {20.0f, 30.0f, 60.0f, 40.0f},
                               false);
    });
    EXPECT_TRUE(PicturesMatch(viaEffect, direct, "graphics", "effect-scale", {0, 0.0}));

    // Curved corners make a path: the blurred mask even with approximation allowed.
    c.mDrawable.SetRoundedCornersSize(5.0f);
    c.mDrawable.SetRoundedCorners(15);
    const auto rounded = RenderPainted(120, 110, [&](juce::Graphics& g) { c.Paint(g); });
    const auto path = RenderPainted(120, 110, [&](juce::Graphics& g) {
        // ComputeShape gives the path in the drawable's own coordinates, so the origin has to move
        // to the component's position first.
        g.setOrigin(20, 30);
        DrawShadowForPath(juce::DropShadow(juce::Colours::black, 6, {4, 2}), g,
                          c.mDrawable.ComputeShape(std::nullopt).path, false);
    });
    EXPECT_TRUE(PicturesMatch(rounded, path, "graphics", "effect-path", {0, 0.0}));
}

TEST_F(ComponentEffects, TheCacheIsRenderedOnceAndDroppedOnResize)
{
    EffectComponent c({10, 10, 50, 30});
    // The first effect keeps the default, which is to cache, and the second switches caching off,
    // so one painting shows both behaviours.
    c.Read(R"(<c fx1="inner-shadow" fx1-inner-shadow-radius="8" fx2="drop-shadow" fx2-use-cache="0")"
           R"( fx2-drop-shadow-radius="4"/>)");
    auto& inner = *c.mStack->GetEffects()[0];
    auto& drop = *c.mStack->GetEffects()[1];
    RenderPainted(80, 60, [&](juce::Graphics& g) { c.Paint(g); });
    EXPECT_TRUE(inner.HasCachedImage());
    EXPECT_FALSE(drop.HasCachedImage());
    // The image is dropped by the resize itself, before the next painting; an image of the old
    // size would not fit the new bounds.
    c.mComponent.setSize(60, 30);
    EXPECT_FALSE(inner.HasCachedImage());
    RenderPainted(80, 60, [&](juce::Graphics& g) { c.Paint(g); });
    EXPECT_TRUE(inner.HasCachedImage());
    inner.SetOn(false);
    inner.SetOn(true);   // switched on again: rendered anew
    EXPECT_FALSE(inner.HasCachedImage());
}

TEST_F(ComponentEffects, CopiesAndTheirMismatchesAreLogged)
{
    LogCapture log({"gui"}, "component_effects");
    EffectComponent source({0, 0, 40, 40});
    source.Read(R"(<c fx1="dual-inner-shadow" fx1-dual-inner-shadow-radius="5" fx1-on="0" fx2="drop-shadow")"
                R"( fx2-drop-shadow-color="#FF00FF00" fx2-use-cache="0"/>)");
    EffectComponent target({0, 0, 40, 40});
    std::unique_ptr<ComponentFXStack> targetStack;
    // The target stack starts as null and CopyTo creates it through the reference.
    source.mStack->CopyTo(target.mComponent, target.mDrawable, targetStack);
    ASSERT_NE(targetStack, nullptr);
    ASSERT_EQ(targetStack->GetEffects().size(), 2u);
    const auto& dual = dynamic_cast<const ComponentDualInnerShadow&>(*targetStack->GetEffects()[0]);
    // Settings travel with the copy, the switched-off state included, but the copy belongs to the
    // target's component and not to the source's.
    EXPECT_EQ(dual.mInnerShadow.mRadius, 5.0f);
    EXPECT_FALSE(dual.mOn);
    EXPECT_EQ(&dual.GetComponent(), &target.mComponent);
    const auto& drop = dynamic_cast<const ComponentDropShadow&>(*targetStack->GetEffects()[1]);
    EXPECT_EQ(drop.mShadow.mColour, juce::Colour(0xff00ff00));
    EXPECT_FALSE(drop.mUseCache);

    // A drop shadow is asked to copy itself into the dual inner shadow at index 0. The types
    // differ, so the answer is null and the reason goes to the log instead of an exception.
    EXPECT_EQ(source.mStack->GetEffects()[1]->CopyToImpl(*targetStack->GetEffects()[0]), nullptr);
    // The comparison includes the prefix in front of the message, so a change to that prefix has
    // to be followed here.
    EXPECT_TRUE(log.Contains("IComponentFX:143 [CopyToImpl] Trying to copy an ComponentDropShadow into a component "
                             "FX that is not a ComponentDropShadow."))
        << log.All();

    // An effect of a type the stack cannot make is skipped.
    struct Sparkle : ComponentDropShadow
    {
        using ComponentDropShadow::ComponentDropShadow;
        // Only the type name differs from a drop shadow. That is enough for CopyTo to skip it, so
        // an effect type must be known to CopyTo by name to be copied.
        std::string GetTypeName() const override { return "sparkle"; }
    };
    ComponentFXStack odd;
    odd.Append(std::make_unique<Sparkle>(source.mComponent, source.mDrawable));
    std::unique_ptr<ComponentFXStack> none;
    odd.CopyTo(target.mComponent, target.mDrawable, none);
    // A stack is still made when its only effect was skipped: the pointer is set and the list is
    // empty.
    EXPECT_TRUE(none->GetEffects().empty());
    EXPECT_TRUE(log.Contains("ComponentFXStack:77 [CopyTo] Trying to copy unknown FX type :sparkle. Maybe you forgot "
                             "to add it to the ComponentFXStack::CopyTo() method."))
        << log.All();
}

TEST_F(ComponentEffects, Picture)
{
    // The four components stand in a grid with room for their shadows. This one reaches furthest:
    // offset 3,5 and radius 10 spread it over x 13 to 113 and y 15 to 85, clear of the neighbours
    // at x 130 and y 95.
    EffectComponent plain({20, 20, 80, 50});
    plain.Read(R"(<c bg-color="#FF3A6EA5" fx1="drop-shadow" fx1-drop-shadow-radius="10" fx1-drop-shadow-offset="3,5")"
               R"( fx1-drop-shadow-color="#C0000000"/>)");
    // An outer and an inner shadow on one rounded shape show both sides of the same curved edge.
    EffectComponent rounded({130, 20, 80, 50});
    rounded.Read(R"(<c bg-color="#FF3A6EA5" rounded-corners-size="12" fx1="drop-shadow" fx1-drop-shadow-radius="10")"
                 R"( fx1-drop-shadow-color="#FF000000" fx2="inner-shadow" fx2-inner-shadow-radius="8")"
                 R"( fx2-inner-shadow-offset="0,3" fx2-inner-shadow-color="#FFFFFFFF"/>)");
    EffectComponent inner({20, 95, 80, 50});
    inner.Read(R"(<c bg-color="#FF8AC926" fx1="inner-shadow" fx1-inner-shadow-radius="12")"
               R"( fx1-inner-shadow-offset="2,4" fx1-inner-shadow-color="#E0000000"/>)");
    // The only one with a border, and with approximation switched off.
    EffectComponent groove({130, 95, 80, 50});
    groove.Read(R"(<c bg-color="#FF444450" border-thickness="6" border-color="#FF2A2A30" rounded-corners-size="10")"
                R"( fx1="dual-inner-shadow" fx1-dual-inner-shadow-radius="6" fx1-dual-inner-shadow-offset="0,2")"
                R"( fx1-dual-inner-shadow-allow-approximation="0"/>)");
    const auto picture = RenderPainted(230, 165, [&](juce::Graphics& g) {
        // The opaque mid grey lets dark and translucent shadows stand out, and gives the picture
        // defined pixels everywhere.
        g.fillAll(juce::Colour(0xff9a9aa2));
        for (EffectComponent* c : {&plain, &rounded, &inner, &groove})
            c->Paint(g);
    });
    EXPECT_TRUE(MatchesPicture(picture, "graphics", "component-effects"));
}
