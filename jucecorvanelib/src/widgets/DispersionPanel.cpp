/*
 * Edits tables of per-voice float values, each stored as the data block of a parameter, with one
 * slider per voice for the table chosen in a selection list. mNames and mIds run in parallel: the
 * selection parameter at 0, one table for each of its values from 1 on, then optionally one LED
 * parameter per voice. A model change flows through ParameterValueChanged into the sliders, and a
 * slider change goes back through WriteShownTable; mUpdating keeps the first path from triggering
 * the second. Export and import move all the tables through a text file, one line per table.
 */
#include "jucecorvanelib/src/widgets/DispersionPanel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Combobox.h"
#include "jucecorvanelib/src/widgets/Led.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
const juce::Colour kBlack(0xff000000), kWhite(0xffffffff);

std::string SixDecimals(float inValue)
{
    return std::to_string(inValue);
}

// The first equal name's position, or -1.
int32_t PositionOf(const std::vector<std::string>& inNames, const std::string& inName)
{
    const auto found = std::find(inNames.begin(), inNames.end(), inName);
    return found != inNames.end() ? int32_t(found - inNames.begin()) : -1;
}
} // namespace

// ---- the voice's bar ------------------------------------------------------------------------------

DispersionSlider::DispersionSlider(const std::string& inName, DispersionPanel* inOwner)
    : IUncontrolledSlider(inName), mOwner(inOwner)
{
    mBipolar = true;
    mVertical = true;
    mFillColour = juce::Colour(0xff555555);
    GetDrawable().SetBackgroundColour(kBlack);
    GetDrawable().SetBorderEnabled(true);
    GetDrawable().SetTextColour(kWhite);
    GetDrawable().SetFont(juce::Font(25.0f), true);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    GetDrawable().SetText(SixDecimals(mStored));
}

void DispersionSlider::SetValue(float inValue)
{
    mStored = inValue;
    GetDrawable().SetText(SixDecimals(inValue));
    repaint();
    // While the panel is loading a table, writing back must be held off: after the first slider is
    // set, the others still hold the previous table's values, and these would be stored into the
    // new one.
    if (mOwner != nullptr && !mOwner->IsUpdating())
        mOwner->WriteShownTable();
}

void DispersionSlider::mouseDoubleClick(const juce::MouseEvent& /*inEvent*/)
{
    SetValue(0.0f);
}

// ---- the panel ------------------------------------------------------------------------------------

DispersionPanel* DispersionPanel::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared)
{
    const SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    const auto voices = XMLUtils::GetRequiredBoundedAttribute<int32_t>("nb-voices", inNode, nullptr,
                                                                       ioShared.mDoubleConstants, INT_MAX, inName);
    // A negative "nb-voices" is treated as 0, which gives a panel without sliders or LEDs.
    return new DispersionPanel(inName, std::max(voices, 0), params, ioShared.mParamControllerGenerator);
}

