/*
 * Puts a user's sample into a sample parameter through the samples manager and keeps the button's
 * error state in step with the manager's answers. Slots bring in a path: the checked way opens the
 * file and compares its length with the limits before it joins the direct way, LoadSample, which
 * stores the path, emits the name signals and records the status. Clearing is loading the empty
 * path. The manager can be exchanged or disappear during the loader's life, so the code that loads
 * or clears tests the shared pointer first.
 */
#include "jucecorvanelib/src/widgets/SampleLoader.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Text = const std::string&;
constexpr const char* kSampleTitle = "sample-object";
constexpr const char* kShortNameTitle = "sample-short-name";
constexpr int32_t kLoaderErrorPopup = 4;

// The last component after '/' or '\'.
std::string FileNameOf(const std::string& inPath)
{
    // A path that ends in a separator yields an empty name, which is why SetShortName strips
    // trailing separators before it calls this.
    const size_t slash = inPath.find_last_of("/\\");
    return slash == std::string::npos ? inPath : inPath.substr(slash + 1);
}

// The part before the last point; names without one, "." and ".." stay whole.
std::string WithoutExtension(const std::string& inName)
{
    const size_t point = inName.rfind('.');
    if (point == std::string::npos || inName == "." || inName == "..")
        return inName;
    return inName.substr(0, point);
}

// Six decimals, then trailing zeros and a trailing point dropped: 1.5, 2.
std::string SecondsText(float inSeconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(inSeconds));
    std::string out(text);
    // The point stops the loop, so zeros of the whole part survive: 10 is printed as "10.000000",
    // shrinks to "10." and ends as "10".
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

// The default applies only when the lookup finds no attribute. An attribute whose text does not
// start with a number is read as 0 by strtoull.
uint64_t ReadMilliseconds(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                          const char* inName, uint64_t inDefault)
{
    const rapidxml::xml_attribute<char>* attribute = XMLUtils::FindAttribute(inName, inNode, inStyle);
    if (attribute == nullptr)
        return inDefault;
    return std::strtoull(std::string(XMLUtils::AttributeText(attribute)).c_str(), nullptr, 10);
}
} // namespace

SampleLoader* SampleLoader::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared)
{
    const ToggleAttributes toggle = ReadToggleAttributes(inNode, ioShared);
    SParameterAttribute params = ParametersAttributes::ReadParamAttributes(inNode, inName, ioShared, "param", 5);
    // When mParamId is set, it goes to the front of the lists under the sample title, unless the
    // first name already is that title. Id and name are inserted together, so the two lists keep
    // matching by position.
    if (params.mParamId != -1 && (params.mParamNames.empty() || params.mParamNames.front() != kSampleTitle))
    {
        params.mParamIds.insert(params.mParamIds.begin(), uint32_t(params.mParamId));
        params.mParamNames.insert(params.mParamNames.begin(), kSampleTitle);
    }
    if (ioShared.mSamplesManager == nullptr)
        throw CException("[SAMPLE LOADER] Unable to find samples manager", "ISampleLoader", 0);
    auto loader = std::make_unique<SampleLoader>(
        inName, toggle.mIsToggle, *ioShared.mSamplesManager,
        ParametersAttributes::ParamListDescriptionOf(params, {kSampleTitle, kShortNameTitle}));
    // The short name may be absent, the sample may not. Throwing here destroys the loader through
    // its unique_ptr, and the destructor takes it off the manager's listeners again.
    if (loader->mParamIds[kSample] == -1)
        throw CException(inName + ": Missing required parameter " + kSampleTitle + ".", __FILE__, __LINE__);
    loader->SetToggleAttributes(toggle);
    const rapidxml::xml_node<char>* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    loader->mShowMessagePopup =
        XMLUtils::GetBoolAttribute("show-message-popup", inNode, style, true, ioShared.mDoubleConstants);
    loader->mMaxDurationMs = ReadMilliseconds(inNode, style, "max-duration", loader->mMaxDurationMs);
    loader->mMinDurationMs = ReadMilliseconds(inNode, style, "min-duration", loader->mMinDurationMs);
    return loader.release();
}

