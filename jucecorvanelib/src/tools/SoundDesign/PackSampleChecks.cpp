/*
 * Checks the samples a preset refers to against the instrument's factory sample folder and repairs
 * what it can. GetSampleHelper reads from an XML description which parameters of an instrument
 * hold samples, and CheckPresetSamples walks those parameters in the preset's data. Each stored
 * path is resolved in two places, the component's data folder and the installed resources, and
 * must stay inside both. Depending on the case a slot is emptied, a file is copied or the preset
 * is pointed at another file. Problems are returned as text, and a separate flag tells the caller
 * that the preset's data was modified.
 */
#include "jucecorvanelib/src/tools/SoundDesign/PackSampleChecks.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/AudioSample.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// A missing attribute and a text that does not start with a number both give 0, so callers cannot
// tell them from a written 0.
int32_t IntegerAttribute(const xml_tools::Node* node, const char* name)
{
    const xml_tools::Attribute* attribute = node->first_attribute(name);
    return attribute != nullptr ? int32_t(std::strtol(attribute->value(), nullptr, 10)) : 0;
}

std::string TextAttribute(const xml_tools::Node* node, const char* name)
{
    const xml_tools::Attribute* attribute = node->first_attribute(name);
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

bool IsFactorySample(const std::string& path)
{
    // Without a slash, find returns npos and the whole text is compared. "Factory/Kick/a.wav"
    // counts as a factory sample, "User/Factory/a.wav" does not.
    const std::string first = path.substr(0, path.find('/'));
    return first == "Factory" || first == "Corvane" || first == "PrismaticTides";
}

bool Exists(const std::string& path)
{
    std::error_code error;
    // The overload with an error code returns false on a failure, where the other one would throw.
    return fs::exists(path, error);
}

// The stored path joined to the samples folder, when it stays inside that folder; empty
// otherwise (a path from a pack never reaches beyond it).
std::string Inside(const std::string& folder, const std::string& path)
{
    // An absolute path is refused first because joining it with operator/ would drop the folder
    // altogether.
    if (path.empty() || path.front() == '/')
        return {};
    // Compared as text, without touching the disk. "a/../b.wav" normalises to b.wav and is
    // accepted; "../x.wav" yields a relative path that starts with ".." and is refused.
    const fs::path normal = (fs::path(folder) / path).lexically_normal();
    const auto relative = normal.lexically_relative(fs::path(folder).lexically_normal());
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return {};
    // A plain concatenation, so the folder must end with a slash, as both callers' folders do. The
    // path is returned as stored, not normalised.
    return folder + path;
}

void Store(PresetData& preset, const std::string& param, const AudioSample& sample)
{
    preset.mDataValues[param] = AudioSample::Serialize(sample);
}
} // namespace

SampleCheckFolders SampleCheckFolders::Defaults()
{
    return {GetParentFolder(Resources::GetBinaryFolder()), GetParentFolder(Resources::GetInstance()->GetResourcesFolder())};
}

std::string SampleCheckFolders::DescriptionFile() const
{
    return binaryParent + "/jucecorvanelib/data/resources/samples/SamplesParameters.xml";
}

// GetSampleHelper uses this list only to decide whether an absent description deserves an error in
// the log; it does not limit which instruments are checked.
bool InstrumentHasSamples(InstrumentId id)
{
    static const std::set<InstrumentId> withSamples = {15, 22, 26, 34, 35, 52, 53, 60, 66, 67, 69, 71,
                                                       75, 77, 78, 82, 84, 86, 87, 89, 96, 101, 102};
    return withSamples.count(id) != 0;
}

// Returns nothing when the description is absent, cannot be parsed or has no samples for the
// instrument; the check then treats the preset as having nothing to verify.
std::optional<SampleHelper> GetSampleHelper(InstrumentId id, const SampleCheckFolders& folders)
{
    const std::string file = folders.DescriptionFile();
    std::error_code error;
    if (!fs::exists(file, error))
    {
        CLOG_ERROR("sample", "[GetSampleHelper] SamplesParameters.xml file not existing.");
        return std::nullopt;
    }
    // The nodes are walked through raw pointers while document and buffer are alive. Both end with
    // this function, so the helper takes copies of the texts.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    xml_tools::Node* root = nullptr;
    // Errors thrown while loading, or by the test for a root node, end as a log entry and an empty
    // result and do not reach the caller.
    try
    {
        root = xml_tools::LoadRootNode(file, document, buffer, false);
        xml_tools::CheckRequiredNode(root, __FILE__, __LINE__, "rootnode", "");
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("sample", "[GetSampleHelper] ", exception.what());
        return std::nullopt;
    }
    const std::string base = GetInstrumentBaseName(id);
    for (const xml_tools::Node* node = root->first_node(); node != nullptr; node = node->next_sibling())
    {
        if (std::string(node->name(), node->name_size()) != "samplesmanager" || TextAttribute(node, "value") != base)
            continue;
        SampleHelper helper;
        const InstrumentInfo* info = GetInstrumentInfo(id);
        helper.folderName = info != nullptr ? info->slug : std::string();
        helper.exportAll = IntegerAttribute(node, "export-all") > 0;
        for (const xml_tools::Node* sample = node->first_node("sample"); sample != nullptr;
             sample = sample->next_sibling("sample"))
        {
            // Both lists grow together, so the same index in samples and exportSubfolders means
            // the same sample.
            helper.samples.push_back({TextAttribute(sample, "param"), IntegerAttribute(sample, "preview")});
            helper.exportSubfolders.push_back(TextAttribute(sample, "export-subfolder"));
        }
        // A matching node without samples does not end the search; a later node for the same
        // instrument can still supply them.
        if (!helper.samples.empty())
            return helper;
    }
    if (InstrumentHasSamples(id))
        CLOG_ERROR("sample", "[GetSampleHelper] The instrument ", base,
                   " has samples but no samplesmanager node defined in SamplesParameters.xml");
    return std::nullopt;
}

