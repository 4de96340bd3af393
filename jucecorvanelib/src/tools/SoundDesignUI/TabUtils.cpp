/*
 * Collects what the user entered in the tool rows and hands it to the controller as tasks. Each
 * handler reads its controls on the message thread and copies the values into a lambda, so the
 * task itself does not touch the page. Three actions differ: resetting macros runs on this thread,
 * and the list reset and the instrument check call the browser directly. Exceptions thrown during
 * a click end in buttonClicked(), which shows them as a message. The operator box also steers its
 * neighbours: its text decides the button's caption, the characters the value field accepts and
 * the operation that is started.
 */
#include "jucecorvanelib/src/tools/SoundDesignUI/TabUtils.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/FilterBuiltInTables.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <set>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// Characters the value field accepts while searching: "0.75" can be typed, "-1" cannot. The
// constructor and comboBoxChanged() share this constant, so the field behaves the same before and
// after a change of operator.
constexpr const char* kDigits = "0123456789.";

// True if the plug-in's own id has variations, is an effect and is among the left-out ids. The
// first test also protects the constructor, which reads the table with at() and would get an
// exception for a missing id.
bool VariationRowShown()
{
    const auto& table = GetInstrumentVariationTable();
    return table.count(kOwnInstrumentId) > 0 && IsEffectInstrument(kOwnInstrumentId) &&
           GetVariationLeftOutIds().count(kOwnInstrumentId) > 0;
}

// Besides the colours this sets the look-and-feel, so a button passed here must be a child of the
// page for the destructor to find it and cut the link.
void Colour(juce::TextButton& button, juce::Colour colour, SDLookAndFeel& lookAndFeel)
{
    button.setColour(juce::TextButton::buttonColourId, colour);
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFFFFFFFF));
    button.setLookAndFeel(&lookAndFeel);
}
} // namespace