SampleLoader::SampleLoader(const std::string& inName, bool inIsToggle, ISamplesManager& ioManager,
                           DeclarativeUI::ParamListDescription inDescription)
    : Button(inName, inIsToggle),
      IViewControlledWithParamList(this, std::move(inDescription), 2),
      mSamplesManager(&ioManager)
{
    mSamplesManager->AddListener(this);
    RegisterSignal("SampleLoaded", DeclarativeUI::SignatureIndexOf<void()>, &mSampleLoaded);
    const auto sampleId = [this] { return mParamIds[kSample]; };
    RegisterSlot<void(Text)>("FileSelected", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [this, sampleId](Text inPath) { LoadSample(inPath, sampleId()); });
    RegisterSlot<void(Text)>("FileSelectedChecked", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [this](Text inPath) { CheckAndLoad(inPath); });
    RegisterSlot<void()>("FileDeleted", DeclarativeUI::SignatureIndexOf<void()>,
                         [this, sampleId] { LoadSample({}, sampleId()); });
    RegisterSignal("SampleNameLoaded", DeclarativeUI::SignatureIndexOf<void(Text)>, &mSampleNameLoaded);
    RegisterSignal("SampleNameLoadedNoExt", DeclarativeUI::SignatureIndexOf<void(Text)>, &mSampleNameLoadedNoExt);
    RegisterSlot<void(Text)>("ClearIfMatchCurrent", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [this, sampleId](Text inPath) { ClearIfMatch(inPath, false, sampleId()); });
    RegisterSlot<void(Text)>("ClearIfMatchCurrentFolder", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [this, sampleId](Text inPath) { ClearIfMatch(inPath, true, sampleId()); });
    const auto clearAny = [this](Text inPath, bool inFolder) {
        if (mSamplesManager == nullptr)
            return;
        for (const int32_t id : mSamplesManager->GetSampleIds())
            ClearIfMatch(inPath, inFolder, id);
    };
    RegisterSlot<void(Text)>("ClearIfMatchAny", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [clearAny](Text inPath) { clearAny(inPath, false); });
    RegisterSlot<void(Text)>("ClearIfMatchAnyFolder", DeclarativeUI::SignatureIndexOf<void(Text)>,
                             [clearAny](Text inPath) { clearAny(inPath, true); });
}

SampleLoader::~SampleLoader()
{
    if (mSamplesManager != nullptr)
        mSamplesManager->RemoveListener(this);
    mFile.close();
}

void SampleLoader::InitAfterAllGUILoaded(SShared& ioShared)
{
    Button::InitAfterAllGUILoaded(ioShared);
    if (!mShowMessagePopup)
        return;
    // With the popup switched off the pointer stays null, and so it does when the component found
    // is no IMessagePopup; Refuse then stays silent.
    mPopup = dynamic_cast<IMessagePopup*>(GetRequiredComponent(ioShared, "MessagePopup", GetTitle(), ""));
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    if (mSamplesManager == nullptr)
        return;
    Button::UpdateAfterChildrenLoading();
    // A reference that is already stored is resolved here only to learn its status. LoadSample is
    // not involved, so this step emits no signals and writes no parameter.
    const AudioSample sample = mSamplesManager->GetSample(mParamIds[kSample]);
    if (sample.GetText().empty())
        return;
    std::string path;
    OnLoadStatus(mSamplesManager->ResolveSamplePath(sample, path), path);
}

bool SampleLoader::CheckAndLoad(const std::string& inPath)
{
    // The empty path opens nothing: the header examined before decides (a fresh loader refuses).
    const bool opened = mFile.open(inPath.c_str(), Sndfile::kReadMode);
    const int64_t frames = mFile.mInfo.frames;
    const int32_t rate = mFile.mInfo.samplerate;
    // The values needed are copied first and the file is closed at once, so this object no longer
    // holds it open when the manager is given the same path.
    mFile.close();
    if (!opened || frames <= 0 || rate <= 0)
    {
        Refuse("An error happened while opening the sample. " + mFile.strerror());
        return false;
    }
    // A frame count whose product with 1000 does not fit counts as too long.
    const bool overflows = uint64_t(frames) > std::numeric_limits<uint64_t>::max() / 1000;
    // Whole milliseconds, rounded down: 66150 frames at 44100 Hz give 66150000 / 44100 = 1500.
    // Both limits are inclusive, so a maximum of 1500 still accepts this file. The test above has
    // ruled out a zero rate.
    const uint64_t duration = overflows ? std::numeric_limits<uint64_t>::max() : uint64_t(frames) * 1000 / uint64_t(rate);
    if (!overflows && mMinDurationMs <= duration && duration <= mMaxDurationMs)
    {
        LoadSample(inPath, mParamIds[kSample]);
        // LoadSample ends in OnLoadStatus, which has just set or cleared mErrorText, so the text
        // tells how this load went.
        return mErrorText.empty();
    }
    if (overflows || duration > mMaxDurationMs)
        Refuse("Sample is longer than " + std::to_string(mMaxDurationMs / 1000) + " seconds ");
    else
        Refuse("Sample is shorter than " + SecondsText(float(mMinDurationMs) * 0.001f) + " seconds ");
    return false;
}

