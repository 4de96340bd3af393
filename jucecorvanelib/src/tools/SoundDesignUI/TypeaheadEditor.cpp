/*
 * Offers parameter names that contain the typed text and puts the chosen one in the field. A click
 * loads the names from the preset manager, and each text change filters them again through
 * ShowMenu, which creates, fills or closes the popup. While the popup is open, a desktop-wide
 * mouse listener and a timer watch for reasons to close it. Keys pass both ways between field and
 * list, so typing can go on while the list has the focus. A finished task on tab 1 may load the
 * selection's first preset.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/TypeaheadEditor.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cctype>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text can be in a signed char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
} // namespace

TypeaheadPopupMenu::TypeaheadPopupMenu(std::string hintText) : mHintText(std::move(hintText)) {}

// The list box holds a plain pointer to this popup as its model, so it is detached before the
// popup's parts are destroyed.
TypeaheadPopupMenu::~TypeaheadPopupMenu() { mListBox.setModel(nullptr); }

void TypeaheadPopupMenu::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows past the last item to fill the visible area, so the index is checked
    // before mItems is read.
    if (row < 0 || row >= int(mItems.size()))
        return;
    g.fillAll(selected ? juce::Colour(0xFFFFFFFF) : juce::Colour(0xFF000000));
    g.setColour(selected ? juce::Colour(0xFF000000) : juce::Colour(0xFFFFFFFF));
    g.drawText(ToJuceString(mItems[std::size_t(row)]),
               juce::Rectangle<float>(0.0f, 0.0f, float(width), float(height)), juce::Justification::centredLeft, true);
}

void TypeaheadPopupMenu::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    // The hint is shown as a row but is no parameter name, so a click on it chooses nothing.
    if (!mOnItemChosen || row < 0 || row >= int(mItems.size()) || mItems[std::size_t(row)] == mHintText)
        return;
    mOnItemChosen(mItems[std::size_t(row)]);
}

void TypeaheadPopupMenu::returnKeyPressed(int row)
{
    if (mOnItemChosen && row >= 0 && row < int(mItems.size()))
        mOnItemChosen(mItems[std::size_t(row)]);
}

TypeaheadEditor::TypeaheadEditor(SoundDesignerModeController* controller) : mController(controller)
{
    if (mController != nullptr)
        mController->AddObserver(this);
    addAndMakeVisible(mTextEditor);
    mTextEditor.addListener(this);
    // The true also passes on clicks in the text editor's child components, so a click anywhere in
    // the field reaches mouseDown.
    mTextEditor.addMouseListener(this, true);
    mTextEditor.addKeyListener(this);
    mTextEditor.setTextToShowWhenEmpty("Parameters", juce::Colour(0xFFFFFFFF));
}

TypeaheadEditor::~TypeaheadEditor()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    mTextEditor.removeMouseListener(this);
    mPopup.reset();
}

// Undoes what ShowMenu set up with the popup: the window, the timer and the desktop-wide listener.
// It may be called with no popup open.
void TypeaheadEditor::ClosePopup()
{
    mPopup.reset();
    stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

// Clicks come from the field and, while the popup is open, from the whole desktop. Names are
// fetched only when mAllPresetsShareInstrument is set; otherwise the hint takes their place.
void TypeaheadEditor::mouseDown(const juce::MouseEvent& event)
{
    // A click on a suggestion is the popup's own: it chooses the name (on its release).
    if (mController == nullptr ||
        (mPopup != nullptr && (event.originalComponent == mPopup.get() || mPopup->isParentOf(event.originalComponent))))
        return;
    if (mController->mAllPresetsShareInstrument)
    {
        mController->SetMessage("Retrieving parameters", eMessage_Warning);
        mParameterNames.clear();
        if (IPresetManager* manager = mController->mPresetManager)
            for (const uint32_t id : manager->GetParamIds(uint32_t(mSlot)))
                mParameterNames.push_back(manager->GetParamName(id));
        ShowMenu();
    }
    else
    {
        mParameterNames = {mHintText};
        mController->SetMessage(mHintText, eMessage_Error);
        mController->ShowProgress();
    }
    // A click in the field leaves the popup open; one elsewhere goes on to close it.
    if (isParentOf(event.originalComponent) || event.originalComponent == this)
        return;
    ClosePopup();
}

void TypeaheadEditor::ShowMenu()
{
    mMatchingNames.clear();
    // Both sides are lowered before the search: "CUT" keeps "Filter Cutoff" and "Cutoff Env" but
    // drops "Volume". An empty field keeps every name.
    const std::string typed = Lower(mTextEditor.getText().toStdString());
    for (const std::string& name : mParameterNames)
        if (typed.empty() || Lower(name).find(typed) != std::string::npos)
            mMatchingNames.push_back(name);
    if (mMatchingNames.empty())
    {
        ClosePopup();
        return;
    }
    // The popup is built once and reused for later keystrokes, which change only its bounds and
    // items.
    if (mPopup == nullptr)
    {
        mPopup = std::make_unique<TypeaheadPopupMenu>(mHintText);
        mPopup->setAlwaysOnTop(true);
        mPopup->setOpaque(true);
        mPopup->mListBox.setModel(mPopup.get());
        mPopup->mListBox.setColour(juce::ListBox::backgroundColourId, juce::Colour(0x00000000));
        mPopup->addAndMakeVisible(mPopup->mListBox);
        mPopup->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mPopup->setVisible(true);
        // The callbacks may run after the editor is gone, so they hold a SafePointer, which turns
        // null then, and test it first.
        juce::Component::SafePointer<TypeaheadEditor> alive(this);
        mPopup->mOnItemChosen = [alive](std::string name) {
            if (alive == nullptr)
                return;
            // The false suppresses the change message, so the chosen name does not run ShowMenu
            // again as typed text would.
            alive->mTextEditor.setText(ToJuceString(name), false);
            // The list is inside its own callback: the popup goes once it has returned.
            // The typing goes on in the field.
            juce::MessageManager::callAsync([alive] {
                if (alive == nullptr)
                    return;
                alive->mPopup.reset();
                alive->mTextEditor.grabKeyboardFocus();
            });
        };
        mPopup->addKeyListener(this);
        juce::Desktop::getInstance().addGlobalMouseListener(this);
        startTimer(200);
    }
    // The popup is a desktop window, so its bounds are in screen coordinates, just below the
    // field. A field 100 pixels wide gives a popup of 250; 40 matches with 22-pixel rows give a
    // height of 15 rows, 330 pixels, and the rest scrolls.
    const juce::Rectangle<int> screen = getScreenBounds();
    mPopup->setBounds(screen.getX(), screen.getY() + getHeight(), int(float(getWidth()) * 2.5f),
                      int(mPopup->mListBox.getRowHeight() * std::min<int>(int(mMatchingNames.size()), 15)));
    // The items must be set before updateContent, which asks getNumRows for their count. The
    // repaint covers the case where the names change but their number does not.
    mPopup->mItems = mMatchingNames;
    mPopup->mListBox.updateContent();
    mPopup->mListBox.repaint();
}

// Listens on both the field and the popup. A plain Down in the field moves the focus to the first
// suggestion and is consumed even with no popup. Keys the list does not use itself, such as
// letters, come here from the popup and are handed to the field, so the filter follows the typing.
bool TypeaheadEditor::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    if (origin == &mTextEditor)
    {
        if (key.getKeyCode() != juce::KeyPress::downKey || key.getModifiers().isAnyModifierKeyDown())
            return false;
        if (mPopup != nullptr)
        {
            mPopup->toFront(true);
            mPopup->mListBox.grabKeyboardFocus();
            mPopup->mListBox.selectRow(0);
        }
        return true;
    }
    if (mPopup != nullptr && (origin == mPopup.get() || mPopup->isParentOf(origin)))
    {
        mTextEditor.toFront(true);
        mTextEditor.grabKeyboardFocus();
        return mTextEditor.keyPressed(key);
    }
    return false;
}

// Runs every 200 ms while the popup is open and closes it when the application goes to the
// background or the focus is in neither the field nor the popup. No focused component at all also
// closes it.
void TypeaheadEditor::timerCallback()
{
    if (!juce::Process::isForegroundProcess())
        ClosePopup();
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && (focused == this || isParentOf(focused)))
        return;
    if (mPopup != nullptr && focused != nullptr && (focused == mPopup.get() || mPopup->isParentOf(focused)))
        return;
    ClosePopup();
}

void TypeaheadEditor::focusLost(FocusChangeType)
{
    juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (mPopup != nullptr && !(focused != nullptr && (focused == mPopup.get() || mPopup->isParentOf(focused))))
        mPopup.reset();
}

// Acts only after a task of tab 1 that leaves the selection sharing one instrument; the first
// preset can then stand for all of them.
void TypeaheadEditor::OnTaskFinished(const int32_t& tab)
{
    if (tab != 1 || mController == nullptr || !mController->mAllPresetsShareInstrument)
        return;
    const std::vector<PresetDataId> presets = mController->GetPresets();
    if (presets.empty() || mController->mPresetManager == nullptr ||
        !mController->mPresetManager->HasPresetBrowserController())
        return;
    // The path lookup and the load go through the concrete controller class; with another
    // implementation the cast gives null and nothing is loaded.
    auto* browser = dynamic_cast<PresetBrowserController*>(&mController->mPresetManager->GetPresetBrowserController());
    if (browser == nullptr)
        return;
    const std::string path = browser->GetPresetPath(presets.front(), true);
    // Only the names are compared, which avoids loading the current preset again after each task.
    if (presets.front().mName != mController->mPresetManager->GetCurrentPreset().mId.mName)
        browser->LoadPresetFromPath(0, 0, path, 3);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