TabUtils::TabUtils(SoundDesignerModeController* controller) : mController(controller), mParameterEditor(controller)
{
    if (mController != nullptr)
        mController->AddObserver(this);
    // Affix row.
    mAffixLabel.setText("Add/Remove affix", juce::dontSendNotification);
    // buttonClicked() tests these two boxes for id 2 alone, so "Suffix" and "Remove" must keep
    // that id; any other state counts as "Prefix" or "Add".
    mAffixPositionBox.addItem("Prefix", 1);
    mAffixPositionBox.addItem("Suffix", 2);
    mAffixPositionBox.setJustificationType(juce::Justification::centred);
    mAffixPositionBox.setSelectedId(1, juce::dontSendNotification);
    mAffixActionBox.addItem("Add", 1);
    mAffixActionBox.addItem("Remove", 2);
    mAffixActionBox.setSelectedId(1, juce::dontSendNotification);
    mAffixActionBox.setJustificationType(juce::Justification::centred);
    mAffixButton.setButtonText("OK");
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mAffixLabel, &mAffixEditor, &mAffixPositionBox,
                                                                      &mAffixActionBox, &mAffixButton})
        addAndMakeVisible(c);
    mAffixButton.addListener(this);
    // Format row.
    mFormatNameLabel.setText("Format Name", juce::dontSendNotification);
    mFormatNameButton.setButtonText("AAA -> Aaa");
    addAndMakeVisible(mFormatNameLabel);
    addAndMakeVisible(mFormatNameButton);
    mFormatNameButton.addListener(this);
    // Parameter row.
    mParameterLabel.setText("Get/Set Parameter", juce::dontSendNotification);
    mOperatorBox.addListener(this);
    mOperatorBox.addSectionHeading("Get");
    // The comparisons take ids 1 to 6, and the two assignments continue with 7 and 8. Other code
    // goes by the item's text, not by these ids, so a changed text must also be changed in
    // ParameterAction() and comboBoxChanged().
    int id = 1;
    for (const char* op : {"==", ">=", "<=", ">", "<", "!="})
        mOperatorBox.addItem(op, id++);
    mOperatorBox.addSeparator();
    mOperatorBox.addSectionHeading("Set");
    mOperatorBox.addItem("=", 7);
    mOperatorBox.addItem("New", 8);
    mOperatorBox.setJustificationType(juce::Justification::centred);
    mOperatorBox.setSelectedId(1, juce::sendNotificationAsync);
    mParameterButton.setButtonText("GET");
    mValueEditor.setInputRestrictions(10, kDigits);
    mParameterEditor.mSlot = 0;
    for (juce::Component* c : std::initializer_list<juce::Component*>{&mParameterLabel, &mParameterEditor, &mOperatorBox,
                                                                      &mValueEditor, &mParameterButton})
        addAndMakeVisible(c);
    mParameterButton.addListener(this);
    mCheckButton.setButtonText("Check");
    addAndMakeVisible(mCheckButton);
    mCheckButton.addListener(this);
    mRefreshResultListButton.setButtonText("Reset RL");
    addAndMakeVisible(mRefreshResultListButton);
    mRefreshResultListButton.addListener(this);
    // Instrument row: the table without its last entry; an empty name keeps its id unused.
    mInstrumentLabel.setText("Set Instrument ID", juce::dontSendNotification);
    mInstrumentBox.setTextWhenNothingSelected("Instrument");
    // Ids are the table index plus one, because JUCE keeps 0 for "nothing selected": index 4
    // becomes id 5. The button later passes on the shown name, not the id.
    for (InstrumentId p = 0; p + 1 < kInstrumentCount; ++p)
        if (const InstrumentInfo* info = GetInstrumentInfo(p); info != nullptr && !info->name.empty())
            mInstrumentBox.addItem(ToJuceString(info->name), int(p) + 1);
    mInstrumentBox.setSelectedId(1, juce::sendNotificationAsync);
    mInstrumentBox.setJustificationType(juce::Justification::centred);
    mInstrumentButton.setButtonText("SET");
    addAndMakeVisible(mInstrumentLabel);
    addAndMakeVisible(mInstrumentBox);
    addAndMakeVisible(mInstrumentButton);
    mInstrumentButton.addListener(this);
    // Variation row, only for an effect whose variations the browser does not show.
    if (VariationRowShown())
    {
        mVariationLabel.setText("Target variation : ", juce::dontSendNotification);
        addAndMakeVisible(mVariationLabel);
        int item = 1;
        for (const std::string& name : GetInstrumentVariationTable().at(kOwnInstrumentId).second)
            mVariationBox.addItem(ToJuceString(name), item++);
        addAndMakeVisible(mVariationBox);
        mConvertToVariationButton.setButtonText("Convert to variation");
        addAndMakeVisible(mConvertToVariationButton);
        mConvertToVariationButton.addListener(this);
    }
    // Macro rows.
    mResetMacrosLabel.setText("Reset Macros", juce::dontSendNotification);
    addAndMakeVisible(mResetMacrosLabel);
    for (int i = 0; i < 5; ++i)
        InitMacroButton(mResetMacroButtons[std::size_t(i)], i);
    mRenameMacrosLabel.setText("Rename Macros", juce::dontSendNotification);
    addAndMakeVisible(mRenameMacrosLabel);
    for (int i = 0; i < 5; ++i)
        InitMacroButton(mRenameMacroButtons[std::size_t(i)], i);
    // InitMacroButton() captions this button "All", so its own text has to be set afterwards.
    InitMacroButton(mReformatAllButton, 0);
    mReformatAllButton.setButtonText("Reformat All");
    Colour(mFormatNameButton, juce::Colours::green, mLookAndFeel);
    Colour(mAffixButton, juce::Colours::green, mLookAndFeel);
    Colour(mRefreshResultListButton, juce::Colours::orange, mLookAndFeel);
    Colour(mCheckButton, juce::Colour(0xFF47464D), mLookAndFeel);
    Colour(mParameterButton, juce::Colours::green, mLookAndFeel);
    Colour(mInstrumentButton, juce::Colours::green, mLookAndFeel);
    // Designers row.
    mDesignersLabel.setText("Designers", juce::dontSendNotification);
    // The set sorts the names and drops duplicates, so a designer with many presets appears once.
    // Without a preset browser there is no list to read and the box offers just "ALL".
    std::set<std::string> designers;
    if (mController != nullptr && mController->mPresetManager != nullptr &&
        mController->mPresetManager->HasPresetBrowserController())
        for (const PresetDataId& preset : mController->GetAllPresets())
            designers.insert(preset.mSoundDesigner);
    mDesignersBox.addItem("ALL", 1);
    mDesignersBox.addSeparator();
    int designerId = 2;
    for (const std::string& designer : designers)
    {
        if (!designer.empty())
            mDesignersBox.addItem(ToJuceString(designer), designerId);
        // Counts on for an empty name too. That name sorts first, so the names "", "A" and "B"
        // leave id 2 unused and give "A" id 3 and "B" id 4. Id 1 belongs to "ALL".
        ++designerId;
    }
    addAndMakeVisible(mDesignersLabel);
    addAndMakeVisible(mDesignersBox);
    mDesignersBox.addListener(this);
}