void SampleLoader::Refuse(const std::string& inText)
{
    if (mPopup == nullptr)
        return;
    mPopup->SetType(kLoaderErrorPopup);
    mPopup->SetMessage(inText);
    mPopup->FitToMessage(inText);
    mPopup->Open();
}

void SampleLoader::LoadSample(const std::string& inPath, int32_t inParamId)
{
    if (mSamplesManager == nullptr)
        return;
    // The manager gets the path before any signal goes out, so slots run after the change, not
    // before it. The signals are sent whatever the status, and the empty path sends empty names,
    // which lets a display go blank.
    const int32_t status = mSamplesManager->SetSamplePath(inPath, inParamId, true);
    const std::string name = FileNameOf(inPath);
    mSampleNameLoaded(name);
    mSampleNameLoadedNoExt(WithoutExtension(name));
    mSampleLoaded();
    if (mParamIds[kShortName] != -1 && status == ISamplesManager::kFound)
        SetShortName(inPath);
    OnLoadStatus(status, inPath);
}

void SampleLoader::OnLoadStatus(int32_t inStatus, const std::string&)
{
    // Having no sample is a normal state, so clearing also removes an earlier error. For other
    // statuses the text is one fixed word and the reason goes to the log.
    if (inStatus == ISamplesManager::kFound || inStatus == ISamplesManager::kNoSample)
        mErrorText.clear();
    else
    {
        mErrorText = "Error";
        CLOG_ERROR("internal", "[SAMPLE LOADER] Error loading sample: ", SampleStatusText(inStatus));
    }
    repaint();
}

void SampleLoader::SetShortName(const std::string& inPath)
{
    std::string path = inPath;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    std::string name = WithoutExtension(FileNameOf(path));
    const int32_t id = mParamIds[kShortName];
    // The data has a fixed size, so a longer name is cut and a shorter one is filled with zeros
    // that wipe the rest of an earlier name. With 8 bytes, "kick" gets four zeros, while
    // "LongSnare" becomes "LongSnar" without a closing zero.
    name.resize(GetParameterController(id)->GetDataSize(), '\0');
    SetParamData(id, {reinterpret_cast<const uint8_t*>(name.data()), uint32_t(name.size())}, true);
}

void SampleLoader::ClearIfMatch(const std::string& inPath, bool inFolder, int32_t inParamId)
{
    if (mSamplesManager == nullptr)
        return;
    const AudioSample sample = mSamplesManager->GetSample(inParamId);
    // The stored length is capped by the buffer's size, so the copy stays inside the buffer
    // whatever length the sample carries.
    std::string text(sample.text.data(), std::min<uint64_t>(sample.length, sample.text.size()));
    if (inFolder)
    {
        const size_t slash = text.rfind('/');
        text = slash == std::string::npos ? std::string() : text.substr(0, slash);
    }
    if (inPath.find(text) != std::string::npos || text.find(inPath) != std::string::npos)
        LoadSample({}, inParamId);
}

void SampleLoader::OnSampleStatusChanged(int32_t inSampleId, int32_t inStatus, const std::string& inPath)
{
    if (inSampleId != mParamIds[kSample])
        return;
    OnLoadStatus(inStatus, inPath);
    if (mParamIds[kShortName] != -1)
        SetShortName(inPath);
}

void SampleLoader::OnSamplesManagerRemoved(ISamplesManager& inManager)
{
    // Null tells the destructor and the loading methods that there is no manager left to call.
    // Another manager's removal changes nothing.
    if (&inManager == mSamplesManager)
        mSamplesManager = nullptr;
}

void SampleLoader::OnSamplesManagerChanged(ISamplesManager& inOld, ISamplesManager& inNew)
{
    // Leaving the old manager before joining the new one keeps the loader registered with the same
    // manager that its destructor will unregister from.
    inOld.RemoveListener(this);
    mSamplesManager = &inNew;
    mSamplesManager->AddListener(this);
}

} // namespace Corvane::JuceCorvaneLib
