// The element factory's rows of the text controls, comboboxes, parameter texts, scrolling labels,
// status bars, the resize corners, the log view, the keyboard-navigable and dynamic lists (and the
// partial selector on the first), the file
// navigator, the web view, and the top-level popups and windows.
#include "jucecorvanelib/src/UIBuilder/ElementFactory.h"

#include "jucecorvanelib/src/actions/ComponentFlasher.h"

#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/AWindow.h"
#include "jucecorvanelib/src/widgets/AutoScrollLabel.h"
#include "jucecorvanelib/src/widgets/CodeBox.h"
#include "jucecorvanelib/src/widgets/ComboboxCustom.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/FileNavigator.h"
#include "jucecorvanelib/src/widgets/LoggerOutputView.h"
#include "jucecorvanelib/src/widgets/ParamTextDisplay.h"
#include "jucecorvanelib/src/widgets/PartialSelector.h"
#include "jucecorvanelib/src/widgets/ResizeCorners.h"
#include "jucecorvanelib/src/widgets/SCList.h"
#include "jucecorvanelib/src/widgets/StatusBar.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "jucecorvanelib/src/widgets/WebBrowser.h"
#include "jucecorvanelib/src/widgets/ZoomableComponent.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
// The partial selector's items flash white, in and out over 2 and 4 of 20 ticks a second.
class PartialFlasher : public PartialSelector::IItemFlasher
{
public:
    // One flash lasts 2 + 0 + 4 = 6 ticks, which at 20 ticks a second is 0.3 seconds. The settings
    // are complete before the ComponentFlasher is built from them.
    PartialFlasher(const std::string& inName, const std::vector<DeclarativeUI::SmartComponent*>& inItems)
    {
        ComponentFlasherAttributes settings;
        settings.mFlashColour = juce::Colour(0xffffffffu);
        settings.mFlashAlpha = 1.0f;
        settings.mFadeInSteps = 2;
        settings.mHoldSteps = 0;
        settings.mFadeOutSteps = 4;
        settings.mRefreshRate = 20;
        settings.mRefreshCompColourOnFlash = true;
        mFlasher = std::make_unique<ComponentFlasher>(inName, settings);
        // Items are registered once, here, so the list given must already hold each item that
        // Flash will be called with. The colour passed for "bg-color" has the RGB of the flash
        // colour with alpha 0, so the two differ only in opacity.
        for (DeclarativeUI::SmartComponent* item : inItems)
            mFlasher->AddComponent(item, "bg-color", juce::Colour(0x00ffffffu));
    }
    void Flash(DeclarativeUI::SmartComponent* inItem) override { mFlasher->FlashComponent(inItem); }

private:
    // Owned by this object and released with it. The items themselves are held as plain pointers
    // and are not owned here.
    std::unique_ptr<ComponentFlasher> mFlasher;
};

// The selector is handed a function that makes its flasher, not the flasher itself, because the
// name and the items are known only once the selector has read its element. It sees the result
// through the IItemFlasher interface.
DeclarativeUI::SmartComponent* CreatePartialSelector(const ElementContext& inContext)
{
    return PartialSelector::Create(&inContext.mNode, inContext.mTitle, inContext.mShared,
                                   [](const std::string& inName, const std::vector<DeclarativeUI::SmartComponent*>& inItems) {
                                       return std::make_unique<PartialFlasher>(inName, inItems);
                                   });
}

// The scale corner chooses among the builder's resolutions.
DeclarativeUI::SmartComponent* CreateScaleCorner(const ElementContext& inContext)
{
    // The lambdas below capture the builder's address and not inContext, which is a reference that
    // may be gone when they run. The builder must therefore outlive the corner.
    UIBuilder* builder = &inContext.mBuilder;
    ScaleCornerComponent::Resolutions resolutions;
    // The list is read from the builder at each call, so it follows later changes. Its order is
    // that of GetResolutions, which is what lets an index into the widths serve as the index given
    // to mSelect.
    resolutions.mWidths = [builder] {
        std::vector<int> widths;
        for (const UIBuilder::Resolution& resolution : builder->GetResolutions())
            widths.push_back(int(resolution.mWidth));
        return widths;
    };
    // The index is checked against the list as it stands now, since that may have shrunk after the
    // widths were read. An index past the end is ignored: with 3 resolutions, 2 selects the last
    // and 3 does nothing.
    resolutions.mSelect = [builder](size_t inIndex) {
        if (inIndex < builder->GetResolutions().size())
            builder->SetResolution(builder->GetResolutions()[inIndex].mName);
    };
    return ScaleCornerComponent::Create(&inContext.mNode, inContext.mTitle, inContext.mShared, std::move(resolutions));
}

// The first popup layer of a view is the builder's.
DeclarativeUI::SmartComponent* CreateTopLevel(const ElementContext& inContext)
{
    // The layer is created in each case and returned to the caller like other elements;
    // registering it with the builder is an extra step.
    ATopLevelComponent* layer = ATopLevelComponent::Create(&inContext.mNode, inContext.mTitle, inContext.mShared);
    // With two "toplevel" elements the first built is registered and the second leaves it in
    // place, so the order of building decides which one the builder uses for its popups.
    if (inContext.mBuilder.GetTopLevelPopupLayer() == nullptr)
        inContext.mBuilder.SetTopLevelPopupLayer(layer);
    return layer;
}
} // namespace

// "textbox" and "data_message_textbox" make the same widget. The three status bars need lambdas
// because StatusBars makes them through three differently named functions, which CreateFromXml
// could not tell apart by type alone.
std::vector<ElementRow> TextControlElementRows()
{
    return {
        {"textbox", &CreateFromXml<TextBox>},
        {"data_message_textbox", &CreateFromXml<TextBox>},
        {"combobox", &CreateFromXml<Combobox>},
        {"combobox-custom", &CreateFromXml<ComboboxCustom>},
        {"codebox", &CreateFromXml<CodeBox>},
        {"paramtext", &CreateFromXml<ParamTextDisplay>},
        {"autoscroll-label", &CreateFromXml<AutoScrollLabel>},
        {"statusbar", [](const ElementContext& c) { return StatusBars::CreateStatusBar(&c.mNode, c.mTitle, c.mShared); }},
        {"progressbar", [](const ElementContext& c) { return StatusBars::CreateProgressBar(&c.mNode, c.mTitle, c.mShared); }},
        {"scalecornercomponent", &CreateScaleCorner},
        {"resizablecornercomponent", &CreateFromXml<ResizableCornerComponent>},
        {"logger_output", &CreateFromXml<LoggerOutputView>},
        {"sclist", &CreateFromXml<SCList>},
        {"partialselector", &CreatePartialSelector},
        {"dynalist", &CreateFromXml<DynaList>},
        {"toplevel", &CreateTopLevel},
        {"window", &CreateFromXml<AWindow>},
        {"zoomablecomponent", &CreateFromXml<ZoomableComponent>},
        {"zoomableheader", &CreateFromXml<ZoomableHeader>},
        {"file_navigator", &CreateFromXml<FileNavigator>},
        {"webbrowser", &CreateFromXml<WebBrowser>},
        {"circularstatusbar",
         [](const ElementContext& c) { return StatusBars::CreateCircularStatusBar(&c.mNode, c.mTitle, c.mShared); }},
    };
}

} // namespace Corvane::JuceCorvaneLib