// The buttons coloured in the constructor refer to mLookAndFeel, and JUCE expects no component to
// do so when it is deleted. All of them are children of the page, so one pass over the children
// reaches them.
TabUtils::~TabUtils()
{
    for (juce::Component* child : getChildren())
        child->setLookAndFeel(nullptr);
}

// Index 0 is the button for all macros and 1 to 4 are single ones. buttonClicked() relies on the
// same order in both button arrays.
void TabUtils::InitMacroButton(juce::TextButton& button, int index)
{
    button.setButtonText(index == 0 ? juce::String("All") : juce::String(index));
    addAndMakeVisible(button);
    button.addListener(this);
    Colour(button, juce::Colours::green, mLookAndFeel);
}

void TabUtils::paint(juce::Graphics& g)
{
    g.fillAll(mBackgroundColour);
    g.setColour(juce::Colour(0xFFFFFFFF));
    // An eighth of the height equals four rows of H / 32, so the line falls between the name tools
    // and the instrument row: at a height of 640 both are at y = 80.
    const float y = float(getHeight()) * 0.125f;
    g.drawLine(0.0f, y, float(getWidth()), y, float(mLineThickness));
}

// Stacks the rows from the top, each H / 32 high. The order of the take() calls is the layout: one
// whose result is not used leaves a gap, and removing it moves all later rows up.
void TabUtils::resized()
{
    const int W = getWidth(), H = getHeight();
    const int R = H / 32, W4 = W / 4, W5 = W / 5, W10 = W / 10, W20 = W / 20;
    int top = 0;
    // Takes a row (or gap) of the wanted height from what is left; returns its top.
    const auto take = [&](int wanted) {
        const int at = top;
        // A row that no longer fits is cut: with 12 pixels left, a wanted 20 gives 12 and later
        // rows get 0, so no height turns negative.
        const int height = std::max(0, std::min(wanted, H - top));
        top += height;
        return std::make_pair(at, height);
    };
    // Shared column widths. At W = 1000 they are 200, 300 and 200, so the format button and the
    // instrument box both start at x = 500, in line with the affix position box above them.
    const int a1 = std::min(W, W5), a2 = std::min(W - a1, W5 + W10), a3 = std::min(W - a1 - a2, W5);
    // Places controls from the left of a row, each its wanted width within what is left.
    const auto place = [&](std::pair<int, int> row, std::initializer_list<std::pair<juce::Component*, int>> controls) {
        int x = 0;
        for (const auto& [control, wanted] : controls)
        {
            const int width = std::max(0, std::min(wanted, W - x));
            control->setBounds(x, row.first, width, row.second);
            x += width;
        }
    };
    const auto row1 = take(R);
    take(R);
    place(row1, {{&mAffixLabel, W5}, {&mAffixEditor, W5 + W10}, {&mAffixPositionBox, W5}, {&mAffixActionBox, W5},
                 {&mAffixButton, W10}});
    const auto row2 = take(R);
    take(R);
    mFormatNameLabel.setBounds(0, row2.first, a1, row2.second);
    mFormatNameButton.setBounds(a1 + a2, row2.first, std::min(W - a1 - a2, W10), row2.second);
    const auto row3 = take(R);
    take(R);
    // At W = 1000 the box gets 400 and ends at 900, which leaves the last 100 for the button.
    const int b = std::min(W - a1 - a2, 2 * W5);
    mInstrumentLabel.setBounds(0, row3.first, a1, row3.second);
    mInstrumentBox.setBounds(a1 + a2, row3.first, b, row3.second);
    mInstrumentButton.setBounds(a1 + a2 + b, row3.first, std::min(W - a1 - a2 - b, W10), row3.second);
    take(R);
    take(R);
    // Left edges of the five macro buttons, one button width apart: at W = 1000 they are 250, 300,
    // 350, 400 and 450, each button 50 wide. "Reformat All" follows at 550 after a gap.
    const int macroX[] = {W4, W4 + W20, W4 + W10, W4 + (3 * W10) / 2, W4 + 2 * W10};
    const auto row5 = take(R);
    take(R);
    mResetMacrosLabel.setBounds(10, row5.first, W4, row5.second);
    for (int i = 0; i < 5; ++i)
        mResetMacroButtons[std::size_t(i)].setBounds(macroX[i], row5.first, W20, row5.second);
    const auto row6 = take(R);
    take(R);
    mRenameMacrosLabel.setBounds(10, row6.first, W4, row6.second);
    for (int i = 0; i < 5; ++i)
        mRenameMacroButtons[std::size_t(i)].setBounds(macroX[i], row6.first, W20, row6.second);
    mReformatAllButton.setBounds(W4 + 3 * W10, row6.first, (3 * W10) / 2, row6.second);
    const auto row7 = take(R + 2 * mLineThickness);
    mParameterLabel.setBounds(0, row7.first, W, row7.second);
    const auto row8 = take(R);
    take(R);
    place(row8, {{&mCheckButton, W10}, {&mParameterEditor, W5}, {&mOperatorBox, W5}, {&mValueEditor, W5},
                 {&mParameterButton, W10}, {&mRefreshResultListButton, W10}});
    take(R);
    take(R);
    // The row is taken even if the constructor did not add the variation controls, so the
    // designers row keeps its place in both cases.
    const auto row10 = take(R);
    take(R);
    mVariationLabel.setBounds(0, row10.first, a1, row10.second);
    mVariationBox.setBounds(a1, row10.first, a2, row10.second);
    mConvertToVariationButton.setBounds(a1 + a2, row10.first, a3, row10.second);
    const auto row11 = take(R);
    place(row11, {{&mDesignersLabel, W5}, {&mDesignersBox, W5}});
}