DispersionPanel::DispersionPanel(const std::string& inName, int32_t inVoices, const SParameterAttribute& inParams,
                                 DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, ParametersAttributes::ListedParamIds(inParams), nullptr),
      ISmartComponentListener(inName + "_Listener"), mChooser(std::make_unique<NativeFileChooser>())
{
    const std::vector<uint32_t> listed = ParametersAttributes::ListedParamIds(inParams);
    mNames = inParams.mParamNames;
    // Untitled entries go by their parameters' own names.
    for (size_t i = mNames.size(); i < listed.size(); ++i)
        mNames.push_back(GetParamName(int32_t(listed[i])));
    // Ids are looked up by name, so a repeated name takes the id of its first occurrence: names A,
    // B, A give the first, second and first id.
    for (const std::string& name : mNames)
        mIds.push_back(listed[size_t(PositionOf(mNames, name))]);

    const int32_t selectionAt = PositionOf(mNames, kSelectionName);
    const uint32_t selection = selectionAt >= 0 ? mIds[size_t(selectionAt)] : kNoParam;
    const auto controller = [&]() -> DeclarativeUI::IParameterController* {
        for (const auto& entry : GetEntries())
            if (entry.mParamId == selection)
                return entry.mController.get();
        return nullptr;
    }();
    // The selection has to be discrete because its number of values decides how many tables are
    // expected.
    if (selection == kNoParam || controller == nullptr || !controller->IsDiscrete())
        throw CException("[DispersionPanel] Dispersion panel must define a discrete parameter named "
                         "Dispersion_ParameterSelection",
                         __FILE__, __LINE__);
    mValueCount = controller->GetDiscreteValueCount();
    const auto count = int32_t(mIds.size());
    // A selection with 4 values and 8 voices needs 5 parameters, or 13 when each voice has an LED.
    if (count != mValueCount + 1 && count != mValueCount + 1 + inVoices)
        throw CException("[DispersionPanel] Dispersion panel must define as many parameter as the number of discrete "
                         "value of Dispersion_ParameterSelection + 1. It can also defines nb-voices extra parameters "
                         "for voice led feedbacks",
                         __FILE__, __LINE__);

    auto list = std::make_unique<Combobox>(inName + "_ParameterSelection", inGenerator, std::vector<uint32_t>{selection});
    list->setBounds(0, 0, 300, 75);
    list->GetDrawable().SetFont(juce::Font(30.0f), true);
    list->GetDrawable().SetTextColour(kWhite);
    mSelection = list.get();
    // Ownership waits in mPending until UpdateAfterChildrenLoading attaches the children; the raw
    // pointers kept beside it refer to the same objects.
    mPending.push_back(std::move(list));
    mResetButton = MakeButton("_ResetButton", "RST", 0);
    mExportButton = MakeButton("_ExportButton", "EXP", 100);
    mImportButton = MakeButton("_ImportButton", "IMP", 200);
    for (int32_t j = 0; j < inVoices; ++j)
    {
        auto slider = std::make_unique<DispersionSlider>("Dispersion_Voice_" + std::to_string(j), this);
        // Voices are laid out in columns 90 apart, so voice 2 starts at x 500. Its LED uses the
        // same x further down.
        slider->setBounds(320 + 90 * j, 0, 70, 100);
        mSliderViews.push_back(slider.get());
        mPending.push_back(std::move(slider));
    }
    if (count == mValueCount + 1 + inVoices)
        for (int32_t j = 0; j < inVoices; ++j)
        {
            // LED parameters follow the tables: with 4 selection values, voice 0 uses mIds[5].
            auto led = std::make_unique<Led>(inName + "_VoiceLed_" + std::to_string(j), inGenerator,
                                             mIds[size_t(mValueCount + 1 + j)]);
            led->setBounds(320 + 90 * j, 120, 70, 70);
            led->GetDrawable().SetBackgroundColour(kBlack);
            led->GetDrawable().mForeground.SetColour(juce::Colour(0xffff0000));
            mLedViews.push_back(led.get());
            mPending.push_back(std::move(led));
        }
}

// Builds a push button and registers the panel as its listener, which is how a click reaches
// onSmartComponentClicked. The returned pointer doesn't own the button; it serves to recognise the
// sender there.
Button* DispersionPanel::MakeButton(const std::string& inSuffix, const std::string& inText, int inX)
{
    auto button = std::make_unique<Button>(getName().toStdString() + inSuffix, false);
    button->setBounds(inX, 120, 100, 70);
    button->SetTextActive(inText);
    button->SetTextInactive(inText);
    button->GetDrawable().SetText(inText);
    button->GetDrawable().SetBackgroundColour(kBlack);
    button->GetDrawable().SetTextColour(kWhite);
    button->GetDrawable().SetFont(juce::Font(30.0f), true);
    button->AddListener(this);
    Button* raw = button.get();
    mPending.push_back(std::move(button));
    return raw;
}

