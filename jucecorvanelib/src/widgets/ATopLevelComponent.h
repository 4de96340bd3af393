#pragma once
// ATopLevelComponent: the popup layer of the declarative interface (element "toplevel") and the
// base of the window element. It stays a child of the smart component it is declared in. Opening
// stretches a transparent panel (a sibling it makes) over the whole parent, shows the popup above
// it, places it (next to a reference component of "rf-container-ref", or centred) and gives it
// the keyboard focus, remembering who had it; closing hides both and gives the focus back.
//
// Options (one bit each, set or cleared by the attribute of the same name): "close-on-click" (a
// press on the panel closes), "close-on-escape" (Escape without modifiers closes),
// "darkening-parent" (the panel tints the parent with "darkening-color"), "center-on-opening",
// "capture-all-keys" (no key press reaches what lies behind). "disable-transparent-overlay" keeps
// the panel out of the parent: nothing blocks the clicks behind the popup.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/ReferencePosition.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class ATopLevelComponent : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::ReferencePositionHandler
{
public:
    static constexpr uint8_t kCloseOnClick = 0x01;
    static constexpr uint8_t kCloseOnEscape = 0x02;
    static constexpr uint8_t kDarkeningParent = 0x08;
    static constexpr uint8_t kCenterOnOpening = 0x10;
    static constexpr uint8_t kCaptureAllKeys = 0x20;

    // The panel behind the popup; its tint is drawn over the parent while the popup is open.
    class TransparentPanel : public DeclarativeUI::SmartComponent
    {
    public:
        using SmartComponent::SmartComponent;
        void SetTint(juce::Colour inColour);
        juce::Colour GetTint() const { return mOpenGLOverlayColour; }
        void PaintContent(juce::Graphics& g) override;
    };

    // The element "toplevel": options kCenterOnOpening, then the element's attributes.
    static ATopLevelComponent* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                      SShared& ioShared);
    ATopLevelComponent(const std::string& inName, uint8_t inOptions);
    ~ATopLevelComponent() override;

    // Reads the option attributes, the darkening colour, the references and the overlay switch
    // (each from the element, else from its predefined style).
    using SmartComponent::InitFromXML;
    virtual void InitFromXML(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    bool keyPressed(const juce::KeyPress& inKey) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    // CException when the parent is not a smart component.
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void UpdateLayout() override;
    void Open() override;
    void Close() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;

    // Next to the reference, or centred with the panel over the parent; else nothing moves.
    void UpdatePosition();
    // Places the popup next to one of its container references (the slot "SetReferencePosition");
    // a refused place is logged.
    void SetReferencePosition(const std::string& inName);

    // The popup layer of the view this one's view is built into (a part's GUI inside the editor):
    // the layer that this one's popups and tooltips defer to. Null when none, or once it is gone.
    void SetOuterLayer(ATopLevelComponent* inLayer) { mOuterLayer = inLayer; }
    ATopLevelComponent* GetOuterLayer() const { return mOuterLayer.getComponent(); }

    uint8_t GetOptions() const { return mOptions; }
    TransparentPanel& GetPanel() { return mPanel; }
    juce::Colour GetDarkeningColour() const { return mDarkeningColour; }
    bool IsOverlayDisabled() const { return mOverlayDisabled; }

protected:
    std::unique_ptr<DeclarativeUI::Signal<void()>> mOpenFinished;
    TransparentPanel mPanel;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    DeclarativeUI::SmartComponent* mPreviousFocus = nullptr;
    uint8_t mOptions;
    juce::Colour mDarkeningColour{0x80000000u};
    bool mOverlayDisabled = false;
    DeclarativeUI::ReferencePosition mSavedReferencePosition;
    juce::Component::SafePointer<ATopLevelComponent> mOuterLayer;
};

} // namespace Corvane::JuceCorvaneLib