// Uses the controller without a test, so callers must have ruled out null. onWorker chooses
// between the worker and the calling thread.
void TabUtils::Run(std::function<void()> task, bool onWorker) { mController->RunTask(std::move(task), onWorker); }

// Throws if there is no browser to refresh. On a click the exception reaches the handler in
// buttonClicked(), and whatever was to follow the refresh is not done.
void TabUtils::RefreshBrowserList()
{
    if (mController->mPresetManager == nullptr || !mController->mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    mController->mPresetManager->GetPresetBrowserController().filterPresetList(false, false);
}

void TabUtils::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    SoundDesignerModeController* c = mController;
    try
    {
        for (std::size_t k = 0; k < 5; ++k)
        {
            // Button 0 stands for all macros and passes index 0 with single false; button 3 passes
            // index 2 with single true. Buttons 0 and 1 share index 0, so single is what tells
            // them apart.
            const uint32_t index = k == 0 ? 0u : uint32_t(k - 1);
            const bool single = k != 0;
            if (button == &mResetMacroButtons[k])
            {
                // The reset drives the running plug-in: it runs here, and not beside a worker task.
                if (c->mTaskState.load() != eTask_Idle)
                {
                    c->SetMessage("A task is running. Wait or cancel it", eMessage_Warning);
                    c->ShowProgress();
                    return;
                }
                return Run([c, index, single] { c->ResetMacros(index, single); }, false);
            }
            if (button == &mRenameMacroButtons[k])
                return Run([c, index, single] { c->RenameMacros(index, single); });
        }
        if (button == &mAffixButton)
        {
            const std::string affix = mAffixEditor.getText().toStdString();
            const bool isPrefix = mAffixPositionBox.getSelectedId() != 2;
            const bool isAdd = mAffixActionBox.getSelectedId() != 2;
            Run([c, affix, isPrefix, isAdd] { c->AddOrRemoveAffix(affix, isPrefix, isAdd); });
        }
        else if (button == &mFormatNameButton)
            Run([c] { c->FormatPresetNames(); });
        else if (button == &mReformatAllButton)
            Run([c] { c->ReformatMacroNames(); });
        else if (button == &mConvertToVariationButton)
        {
            const std::string variation = mVariationBox.getText().toStdString();
            Run([c, variation] { c->ConvertToVariation(variation); });
        }
        else if (button == &mInstrumentButton)
        {
            const std::string name = mInstrumentBox.getText().toStdString();
            Run([c, name] { c->SetInstrumentId(name); });
        }
        else if (button == &mRefreshResultListButton)
            RefreshBrowserList();
        else if (button == &mCheckButton)
            CheckSameInstrument();
        else if (button == &mParameterButton)
            ParameterAction();
    }
    catch (const std::exception& error)
    {
        // Our own failures (CException) too: the tool says why and stays open.
        CLOG_ERROR("preset", "[TabUtils] ", error.what());
        // Catches what is thrown on this thread while the click is handled. A task handed to the
        // worker runs outside this try block.
        c->SetMessage(UserMessageOf(error), eMessage_Error);
        c->ShowProgress();
    }
}

