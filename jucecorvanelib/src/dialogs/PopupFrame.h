#pragma once
// PopupFrame: the message-popup logic that every popup of a view shares, over a smart component
// drawn above the view. Its parts are named children found after the children are built:
// "<name> Title", "<name> Message" (both mandatory), "<name> Title Icon", "<name> Separator",
// "<name> Checkbox Container" with "<name> Checkbox" and "<name> Checkbox Text", and the buttons
// "<name> Buttons 1" to "<name> Buttons 3"; <name> must contain the popup's type name.
//
// A popup opens hidden-to-shown over its parent (centred on it), darkening it while open, and
// closes on a button whose action accepts, or on the escape key when it is asked to. Each button
// has an action (true: the popup may close) and a close flag; the tick box's action runs with the
// buttons listed for it while it is ticked.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"
#include "jucecorvanelib/src/dialogs/DarkeningOverlay.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PopupFrame : public OpenGLRenderedSmartComponent,
                   public IMessagePopup,
                   public DeclarativeUI::ISmartComponentListener
{
public:
    // The popup kinds of SetType.
    static constexpr int32_t kSave = 0, kDelete = 1, kError = 4, kWarning = 5, kInfo = 6;

    PopupFrame(const std::string& inName, std::string inTypeName);
    ~PopupFrame() override;

    // IMessagePopup.
    void SetType(int32_t inType) override;
    void SetTitle(const std::string& inTitle) override;
    std::string GetTitle() const override;
    void SetMessage(const std::string& inText) override;
    void FitToMessage(const std::string& inText) override;
    void SetButton(int32_t inIndex, const std::string& inLabel, std::function<bool()> inAction, bool inVisible,
                   bool inCloseOnClick) override;
    void Open() override;
    void Close() override;

    // The tick box's action, run with a click of one of the listed buttons while it is ticked.
    void SetCheckbox(const std::string& inText, std::function<bool()> inAction, std::vector<int32_t> inButtons);
    bool IsOpen() const { return mOpen; }
    void SetAutoResize(bool inOn) { mAutoResize = inOn; }
    void SetCloseOnEscape(bool inOn) { mCloseOnEscape = inOn; }
    DeclarativeUI::SmartComponent* GetButton(int32_t inIndex) const;
    DeclarativeUI::SmartComponent* GetMessageComponent() const { return mMessage; }
    DeclarativeUI::SmartComponent* GetTitleComponent() const { return mTitle; }
    const std::string& GetTypeName() const { return mTypeName; }

    // Finds the parts; throws CException for a name without the type name or a missing part.
    virtual void InitPopupComponents();
    void UpdateAfterChildrenLoading() override;
    void UpdateLayout() override;
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    bool keyPressed(const juce::KeyPress& inKey) override;

    // ISmartComponentListener: clicks of the buttons.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    bool onSmartComponentEscapeKey(DeclarativeUI::SmartComponent* inComponent) override;

    // Runs the clicked button's action (and the tick box's), closing the popup when it accepts.
    void OnButtonClicked(DeclarativeUI::SmartComponent* inComponent);

protected:
    struct ButtonRecord
    {
        DeclarativeUI::SmartComponent* mButton = nullptr;
        std::function<bool()> mAction;
        bool mCloseOnClick = true;
    };

    std::string mTypeName;
    DeclarativeUI::SmartComponent* mTitle = nullptr;
    DeclarativeUI::SmartComponent* mTitleIcon = nullptr;
    DeclarativeUI::SmartComponent* mMessage = nullptr;
    DeclarativeUI::SmartComponent* mSeparator = nullptr;
    std::array<ButtonRecord, 3> mButtons;
    DeclarativeUI::SmartComponent* mCheckboxContainer = nullptr;
    DeclarativeUI::SmartComponent* mCheckbox = nullptr;
    DeclarativeUI::SmartComponent* mCheckboxText = nullptr;
    bool mCheckboxActive = false;
    std::function<bool()> mCheckboxAction;
    std::vector<int32_t> mCheckboxButtons;
    bool mOpen = false;
    bool mFitting = false;
    int mExtraHeight = 0;
    bool mAutoResize = true;
    bool mCloseOnEscape = true;

private:
    DarkeningOverlay mOverlay;
};

} // namespace Corvane::JuceCorvaneLib