void DispersionPanel::UpdateAfterChildrenLoading()
{
    for (auto& child : mPending)
    {
        // The drawable's parent and context are set before the child becomes visible. Then
        // release() gives up the pointer's ownership as the child joins the panel's named
        // children.
        child->GetDrawable().SetParent(&GetDrawable());
        child->SetDrawableContext(GetDrawableContext());
        addAndMakeVisible(child.get());
        AddNamedChild(child.release());
    }
    mPending.clear();
    // Nothing has changed in the model yet, so the first filling of the sliders is started by
    // hand.
    ParameterValueChanged(-1);
}

int32_t DispersionPanel::ShownSelection() const
{
    const int32_t shown = mSelection != nullptr ? mSelection->GetParamIdxDisplayed() : 0;
    // Keeps the index within the tables, so that adding 1 gives a valid place in mIds: 0 to 3 for
    // 4 values. The inner max keeps the upper bound from falling below the lower one when there
    // are no values.
    return std::clamp(shown, 0, std::max(mValueCount - 1, 0));
}

// Returns a copy of a parameter's data block as floats. The id must be one that this panel has a
// controller for, since the result of the lookup is used directly.
std::vector<float> DispersionPanel::TableOf(int32_t inParamId) const
{
    std::vector<float> values;
    const DeclarativeUI::DataBlock data = GetParameterController(inParamId)->GetData();
    // A null block gives an empty table, and bytes that don't fill a whole float are dropped: 10
    // bytes give 2 values. Copying with memcpy avoids any demand on the alignment of the block.
    values.resize(data.mData != nullptr ? data.mSize / sizeof(float) : 0);
    if (!values.empty())
        std::memcpy(values.data(), data.mData, values.size() * sizeof(float));
    return values;
}

// The id is ignored: whether the selection, a table or an LED changed, the shown table is loaded
// again.
void DispersionPanel::ParameterValueChanged(int32_t /*inParamId*/)
{
    if (mValueCount == 0)
        return;
    // The list follows the same change: its shown value is the parameter's.
    if (mSelection != nullptr)
        mSelection->UpdateViewFromModel(-1);
    // The list has to be refreshed first, because the selection is read from it. Selection 2 loads
    // mIds[3], as entry 0 is the selection parameter itself.
    const std::vector<float> values = TableOf(int32_t(mIds[size_t(ShownSelection() + 1)]));
    mUpdating = true;
    // Stops at the shorter of the two: surplus values are not shown, and sliders without a value
    // keep the one they had.
    for (size_t i = 0; i < values.size() && i < mSliderViews.size(); ++i)
        mSliderViews[i]->SetValue(values[i]);
    mUpdating = false;
}

// Stores the values of all sliders as the shown parameter's whole table, so even one moved slider
// rewrites the block, with one float per voice.
void DispersionPanel::WriteShownTable()
{
    std::vector<float> values;
    for (DispersionSlider* slider : mSliderViews)
        values.push_back(slider->GetValue());
    SetParamData(int32_t(mIds[size_t(ShownSelection() + 1)]),
                 {reinterpret_cast<const uint8_t*>(values.data()), uint32_t(values.size() * sizeof(float))}, true);
}

void DispersionPanel::Reset()
{
    // Affects only the shown table. Each SetValue writes the table again, and after the last one
    // all its values are 0.
    for (DispersionSlider* slider : mSliderViews)
        slider->SetValue(0.0f);
}

// Writes one line per table in the form that ImportText reads, such as "Name : 0.500000,
// -0.250000". An empty table leaves nothing after the separator.
std::string DispersionPanel::ExportText()
{
    std::string text;
    for (int32_t i = 0; i < mValueCount; ++i)
    {
        text += mNames[size_t(i + 1)] + " : ";
        const std::vector<float> values = TableOf(int32_t(mIds[size_t(i + 1)]));
        for (size_t k = 0; k < values.size(); ++k)
            text += (k == 0 ? "" : ", ") + SixDecimals(values[k]);
        text += "\n";
    }
    return text;
}

