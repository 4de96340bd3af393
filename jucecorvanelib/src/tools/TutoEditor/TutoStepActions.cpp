// The step editor's two actions: the spelling check of the step's texts, and the capture of the
// plug-in's current state as the preset the step preloads.

#include "jucecorvanelib/src/tools/TutoEditor/SubstepComponent.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoStepEditor.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <hunspell/hunspell.hxx>

#include <cstring>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace
{
namespace fs = std::filesystem;

// The current parameter values as a preset file in the presets root's "tmp" folder, beside the
// tutorials' folder it moves to. A preset without a name is written as "Tutorial step" (its name
// would make the path the folder itself).
bool SaveCurrentStateAsTempPreset(IPresetManager& ioManager, std::string& outPath)
{
    const PresetData preset = ioManager.GetCurrentPresetData();
    outPath = GetPresetsFolderPath() + "/tmp/" + (preset.mId.mName.empty() ? "Tutorial step" : preset.mId.mName);
    return WritePresetFile(outPath, preset);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void AppendSpellWarnings(Hunspell& ioSpeller, const std::string& inText, std::vector<std::string>& ioWarnings)
{
    size_t at = 0;
    while (at < inText.size())
    {
        while (at < inText.size() && IsSpace(inText[at]))
            ++at;
        const size_t start = at;
        while (at < inText.size() && !IsSpace(inText[at]))
            ++at;
        if (start == at)
            break;
        std::string word = inText.substr(start, at - start);
        if (std::strchr("?,;:!+&-.", word.back()) != nullptr)
            word.pop_back();
        if (word.empty() || ioSpeller.spell(word))
            continue;
        const std::vector<std::string> suggestions = ioSpeller.suggest(word);
        if (suggestions.empty())
            continue;
        std::string line = word + " -> ";
        for (const std::string& suggestion : suggestions)
            line += suggestion + " ";
        ioWarnings.push_back(line);
    }
}

namespace
{

} // namespace

void TutoStepEditor::CheckSpelling()
{
    mController->mSpellWarnings.clear();
    for (int i = 0; i < mSubstepList.getNumChildComponents(); ++i)
        if (auto* row = dynamic_cast<SubstepComponent*>(mSubstepList.getChildComponent(i));
            row != nullptr && mController->mSpellChecker != nullptr)
            AppendSpellWarnings(*mController->mSpellChecker, row->GetTextEditor().getText().toStdString(), mController->mSpellWarnings);
    while (mWarningList.getNumChildComponents() > 0)
        delete mWarningList.getChildComponent(mWarningList.getNumChildComponents() - 1);
    for (const std::string& line : mController->mSpellWarnings)
    {
        auto* label = new juce::Label();
        label->setText(ToJuceString(line), juce::dontSendNotification);
        label->setFont(juce::Font(float(mWarningLineHeight)));
        mWarningList.addAndMakeVisible(label);
    }
    resized();
    repaint();
}

void TutoStepEditor::CaptureStepPreset()
{
    StepController* step = mController->GetCurrentStep();
    if (step == nullptr || mController->mPresetManager == nullptr)
        return;
    std::string temporary;
    const bool written = SaveCurrentStateAsTempPreset(*mController->mPresetManager, temporary);
    const fs::path tutorial(mController->mTutoPath);
    const std::string stem = tutorial.filename() == "." || tutorial.filename() == ".." ? tutorial.filename().string()
                                                                                       : tutorial.stem().string();
    const std::string name = stem + "_Step" + std::to_string(mController->GetCurrentStepPosition());
    const std::string destination = mController->mTutorialsFolder + "/" + name;
    const std::string reference = mController->mTutorialsSubfolder + "/" + name;
    std::error_code error;
    // A preset that could not be written costs the step nothing: its former file stays.
    if (!written || !fs::is_regular_file(temporary, error))
    {
        CLOG_ERROR("TutoEditor", "[CaptureStepPreset] Could not write the current state to ", temporary);
        return;
    }
    const auto failed = [&](const char* inWhat) {
        CLOG_ERROR("TutoEditor", "[CaptureStepPreset] ", inWhat, " ", destination, ": ", error.message());
    };
    if (!fs::exists(fs::status(mController->mTutorialsFolder, error)) && !fs::create_directory(mController->mTutorialsFolder, error))
        return failed("Could not create the folder of");
    if (fs::exists(fs::symlink_status(destination, error)) && !fs::remove(destination, error))
        return failed("Could not remove");
    fs::rename(temporary, destination, error);
    if (error)
        return failed("Could not move the preset to");
    fs::remove(temporary, error);
    if (step->mScreenNode != nullptr)
    {
        step->mPreset = reference;
        rapidxml::xml_document<char>& document = mController->GetDocument();
        char* value = document.allocate_string(reference.c_str(), reference.size() + 1);
        if (auto* preset = step->mScreenNode->first_attribute("preset"))
            preset->value(value, reference.size());
        else if (!reference.empty())
            step->mScreenNode->append_attribute(document.allocate_attribute(document.allocate_string("preset"), value, 0,
                                                                            reference.size()));
    }
    OnTutoChanged();
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
