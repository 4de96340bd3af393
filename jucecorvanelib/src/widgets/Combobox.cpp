/*
 * Keeps a discrete parameter's value, its entry's place in the menu and the text on the closed
 * control in step. Two kinds of index are in use: a text index numbers the parameter's own texts,
 * while mDisplayValue is a position in mOrder, which may rearrange or hide them. Values come in
 * through UpdateViewFromModel, from value to text index to position, and choices go out through
 * ApplyDisplayValue by the reverse path. OpenDropDown numbers the menu entries and ApplyMenuResult
 * decodes the numbers after the menu closes, so these two must change together.
 */
#include "jucecorvanelib/src/widgets/Combobox.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;

namespace
{
// A menu entry drawn by an item component: the menu owns the entry, the entry its item.
class IconMenuEntry : public juce::PopupMenu::CustomComponent
{
public:
    IconMenuEntry(std::unique_ptr<ComboboxIconItem> inItem, int inWidth, int inHeight)
        : mItem(std::move(inItem)), mWidth(inWidth), mHeight(inHeight)
    {
        // The item only draws: with the mouse passed through, hover and clicks reach the entry
        // itself, so the menu can highlight and trigger it.
        mItem->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*mItem);
    }
    void getIdealSize(int& outWidth, int& outHeight) override
    {
        outWidth = mWidth;
        outHeight = mHeight;
    }
    void resized() override { mItem->setBounds(getLocalBounds()); }
    void paint(juce::Graphics&) override
    {
        // The menu's highlight is handed to the item while the entry paints. The comparison limits
        // the item's repaint to real changes; an unconditional repaint from inside paint would
        // keep requesting new frames.
        if (mItem->mHighlighted != isItemHighlighted())
        {
            mItem->mHighlighted = isItemHighlighted();
            mItem->repaint();
        }
    }

private:
    std::unique_ptr<ComboboxIconItem> mItem;
    int mWidth;
    int mHeight;
};

// Reads hexadecimal ARGB: "FF336699" is an opaque blue, while "336699" leaves the alpha byte at 0
// and gives a fully transparent colour. Text that cannot be read becomes transparent white, so a
// bad slot argument does not throw into the sender.
juce::Colour ColourFromSlotText(const std::string& inText)
{
    // std::stoul throws invalid_argument for text without a leading number and out_of_range for
    // one too large; both derive from std::logic_error, so one handler covers them.
    try
    {
        return juce::Colour(static_cast<juce::uint32>(std::stoul(inText, nullptr, 16)));
    }
    catch (const std::logic_error&)
    {
        return juce::Colour(0x00FFFFFFu);
    }
}

// Turns an accessibility press into opening the menu. It keeps a plain reference, so it must not
// outlive the combobox that creates it.
class ComboboxAH : public DeclarativeUI::SmartComponent::SmartComponentAH
{
public:
    explicit ComboboxAH(Combobox& inCombobox)
        : SmartComponentAH(inCombobox, juce::AccessibilityRole::comboBox), mCombobox(inCombobox)
    {
    }
    void Press() override { mCombobox.OpenDropDown(); }

private:
    Combobox& mCombobox;
};
} // namespace

// Virtual calls made here run Combobox's own versions even while a derived class is being built,
// because the derived part does not exist yet.
Combobox::Combobox(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<uint32_t>& inParamIds)
    : ComboboxView(inName), IViewControlled(inGenerator, inParamIds, this)
{
    CheckParamIsDiscrete(-1);
    SetClickOnMouseDown(true);
    // The order must match the number of texts before a value can be mapped to a position.
    mOrder.Reset(GetTextCount());
    mDisplayValue = 0;
    UpdateViewFromModel(-1);
    UpdateTextValue();
}

Combobox::~Combobox()
{
    // Slots reach into the members: no signal calls them once destruction began.
    DisconnectIncoming();
}

int32_t Combobox::GetTextCount() const
{
    return int32_t(GetParameterController(-1)->GetValueNames().size());
}

// The lookup is by text index, not menu position, so a replaced text stays with its entry when the
// order changes. An index outside the parameter's texts gives an empty string.
std::string Combobox::GetMenuText(int32_t inTextIndex) const
{
    if (const auto found = mItemTexts.find(inTextIndex); found != mItemTexts.end())
        return found->second;
    const auto& names = GetParameterController(-1)->GetValueNames();
    return inTextIndex >= 0 && size_t(inTextIndex) < names.size() ? names[size_t(inTextIndex)] : std::string();
}

