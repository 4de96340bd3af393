#pragma once
// The window resizer buttons: toggled on they enlarge the view (the top view of the editor) by
// "width-resize" and "height-resize" (unscaled pixels, floored after scaling; negative amounts
// shrink), toggled off they take the same amounts away again. The height goes from the height
// last asked of the view, so on then off gives the same size back even when the screen limited
// the enlarged one.
//   WindowResizerButton ("windowresizerbutton"): a plain button toggled by the user.
//   WindowResizerButtonControlled ("windowresizerbuttoncontrolled"): its state follows a bound
//   parameter, so a click, a preset or the host resizes the view.
// A button that starts on enlarges the view once the whole view is built, and again after every
// resolution change. A resize asked before the view has its top component waits and is tried
// again every 50 ms.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/IWindowResizer.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

struct ResizerAttributes
{
    int32_t mWidthResize = 0;
    int32_t mHeightResize = 0;
};

// The resizing both buttons share, over the button they belong to.
class WindowResizer : public ResizerAttributes, public juce::Timer, public IWindowResizer
{
public:
    WindowResizer(Button& inButton, ResizerAttributes inAttributes);
    ~WindowResizer() override { stopTimer(); }

    float GetAddedWidth() const override { return float(mWidthResize); }
    void ApplyResize() override;
    void timerCallback() override;
    // Adds (+1) or takes away (-1) the amounts.
    void Resize(int inSign);
    bool IsPending() const { return mPending; }
    // The attributes "width-resize" and "height-resize" of the element or its style.
    static ResizerAttributes Read(const rapidxml::xml_node<char>* inNode, SShared& ioShared);

private:
    Button& mButton;
    bool mPending = false;
};

// A button of the base class that resizes: it listens to its own toggle changes once the whole
// view is built, and then enlarges the view when it starts on.
template <class ButtonT>
class ResizingButton : public ButtonT, public DeclarativeUI::ISmartComponentListener, public WindowResizer
{
public:
    template <class... Args>
    ResizingButton(const std::string& inName, ResizerAttributes inAttributes, Args&&... inButtonArgs)
        : ButtonT(inName, std::forward<Args>(inButtonArgs)...), ISmartComponentListener(inName),
          WindowResizer(*this, inAttributes)
    {
    }

    void InitAfterAllGUILoaded(SShared& ioShared) override
    {
        ButtonT::InitAfterAllGUILoaded(ioShared);
        ButtonT::AddListener(this);
        ApplyResize();
    }
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* inComponent) override
    {
        if (inComponent == this)
            Resize(ButtonT::GetToggleState() ? +1 : -1);
    }
};

class WindowResizerButton : public ResizingButton<Button>
{
public:
    static WindowResizerButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       SShared& ioShared);
    WindowResizerButton(const std::string& inName, bool inIsToggle, ResizerAttributes inAttributes)
        : ResizingButton<Button>(inName, inAttributes, inIsToggle)
    {
    }
};

class WindowResizerButtonControlled : public ResizingButton<ButtonControlled>
{
public:
    static WindowResizerButtonControlled* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                 SShared& ioShared);
    WindowResizerButtonControlled(const std::string& inName, bool inIsToggle,
                                  DeclarativeUI::IParameterControllerGenerator* inGenerator, uint32_t inParamId,
                                  ResizerAttributes inAttributes)
        : ResizingButton<ButtonControlled>(inName, inAttributes, inIsToggle, inGenerator, inParamId)
    {
    }
};

} // namespace Corvane::JuceCorvaneLib
