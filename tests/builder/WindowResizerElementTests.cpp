// The window resizer buttons built into a root view by an editor: a button that starts on widens
// the view once the view is built and again after a resolution change, its parameter or a click
// switches it, and the amounts are floored after scaling so that on then off gives the size back.

#include "ViewTestSupport.h"

#include "jucecorvanelib/src/UIBuilder/WindowResizerButton.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;

namespace
{

class WindowResizerElements : public Corvane::Test::BuilderTest
{
protected:
    Corvane::Test::TestEditor& Open(float inWideValue)
    {
        Write("gui.xml", R"(<rootnode>
            <resolutions><resolution name="100%" w="400" h="300"/><resolution name="150%" w="600" h="450"/></resolutions>
            <components x="0" y="0" w="400" h="300">
              <windowresizerbuttoncontrolled title="Wide" x="10" y="10" w="60" h="20" param="Wide" width-resize="101" text="Wide"/>
              <windowresizerbutton title="Tall" x="80" y="10" w="60" h="20" height-resize="50" text="Tall"/>
            </components></rootnode>)");
        std::map<uint32_t, Corvane::Test::TestParam> params;
        params[0] = {"Wide", {"Off", "On"}, inWideValue > 0.5f ? 1 : 0};
        mEditor = std::make_unique<Corvane::Test::TestEditor>(mFolder + "/gui.xml", nullptr, params);
        return *mEditor;
    }
    ViewComp& View() { return *mEditor->mView; }
    template <class T>
    T& Button(const char* inName)
    {
        return dynamic_cast<T&>(*View().FindChild(inName, true));
    }
    std::unique_ptr<Corvane::Test::TestEditor> mEditor;
};

} // namespace

TEST_F(WindowResizerElements, AButtonThatStartsOnWidensTheBuiltViewAndItsSwitchesResize)
{
    Open(1.0f);
    ASSERT_TRUE(mEditor->mTestBuilder->GetLastError().empty()) << mEditor->mTestBuilder->GetLastError();
    auto& wide = Button<WindowResizerButtonControlled>("Wide");
    EXPECT_TRUE(wide.GetToggleState());
    EXPECT_EQ(View().getWidth(), 501);
    // The parameter switches it off and on again.
    wide.GetParameterControllerAtIndex(0)->SetValue(true, 0.0f);
    EXPECT_EQ(View().getWidth(), 400);
    wide.GetParameterControllerAtIndex(0)->SetValue(true, 1.0f);
    EXPECT_EQ(View().getWidth(), 501);
    // A resolution change gives the resolution's size, widened again.
    mEditor->mTestBuilder->SetResolution("100%");
    EXPECT_EQ(View().getWidth(), 501);

    // The plain button: switched on it heightens the view, switched off it takes that back (the
    // panel's History button is clicked with the X server's pointer in the product's tests).
    auto& tall = Button<WindowResizerButton>("Tall");
    const int height = View().getHeight();
    tall.SetToggleState(true);
    EXPECT_EQ(View().getHeight(), height + 50);
    tall.SetToggleState(false);
    EXPECT_EQ(View().getHeight(), height);
}

TEST_F(WindowResizerElements, ScaledAmountsAreFlooredBothWays)
{
    Open(0.0f);
    auto& wide = Button<WindowResizerButtonControlled>("Wide");
    EXPECT_FALSE(wide.GetToggleState());
    const int width = View().getWidth();
    EXPECT_EQ(width, 400);
    View().GetDrawingState().mScale = 1.5f;
    wide.Resize(+1);
    EXPECT_EQ(View().getWidth(), width + 151);
    wide.Resize(-1);
    EXPECT_EQ(View().getWidth(), width);
    EXPECT_FLOAT_EQ(wide.GetAddedWidth(), 101.0f);
}