void Combobox::SetDisplayOrder(const std::vector<int32_t>& inTextIndices)
{
    mOrder.SetDisplayOrder(inTextIndices, GetTitle());
    // The parameter has not changed, but its entry may now sit at another position, so
    // mDisplayValue has to be worked out again.
    UpdateViewFromModel(-1);
}

// Maps the parameter's value to a text index and then to a position. For example, with three texts
// a value of 0.5 is text index 1; if the order shows texts 2, 0, 1, the position becomes 2.
void Combobox::UpdateViewFromModel(int32_t /*inIndex*/)
{
    const int32_t count = GetTextCount();
    // A changed number of texts makes the old mapping meaningless, so the order is rebuilt before
    // anything is looked up in it.
    if (mOrder.GetCount() != count)
        mOrder.Reset(count);
    float value = GetParameterController(-1)->GetValue();
    // Written as a negated comparison so that NaN, which fails every ordered comparison, is caught
    // here as well as negative numbers.
    if (!(value >= 0.0f))
    {
        JCL_LOG_AT("gui", CLog::kError, "Combobox updated to a negative value", CLOG_VAR(getName()),
                   CLOG_VAR(value));
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        JCL_LOG_AT("gui", CLog::kError, "Combobox updated to a > 1 value", CLOG_VAR(getName()), CLOG_VAR(value));
        value = 1.0f;
    }
    const int32_t textIndex = ComboboxItemOrder::TextIndexOfValue(value, count);
    mDisplayValue = mOrder.GetCount() == 0 ? 0 : mOrder.DisplayOf(textIndex);
    if (mUpdateSelectedText)
        UpdateTextValue();
    // Listeners get the text index, which does not depend on the display order.
    if (mDiscreteParameterValueChangedSignal)
        (*mDiscreteParameterValueChangedSignal)(textIndex);
}

// Chooses the text of the closed control. A main-view replacement, keyed by the parameter's
// original text, wins over an item text, keyed by text index, and the parameter's own text is the
// last resort. GetMenuText does not consult the main-view replacements, so the menu can show a
// different wording.
void Combobox::UpdateTextValue()
{
    const int32_t count = GetTextCount();
    const int32_t textIndex = ComboboxItemOrder::TextIndexOfValue(GetParameterController(-1)->GetValue(), count);
    // With no texts the count is 0, so even index 0 stops here, before the list is indexed.
    if (textIndex >= count)
    {
        JCL_LOG_AT("parameters", CLog::kError, "Combobox::UpdateTextValue failed", CLOG_VAR(textIndex),
                   CLOG_VAR(getName()), CLOG_VAR(count));
        return;
    }
    const std::string& text = GetParameterController(-1)->GetValueNames()[size_t(textIndex)];
    std::string shown = text;
    if (const auto replaced = mMainViewReplacementTexts.find(text); replaced != mMainViewReplacementTexts.end())
        shown = replaced->second;
    else if (const auto item = mItemTexts.find(textIndex); item != mItemTexts.end())
        shown = item->second;
    SetDisplayedText(shown);
    // Sent on each successful refresh, including one caused by a new item text, so receivers
    // cannot take it as proof that the index changed.
    if (mSwitchIdxSignal)
        (*mSwitchIdxSignal)(textIndex);
}

// Translates the position back to a text index: with the order 2, 0, 1, position 0 gives 2.
int32_t Combobox::GetParamIdxDisplayed() const
{
    if (mDisplayValue == -1)
        return -1;
    const auto& toParam = mOrder.GetDisplayToParam();
    if (mDisplayValue >= 0 && size_t(mDisplayValue) < toParam.size())
        return int32_t(toParam[size_t(mDisplayValue)]);
    // An empty order with position 0 is the state of a parameter without texts, not an error, so
    // it is answered without logging.
    if (toParam.empty() && mDisplayValue == 0)
        return 0;
    JCL_LOG_AT("parameters", CLog::kError, "Combobox::UpdateTextValue failed - invalid mDisplayValue",
               CLOG_VAR(mDisplayValue), CLOG_VAR(toParam.size()));
    return -1;
}

// Callers set mDisplayValue first and then call this to write it. With five texts, a position that
// maps to text index 3 writes 3 / 4 = 0.75.
void Combobox::ApplyDisplayValue()
{
    const int32_t count = GetTextCount();
    const int32_t textIndex = mOrder.GetCount() == 0 ? 0 : mOrder.TextIndexOf(mDisplayValue);
    // Leaving before the gesture begins keeps a position without an entry from producing an empty
    // edit.
    if (textIndex == -1)
        return;
    const float value = ComboboxItemOrder::ValueOfTextIndex(textIndex, count);
    auto* controller = GetParameterController(-1);
    BeginNotifiedParamsGesture();
    // An unchanged value is not written again unless mForceNotify asks for it, yet the gesture and
    // EmitValueWritten still run, so picking the current entry is reported too.
    if (mForceNotify || controller->GetValue() != value)
        SetNotifiedParamsValue(true, value);
    EndNotifiedParamsGesture();
    EmitValueWritten(value);
}

