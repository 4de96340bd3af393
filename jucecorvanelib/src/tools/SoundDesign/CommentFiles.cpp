// The comment, artist and spelling files of a pack: written to the export folder, and the
// comments read back into the preset files.

#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignerModeController.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PathSafety.h"
#include "jucecorvanelib/src/tools/SoundDesign/SoundDesignFiles.h"

#include <boost/filesystem/path.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
// Returns a closed stream both when the pack name cannot be part of a file name and when opening
// fails, so one is_open test covers both. An existing export is overwritten, and binary mode keeps
// "\n" as written on every platform.
std::ofstream OpenExport(const std::string& folder, const std::string& pack, const std::string& suffix)
{
    std::ofstream out;
    if (IsFileNamePart(pack))
        out.open(folder + "/" + pack + suffix, std::ios::binary | std::ios::trunc);
    return out;
}
} // namespace

// Writes one "path;comment" line for each preset. The path is relative because ImportCommentLine
// joins it to the presets folder again. The comments come from the listed ids, so no preset file
// is opened.
void SoundDesignerModeController::ExportComments()
{
    SetMessage("Exporting comments to text", eMessage_Success);
    const std::vector<PresetDataId> presets = GetPresets();
    std::ofstream out = OpenExport(ResolveExportFolder(), mPackName, "_COMMENTS.csv");
    mProgress = 0.0;
    if (!out.is_open())
    {
        // Progress is also set to its end on failure, so that it does not stay at 0.
        mProgress = 1.0;
        SetMessage("Error when trying to open file", eMessage_Error);
        return;
    }
    for (const PresetDataId& id : presets)
    {
        out << RelativePresetPath(id) << ";" << CsvText(id.mComment) << "\n";
        AddProgress(1.0 / double(presets.size()));
    }
    out.close();
    mProgress = 1.0;
    SetMessage("Successfully exported comments to text", eMessage_Success);
}

// Returns an empty string on success and otherwise the message to show. The whole preset is read
// and written back with only its comment changed.
std::string ImportCommentLine(const std::string& inRoot, const std::string& inLine)
{
    // The first comma or semicolon ends the path, so the path can hold neither, while the comment
    // may hold both. Bass/Sub;"Warm, deep" gives the path Bass/Sub and the comment Warm, deep.
    const auto separator = inLine.find_first_of(",;");
    if (separator == std::string::npos)
        return "Bad formatted: " + inLine;
    std::string comment = inLine.substr(separator + 1);
    // Needs two characters, so that a lone quote is not taken for both the opening and the closing
    // one.
    if (comment.size() >= 2 && comment.front() == '"' && comment.back() == '"')
        comment = comment.substr(1, comment.size() - 2);
    // The path comes from the file: only a preset inside the presets folder is rewritten.
    const boost::filesystem::path full = boost::filesystem::path(inRoot) / inLine.substr(0, separator);
    PresetData preset;
    // The folder test must stay first: it short-circuits, so a file outside the presets folder is
    // not even read.
    if (!IsInsideFolder(inRoot, full) || !ReadPresetFile(full.string(), preset, eReadPreset_Upgrade))
        return "Cannot load preset " + inLine;
    preset.mId.mComment = comment;
    if (!WritePresetFile(full.string(), preset))
        return "Cannot write comment for " + inLine;
    return {};
}

// Stops at the first line that fails; presets from earlier lines keep their new comments. A blank
// line has no separator, so it counts as badly formatted and ends the import. Cancelling is
// checked before each line and leaves without a final message.
void SoundDesignerModeController::ImportComments()
{
    SetMessage("Importing comments into presets", eMessage_Info);
    std::error_code error;
    std::ifstream in;
    if (fs::exists(mSelectedFilePath, error))
        in.open(mSelectedFilePath, std::ios::binary);
    if (!in.is_open())
    {
        SetMessage("Error when trying to open file", eMessage_Error);
        return;
    }
    const std::string root = GetPresetsRoot();
    std::string line;
    while (std::getline(in, line))
    {
        if (IsCancelRequested())
            return;
        const std::string failure = ImportCommentLine(root, line);
        if (!failure.empty())
        {
            SetMessage(failure, eMessage_Error);
            return;
        }
    }
    SetMessage("Successfully import comments into presets", eMessage_Success);
}

void SoundDesignerModeController::ExportArtists()
{
    SetMessage("Exporting artists to csv", eMessage_Success);
    mProgress = 0.0;
    // Both a failed open and an exception end in the same message, and the log gets the
    // exception's own text.
    try
    {
        const std::vector<PresetDataId> presets = GetPresets();
        std::ofstream out = OpenExport(ResolveExportFolder(), mPackName, "_ARTISTS.csv");
        if (out.is_open())
            for (const PresetDataId& id : presets)
            {
                out << id.mName << ";" << id.mArtist << "\n";
                AddProgress(1.0 / double(presets.size()));
            }
        else
            SetMessage("Error when trying to open file", eMessage_Error);
    }
    catch (const std::exception& exception)
    {
        CLOG_ERROR("preset", "Could not generate artist file for pack ", exception.what());
        SetMessage("Error when trying to open file", eMessage_Error);
    }
    // Placed after the catch so that progress reaches its end on success, failed open and
    // exception alike.
    mProgress = 1.0;
}

// Writes the stored findings of an earlier validation, one message per line, and checks nothing
// itself. The file name is fixed, so each export overwrites the last one in that folder, whatever
// the pack.
void SoundDesignerModeController::ExportSpellIssues()
{
    SetMessage("Exporting spell issues to text", eMessage_Success);
    std::ofstream out(ResolveExportFolder() + "/preset_spell_issues.txt", std::ios::binary | std::ios::trunc);
    mProgress = 1.0;
    if (!out.is_open())
    {
        SetMessage("Error when trying to open file", eMessage_Error);
        return;
    }
    // Without a validation's comment findings the report is empty.
    const auto found = mWarnings.mFindings.find(44);
    if (found != mWarnings.mFindings.end())
        for (const auto& result : found->second)
            out << result.message << "\n";
    out.close();
    SetMessage("Successfully exported spell issues to text", eMessage_Success);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