// Reads the instrument from each preset's file, not from the list entry, and works on the calling
// thread. Comparing with the previous preset is enough, because the loop stops at the first
// difference: 12, 12, 7 ends at the third file. An exception leaves before the flag is set.
void TabUtils::CheckSameInstrument()
{
    const std::vector<PresetDataId> presets = mController->GetPresets();
    auto& browser = mController->mPresetManager->GetPresetBrowserController();
    int32_t previous = 0;
    bool shared = true;
    for (const PresetDataId& id : presets)
    {
        PresetData preset;
        ReadPresetFile(browser.GetPresetFilePath(id, true), preset, eReadPreset_Upgrade);
        const int32_t instrument = preset.mId.mInstrument;
        if (previous != 0 && previous != instrument)
        {
            shared = false;
            break;
        }
        previous = instrument;
    }
    // An empty list never enters the loop, so it counts as sharing one instrument; the next test
    // excludes it.
    mController->mAllPresetsShareInstrument = shared;
    if (shared && !presets.empty() && previous == 60)
        mController->mAllPresetsAreMultis = true;
    if (shared)
        mController->SetMessage("All presets shared the same instrument", eMessage_Success);
    else
        mController->SetMessage("All presets doesnt share the same instrument", eMessage_Error);
    mController->ShowProgress();
}

// Refreshes the browser list first, so a missing browser ends the action before a task is started.
// Then the operator's text decides: "=" and "New" assign the value, the others search by
// comparison.
void TabUtils::ParameterAction()
{
    RefreshBrowserList();
    SoundDesignerModeController* c = mController;
    const std::string op = mOperatorBox.getText().toStdString();
    const std::string name = mParameterEditor.GetTextEditor().getText().toStdString();
    const std::string value = mValueEditor.getText().toStdString();
    if (op == "=" || op == "New")
    {
        // An assigned value goes on unchecked, as it may be text or empty; the numeric test
        // further down is for comparisons only.
        const bool isNew = op == "New";
        Run([c, name, value, isNew] { c->SetParameterForAllPresets(name, value, isNew); });
        return;
    }
    // The input filter limits which characters can be typed, not their order, so "1.2.3" gets into
    // the field. Text entered under "=" or "New" also stays there when the operator changes, so
    // the value is tested again here.
    if (value.empty() || !IsNumeric(value))
    {
        c->SetMessage("Wrong value", eMessage_Error);
        // No task is started for a wrong value, so the observers get from here the call that
        // otherwise marks the end of one.
        for (ObserverSoundDesigner* observer : c->mObservers)
            observer->OnTaskFinished(c->mCurrentTab);
        c->ShowProgress();
        return;
    }
    // Codes the controller's search expects. They follow another order than the box: "<=" is item
    // 3 there but code 1 here, so the lookup goes by text and not by item id.
    static const std::pair<const char*, int32_t> codes[] = {{"==", 0}, {"<=", 1}, {">=", 2}, {"<", 3}, {">", 4}, {"!=", 5}};
    for (const auto& [text, code] : codes)
        if (op == text)
        {
            // A C++17 lambda cannot capture a name from a structured binding, so the code is
            // copied into a plain variable first.
            const int32_t chosen = code;
            Run([c, name, value, chosen] { c->FindPresetsByParameter(name, value, chosen); });
            return;
        }
}

// Runs for the two boxes the page listens to. The operator branch changes just the page's own
// controls and works without a controller; the designer branch starts a task and needs one.
void TabUtils::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &mOperatorBox)
    {
        const juce::String op = mOperatorBox.getText();
        const bool assignment = op == "=" || op == "New";
        const juce::String caption = assignment ? "SET" : "GET";
        if (mParameterButton.getButtonText() != caption)
        {
            mParameterButton.setButtonText(caption);
            mParameterButton.repaint();
        }
        // A limit of 0 and an empty character set lift both restrictions, since an assigned value
        // may be text. Going back to a comparison restores ten characters of digits and dots.
        if (assignment)
            mValueEditor.setInputRestrictions(0, {});
        else
            mValueEditor.setInputRestrictions(10, kDigits);
    }
    else if (box == &mDesignersBox && mController != nullptr)
    {
        SoundDesignerModeController* c = mController;
        // The shown text is passed on, so "ALL" reaches the controller in the same way as a
        // designer's name.
        const std::string designer = mDesignersBox.getText().toStdString();
        Run([c, designer] { c->FilterPresetsByDesigner(designer); });
    }
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