// The loop treats every sample parameter on its own, so one problem does not keep the others from
// being checked. An empty return means no problem was reported; a missing description or folder
// also gives that.
std::string CheckPresetSamples(PresetData& preset, bool& changed, const SampleCheckFolders& folders)
{
    // Reset here, so a value left over from the caller's earlier use cannot be taken for a change.
    changed = false;
    std::string report;
    const InstrumentId id = ToInstrumentId(preset.mId.mInstrument);
    const std::string& n = preset.mId.mName;
    const std::optional<SampleHelper> helper = GetSampleHelper(id, folders);
    if (!helper)
        return report;
    const InstrumentInfo* info = GetInstrumentInfo(id);
    const std::string k = info != nullptr ? info->code : std::string();
    const std::string name = GetInstrumentName(id, true);
    const std::string c = folders.binaryParent + "/" + k;
    const std::string f = c + "/data/sample/" + name + "/";
    const std::string u = folders.resourcesParent + "/sample/" + name + "/";
    // Without the component's sample folder there is nothing to compare with, and the preset
    // passes unchanged.
    if (!Exists(c) || !Exists(f))
        return report;
    for (const SampleParameterInfo& parameter : helper->samples)
    {
        const auto found = preset.mDataValues.find(parameter.param);
        if (found == preset.mDataValues.end())
            continue;
        const AudioSample sample = AudioSample::Deserialize(found->second);
        // The length is capped by the stored length and the size of the array, and ends at the
        // first null character, so a full array without a terminator is not read past its end.
        const std::string x(sample.text.data(),
                            strnlen(sample.text.data(), std::min<std::size_t>(sample.length, AudioSample::kTextSize)));
        if (x.empty())
            continue;
        // A preview slot must not carry a sample. It is emptied and the preset marked as changed,
        // but nothing goes into the report.
        if (parameter.preview == 1)
        {
            CLOG_WARNING("sample", "Preview slot not empty for preset ", n, " : removing ", x, " from slot.");
            AudioSample empty = sample;
            empty.text.fill('\0');
            empty.length = 0;
            empty.rootIndex = -1;
            Store(preset, parameter.param, empty);
            changed = true;
            continue;
        }
        const std::string factoryCopy = Inside(f, x);
        const std::string installed = Inside(u, x);
        if (factoryCopy.empty() || installed.empty())
        {
            report += "Sample path outside the samples folder : " + x + " for preset " + n + "\n";
            continue;
        }
        // The file is already in the factory folder under the stored path, so neither a copy nor a
        // new path is needed.
        if (Exists(factoryCopy))
            continue;
        if (IsFactorySample(x))
        {
            if (!Exists(installed))
            {
                report += "Missing Factory Sample : " + installed + " not existing for preset " + n + "\n";
                continue;
            }
            std::error_code error;
            fs::create_directories(fs::path(factoryCopy).parent_path(), error);
            // The copy goes to the path the preset already stores, so the preset stays as it is. A
            // failed copy is logged but not added to the report.
            fs::copy_file(installed, factoryCopy, fs::copy_options::none, error);
            if (error)
                CLOG_ERROR("sample", "Error when trying to copy sample : ", installed, " in ", factoryCopy,
                           " \nError: ", error.message());
            CLOG_NOTICE("sample", "Copy Factory Sample : ", x, " from preset ", n, " in component ", k,
                        " samples folder : ", factoryCopy);
            continue;
        }
        // A user sample: the entry of the factory folder with its file name first in path order (not
        // the file system's).
        const std::string fileName = GetFileNameFromPath(x);
        std::string q;
        std::error_code error;
        // Stepping with increment(error) avoids an exception; an error ends the walk, and the best
        // match found until then is used.
        for (auto it = fs::recursive_directory_iterator(f, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error))
            if (it->path().filename() == fileName && (q.empty() || it->path().string() < q))
                q = it->path().string();
        if (q.empty())
        {
            report += "User Sample in preset : " + n + " not found in Factory : " + x + "\n";
            continue;
        }
        // Cuts the folder off the front, leaving the path as presets store it: with f =
        // "/c/sample/X/" and q = "/c/sample/X/User/kick.wav", r becomes "User/kick.wav".
        std::string r = q;
        r.erase(r.find(f), f.size());
        // A missing installed file is reported, yet the preset is still pointed at the factory
        // file. A file of another size is reported and the preset left alone, as equal names do
        // not mean equal samples; contents are not compared.
        if (!Exists(installed))
            report += "Fail to find non Factory sample : " + installed + " for preset " + n + "\n";
        else if (fs::file_size(installed, error) != fs::file_size(f + r, error))
        {
            report += "Sample " + x + " found but file not corresponding to the one in Factory for preset " + n + "\n";
            continue;
        }
        CLOG_NOTICE("sample", "Found User sample in Factory for preset ", n, ", changing path : ", x, " to ", r);
        AudioSample repointed = sample;
        repointed.text.fill('\0');
        // The last byte stays free for the terminator, and the stored length is that of the text
        // actually copied.
        const std::size_t kept = std::min<std::size_t>(r.size(), AudioSample::kTextSize - 1);
        std::memcpy(repointed.text.data(), r.data(), kept);
        repointed.length = kept;
        repointed.rootIndex = 0;
        Store(preset, parameter.param, repointed);
        changed = true;
    }
    // The whole report goes to the log as one entry; the factory import tests only whether it is
    // empty.
    if (!report.empty())
        CLOG_ERROR("sample", report);
    return report;
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