void Combobox::EmitValueWritten(float inValue)
{
    if (mParameterValueChangedWithParamIdSignal)
        (*mParameterValueChangedWithParamIdSignal)(int(GetParameterController(-1)->GetParamId()), inValue);
}

// Builds the menu afresh at each opening, so item texts, disabled marks and the current position
// are those of the moment. The call returns while the menu is still showing; the result arrives in
// the callback at the end.
void Combobox::OpenDropDown(std::function<void()> inPicked)
{
    // The refresh may rebuild the order when the number of texts changed. Comparing the sizes
    // detects this, and the main text entries then go without a tick for this opening.
    const size_t sizeBefore = mOrder.GetDisplayToParam().size();
    UpdateViewFromModel(-1);
    const bool ticks = sizeBefore == mOrder.GetDisplayToParam().size();

    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    if (mHeaderShown)
        menu.addSectionHeader(mHeaderName.empty() ? GetParameterController(-1)->GetName() : mHeaderName);
    const auto& toParam = mOrder.GetDisplayToParam();
    for (uint64_t j = 0; j < mOrder.GetMainCount(); ++j)
    {
        const auto position = int32_t(j);
        const juce::String text = ToJuceString(GetMenuText(int32_t(toParam[j])));
        if (!mUsesIcon)
        {
            // Ids are position + 1 because a result of 0 means the menu was dismissed. The current
            // entry stays enabled even when it is marked disabled.
            menu.addItem(position + 1, text, position == mDisplayValue || !mOrder.IsDisabled(position),
                         position == mDisplayValue && ticks);
            continue;
        }
        auto item = std::make_unique<ComboboxIconItem>(text.toStdString());
        item->SetText(text.toStdString());
        item->GetDrawable().mText.SetFont(mDrawable.mText.GetFont());
        item->GetDrawable().mText.SetColour(mDrawable.mText.GetColour());
        // A hover background is used only when it differs from the normal one; otherwise it is
        // made transparent so that hovering adds no colour.
        const juce::Colour hover = mHoverLook.Read().mBackground.GetColour();
        if (hover != mDrawable.mBackground.GetColour())
        {
            item->GetHoverDrawable().mBackground.SetColour(hover);
            item->SetRepaintsOnMouseActivity(true);
        }
        else
            item->GetHoverDrawable().mBackground.SetColour(juce::Colour(0x00FFFFFFu));
        if (position == mDisplayValue)
        {
            item->GetDrawable().mBackground.SetColour(mActiveColour);
            item->mIsCurrent = true;
        }
        // The row follows the combobox's present height through the ratio taken at loading. An
        // item height of 20 in a combobox 40 high gives 0.5, so at a height of 60 the rows are 30
        // high.
        const int height = mItemHeight < 1 ? getHeight() : int(float(getHeight()) * mItemHeightRatio);
        juce::PopupMenu::Item entry;
        entry.itemID = position + 1;
        // The menu item holds the component by reference count, so the raw new is not a leak.
        entry.customComponent = new IconMenuEntry(std::move(item), getWidth(), height);
        menu.addItem(std::move(entry));
    }
    // Sub-menu entries continue the numbering of the main ones. ApplyMenuResult takes id - 1 as
    // the position, so sub-menu positions have to follow the main positions in the order they are
    // added here.
    int nextId = int(mOrder.GetMainCount()) + 1;
    for (const auto& subMenu : mOrder.GetSubMenus())
    {
        juce::PopupMenu sub;
        for (const uint32_t position : subMenu.mPositions)
        {
            const auto p = int32_t(position);
            sub.addItem(nextId++, ToJuceString(GetMenuText(int32_t(toParam[position]))),
                        p == mDisplayValue || !mOrder.IsDisabled(p), p == mDisplayValue);
        }
        menu.addSubMenu(ToJuceString(subMenu.mTitle), sub, subMenu.mEnabled);
    }
    if (GetEntries().size() >= 2 && mAdditionalToggle)
    {
        auto* additional = GetParameterControllerAtIndex(1);
        menu.addSeparator();
        // The toggle takes the id after the last entry, which ApplyMenuResult computes again as
        // the item count + 1.
        menu.addItem(nextId, additional->GetName(), true, additional->GetValue() > 0.5f);
    }

    // An item height of 24 at scale 1.5 gives 36; 0 leaves the row height to the look and feel.
    const int itemHeight = mItemHeight >= 1 ? int(GetScale() * float(mItemHeight)) : 0;
    juce::PopupMenu::Options options;
    if (!mAlignPopupRight)
        options = options.withTargetComponent(this).withMinimumWidth(0).withMaximumNumColumns(1)
                      .withStandardItemHeight(itemHeight);
    else
        options = options.withTargetComponent(this)
                      .withTargetScreenArea(juce::Rectangle<int>(localPointToGlobal(juce::Point<int>(getWidth(), getHeight())),
                                                                 localPointToGlobal(juce::Point<int>(getWidth(), getHeight()))))
                      .withStandardItemHeight(itemHeight);
    mMenuOpen = true;
    // The combobox can be deleted while the menu is open, so the callback holds a SafePointer and
    // does nothing once it is null. inPicked runs for entries only, not for a dismissal or the
    // additional toggle, whose id lies beyond the item count.
    menu.showMenuAsync(options, [safe = juce::Component::SafePointer<Combobox>(this),
                                 picked = std::move(inPicked)](int inResult) {
        if (safe != nullptr)
        {
            safe->mMenuOpen = false;
            safe->ApplyMenuResult(inResult);
            if (picked && inResult > 0 && inResult <= int(safe->mOrder.GetItemCount()))
                picked();
        }
    });
}