void DispersionPanel::ImportText(const std::string& inText)
{
    std::istringstream lines(inText);
    std::string line;
    while (std::getline(lines, line))
    {
        // getline splits at the line feed only, so text with Windows line ends leaves a carriage
        // return to remove.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t separator = line.find(" : ");
        const std::string name = line.substr(0, separator);
        const int32_t at = PositionOf(mNames, name);
        // Lines with an unknown name or without a separator are skipped. This test must come
        // before the substring below, which relies on a found separator.
        if (at < 0 || separator == std::string::npos)
            continue;
        std::vector<float> values;
        bool readable = true;
        const std::string rest = line.substr(separator + 3);
        // Walks through the values: in "0.5, 1" the comma at 3 moves from to 5, and after the last
        // value it becomes 7, past the length of 6. The <= lets an empty remainder be parsed once,
        // so it counts as unreadable and keeps the table.
        for (size_t from = 0; readable && from <= rest.size();)
        {
            const size_t comma = rest.find(", ", from);
            const std::string part = rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            char* end = nullptr;
            const float value = std::strtof(part.c_str(), &end);
            // strtof leaves end at the start when it finds no number. Text after a number is not
            // checked, so "0.5x" reads as 0.5.
            readable = end != part.c_str();
            values.push_back(value);
            from = comma == std::string::npos ? rest.size() + 1 : comma + 2;
        }
        // A value that is not a number leaves that table as it was.
        if (!readable)
            continue;
        SetParamData(int32_t(mIds[size_t(at)]),
                     {reinterpret_cast<const uint8_t*>(values.data()), uint32_t(values.size() * sizeof(float))}, true);
    }
}

void DispersionPanel::Choose(bool inSave, std::function<void(DispersionPanel&, const juce::File&)> inChosen)
{
    IFileChooser::Request request;
    request.mMode = inSave ? IFileChooser::Mode::Save : IFileChooser::Mode::File;
    request.mTitle = inSave ? "Export" : "Import";
    request.mWildcard = "*";
    // The answer may arrive after the panel is gone; the safe pointer is then null and the
    // callback does nothing. An empty file list, as after cancelling, is ignored too.
    juce::Component::SafePointer<DispersionPanel> self(this);
    mChooser->Choose(request, [self, chosen = std::move(inChosen)](const std::vector<juce::File>& inFiles) {
        if (self != nullptr && !inFiles.empty())
            chosen(*self, inFiles.front());
    });
}

void DispersionPanel::Export()
{
    Choose(true, [](DispersionPanel& ioPanel, const juce::File& inFile) {
        juce::FileOutputStream out(inFile);
        if (!out.openedOk())
            return;
        // JUCE opens an existing file for appending, so the stream is moved to the start and cut
        // there. Otherwise the new text would follow the old contents.
        out.setPosition(0);
        out.truncate();
        std::istringstream lines(ioPanel.ExportText());
        for (std::string line; std::getline(lines, line);)
        {
            // The two false arguments select UTF-8 without a byte-order mark.
            out.writeText(ToJuceString(line + "\n"), false, false, nullptr);
            out.flush();
        }
    });
}

void DispersionPanel::Import()
{
    Choose(false, [](DispersionPanel& ioPanel, const juce::File& inFile) {
        ioPanel.ImportText(inFile.loadFileAsString().toStdString());
    });
}

void DispersionPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                              const juce::MouseEvent& /*inEvent*/)
{
    // The sender is recognised by its address, so these pointers must stay those of the attached
    // buttons.
    if (inComponent == mResetButton)
        Reset();
    else if (inComponent == mExportButton)
        Export();
    else if (inComponent == mImportButton)
        Import();
}

} // namespace Corvane::JuceCorvaneLib