void Combobox::ApplyMenuResult(int inResult)
{
    // Tested before the entries, because this id would otherwise be read as a position one past
    // the last entry.
    const int toggleId = int(mOrder.GetItemCount()) + 1;
    if (GetEntries().size() >= 2 && mAdditionalToggle && inResult == toggleId)
    {
        auto* additional = GetParameterControllerAtIndex(1);
        // The second parameter is treated as two-valued with 0.5 as the border, the same test that
        // sets its tick in the menu.
        const float value = additional->GetValue() > 0.5f ? 0.0f : 1.0f;
        additional->BeginGesture();
        SetParamValue(int32_t(additional->GetParamId()), true, value);
        additional->EndGesture();
        return;
    }
    if (inResult <= 0)
        return;
    mDisplayValue = inResult - 1;
    ApplyDisplayValue();
    // This signal carries the position in the menu, which differs from the text index once the
    // order is changed.
    if (mClickOnItemSignal)
        (*mClickOnItemSignal)(mDisplayValue);
    if (mClickOnItemStringSignal)
        (*mClickOnItemStringSignal)(GetText());
}

void Combobox::mouseDown(const juce::MouseEvent& inEvent)
{
    // No MIDI-learn hook takes presses here: every press reaches the combobox.
    if (IsDisabledHere() && !mReactToMouseWhenDisabled)
        return;
    // Without texts there is nothing to open, so the press is logged and not passed on.
    if (GetTextCount() == 0)
    {
        JCL_LOG_AT("parameters", CLog::kError, "invalid controller for param ",
                   GetParameterController(-1)->GetParamId());
        return;
    }
    // The press is reported before the menu opens, and it is reported even when the popup is
    // turned off.
    SmartComponent::mouseDown(inEvent);
    if (mShowPopup)
        OpenDropDown();
}

void Combobox::UpdateAfterChildrenLoading()
{
    // The ratio is fixed from the height at loading so that icon rows can scale with the combobox
    // later. The height test also avoids a division by zero.
    if (mItemHeight > 0 && getHeight() > 0)
        mItemHeightRatio = float(mItemHeight) / float(getHeight());
    ComboboxView::UpdateAfterChildrenLoading();
    UpdateViewFromModel(-1);
}

void Combobox::PaintMidiOverlay(juce::Graphics& /*g*/)
{
    // The MIDI-learn state paints no assignment overlay of its own yet.
}

std::unique_ptr<juce::AccessibilityHandler> Combobox::createAccessibilityHandler()
{
    return std::make_unique<ComboboxAH>(*this);
}

// Signal objects are created on request, and the emitting code tests the pointers for null, so
// unused signals cost nothing. Names not known here go to the base class.
bool Combobox::RegisterSignalImpl(const std::string& inName)
{
    if (inName == "SwitchIdx")
    {
        mSwitchIdxSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(inName, SignatureIndexOf<void(int)>, mSwitchIdxSignal.get());
    }
    else if (inName == "ClickOnItem")
    {
        mClickOnItemSignal = std::make_unique<DeclarativeUI::Signal<void(int)>>();
        RegisterSignal(inName, SignatureIndexOf<void(int)>, mClickOnItemSignal.get());
    }
    else if (inName == "ClickOnItemString")
    {
        mClickOnItemStringSignal = std::make_unique<DeclarativeUI::Signal<void(const std::string&)>>();
        RegisterSignal(inName, SignatureIndexOf<void(const std::string&)>, mClickOnItemStringSignal.get());
    }
    else
        return ComboboxView::RegisterSignalImpl(inName);
    return true;
}

// The handlers capture this, which is why the destructor disconnects incoming signals before the
// members go.
bool Combobox::RegisterSlotImpl(const std::string& inName)
{
    using Text = const std::string&;
    if (inName == "SetNextItem")
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this] {
            // Next and Previous step through positions, so the move follows the display order
            // rather than the parameter's.
            mDisplayValue = mOrder.Next(mDisplayValue);
            ApplyDisplayValue();
        });
    else if (inName == "SetPreviousItem")
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this] {
            mDisplayValue = mOrder.Previous(mDisplayValue);
            ApplyDisplayValue();
        });
    else if (inName == "SwitchToIdx")
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>, [this](int inIndex) {
            // The argument is a text index and bypasses the display order. Unlike
            // ApplyDisplayValue, this writes without comparing with the present value.
            const float value = ComboboxItemOrder::ValueOfTextIndex(inIndex, GetTextCount());
            SetNotifiedParamsValue(true, value);
            EmitValueWritten(value);
        });
    else if (inName == "SetItemDisabled")
        RegisterSlot<void(int, int)>(inName, SignatureIndexOf<void(int, int)>,
                                     [this](int inIndex, int inDisabled) { mOrder.SetDisabled(inIndex, inDisabled != 0); });
    else if (inName == "SetAllItemDisabled")
        RegisterSlot<void(int)>(inName, SignatureIndexOf<void(int)>,
                                [this](int inDisabled) { mOrder.SetAllDisabled(inDisabled != 0); });
    else if (inName == "SetItemText")
        RegisterSlot<void(Text, int)>(inName, SignatureIndexOf<void(Text, int)>, [this](Text inText, int inIndex) {
            // The closed control is refreshed at once; the menu picks up the text when it is next
            // built.
            mItemTexts[inIndex] = inText;
            UpdateTextValue();
        });
    else if (inName == "OpenDropDown")
        RegisterSlot<void()>(inName, SignatureIndexOf<void()>, [this] { OpenDropDown(); });
    else if (inName == "SetTextColorHover")
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>,
                                 [this](Text inText) { mHoverLook.Get().mText.SetColour(ColourFromSlotText(inText)); });
    else if (inName == "SetDropDownColor")
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>,
                                 [this](Text inText) { SetGlyphColour(ColourFromSlotText(inText)); });
    else if (inName == "SetDropDownColorHover")
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>, [this](Text inText) {
            SetGlyphHoverColour(ColourFromSlotText(inText));
            repaint();
        });
    else if (inName == "AddRenamedElements")
        RegisterSlot<void(Text)>(inName, SignatureIndexOf<void(Text)>,
                                 [this](Text inText) { AddMainViewReplacementText(inText); });
    else
        return ComboboxView::RegisterSlotImpl(inName);
    return true;
}

const DeclarativeUI::AttributesMap& Combobox::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all comboboxes. That works because the entries
    // are member pointers and functions that receive the object, with no instance captured.
    static const DeclarativeUI::AttributesMap table =
        DeclarativeUI::AttributesMap("combobox", SmartComponent::GetAttributesMap())
            .DefReadWrite("header", &Combobox::mHeaderShown, true)
            .DefReadWrite("header-name", &Combobox::mHeaderName, std::string())
            .DefReadWrite("show-popup", &Combobox::mShowPopup, true)
            .DefReadWrite("uses-icon", &Combobox::mUsesIcon, false)
            .DefReadWrite("bg-active-color", &Combobox::mActiveColour, juce::Colour(0x00FFFFFFu))
            .DefAccessors(
                "default-text", [](const Combobox& c) { return c.GetDefaultText(); },
                [](Combobox& c, const std::string& v) {
                    if (v != c.GetDefaultText())
                    {
                        c.SetDefaultText(v);
                        c.repaint();
                    }
                },
                std::string())
            .DefReadWrite("item-height", &Combobox::mItemHeight, int32_t(-1));
    return table;
}

} // namespace Corvane::JuceCorvaneLib
