// The toolbar's bulk operations: the migration of every tutorial's zones to the parents found in
// the live view, and the export of the loaded tutorial or of all of them with their presets (the
// latter also as a zip archive).

#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorToolbar.h"

#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/tools/TutoEditor/TutoEditorController.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

namespace fs = std::filesystem;

// Walks the player and the controller through each tutorial together: the player shows a step in
// the live view, the controller resolves its zones' parents against that view, and the results are
// patched into a text copy of the file. The file is written once, after its last step.
void TutoEditorToolbar::Migrate()
{
    TutorialAction* player = mController->mTutoAction;
    if (player == nullptr)
        return;
    for (const std::string& name : player->GetTutoNames())
    {
        CLOG_INFO("gui", "Migration", "Start migrating tuto: ", name);
        player->LoadTuto(player->GetTutoIdFromName(name));
        // A file that does not load is logged and skipped, so the other tutorials are still
        // migrated.
        try
        {
            mController->LoadTutoFromName(name);
        }
        catch (const std::exception& error)
        {
            CLOG_ERROR("gui", "Migration", "Can not load tuto file: ", name, " ", error.what());
            player->CloseTuto();
            continue;
        }
        std::string text = xml_tools::ReadFileToString(mController->mTutoPath);
        if (text.empty())
        {
            CLOG_WARNING("gui", "Migration", "Can not read tuto file: ", mController->mTutoPath);
            continue;
        }
        // The first screen is handled before the loop, with the patch starting at the beginning of
        // the text; the loop takes the steps from the second on.
        mController->ResolveZoneParents();
        mController->PatchZoneElements(text, 0);
        // Copying the indexes lets the loop address steps by position without holding an iterator
        // into the list across SelectStep.
        const std::vector<int> indexes = [&] {
            std::vector<int> found;
            for (const StepController& step : mController->GetSteps())
                found.push_back(step.mIndex);
            return found;
        }();
        size_t p = 0;
        for (size_t i = 1; i < indexes.size(); ++i)
        {
            player->GotoStep(1);
            mController->SelectStep(indexes[i]);
            // The 9 is the length of "</screen>". An end tag found at 200 makes both the patch and
            // the next search start at 209, inside the following screen. Patching changes the text
            // only from that offset on, so p stays correct although the text may change in length.
            const size_t e = text.find("</screen>", p);
            // A screen without an end tag ends the patching of the file.
            if (e == std::string::npos)
                break;
            mController->ResolveZoneParents();
            mController->PatchZoneElements(text, e + 9);
            p = e + 9;
        }
        player->CloseTuto();
        // Also reached when the loop stopped early, so the screens patched until then are kept.
        // Binary mode leaves the line ends as they were read.
        std::ofstream(mController->mTutoPath, std::ios::binary | std::ios::trunc) << text;
    }
    CLOG_INFO("gui", "Migration", "End migration of all tuto");
    // Hidden even if some tutorials were skipped; the log tells which.
    mMigrationButton.setVisible(false);
}

void TutoEditorToolbar::ChooseExportFolder(bool inAll)
{
    // launchAsync returns at once, so the chooser is held in a member to outlive this call.
    mChooser = std::make_unique<juce::FileChooser>(inAll ? "Export all tutorials into: " : "Export current tutorial into: ",
                                                   juce::File::getCurrentWorkingDirectory(), "*", true);
    mChooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [this, inAll, alive = std::weak_ptr<bool>(mAlive)](const juce::FileChooser& inChooser) {
                              // The toolbar may be destroyed while the dialog is open; the weak
                              // pointer is checked before this is used. A cancelled dialog gives
                              // an empty path, which ExportTo ignores.
                              if (!alive.expired())
                                  ExportTo(inChooser.getResult().getFullPathName().toStdString(), inAll);
                          });
}

void TutoEditorToolbar::ExportTo(const std::string& inFolder, bool inAll)
{
    if (inFolder.empty())
        return;
    // The export copies files from disk, so pending edits have to be saved first.
    mController->SaveTuto();
    TutorialAction* player = mController->mTutoAction;
    std::error_code error;
    const auto failed = [&](const std::string& inWhat) {
        CLOG_ERROR("TutoEditor", "[Export] ", inWhat, ": ", error.message());
    };
    if (!inAll)
    {
        const std::vector<std::string> names = player != nullptr ? player->GetTutoNames() : std::vector<std::string>();
        // Without a player the list of names is empty, so this test also covers that case.
        if (!mController->mLoaded || mController->mTutoIndex >= names.size())
            return;
        const std::string target = inFolder + "/" + names[mController->mTutoIndex] + ".xml";
        if (!fs::copy_file(mController->mTutoPath, target, fs::copy_options::overwrite_existing, error))
            failed("Could not copy " + mController->mTutoPath);
        return;
    }
    // The time in the name, as in export_tutorials_05-March_14-07-09, keeps successive exports
    // apart.
    const std::string folder = inFolder + "/" + "export_tutorials_" + GetDateTimeString();
    const std::string presets = folder + "/" + "presets";
    // This creates the export folder as well as its presets subfolder. The error code is tested
    // instead of the result, which is also false when the folder already exists.
    fs::create_directories(presets, error);
    if (error)
        return failed("Could not create " + presets);
    // The first failed copy ends the export: what was copied so far stays, and no archive is made.
    if (player != nullptr)
        for (const auto& [path, name] : player->GetTutoFiles())
            if (!fs::copy_file(path, folder + "/" + name + ".xml", fs::copy_options::overwrite_existing, error))
                return failed("Could not copy " + path);
    // Only the folder's direct entries are visited. With copy_options::none, a target that already
    // exists counts as an error.
    for (fs::directory_iterator it(mController->mTutorialsFolder, error), end; !error && it != end; it.increment(error))
        if (!fs::copy_file(it->path(), fs::path(presets) / it->path().filename(), fs::copy_options::none, error))
            return failed("Could not copy " + it->path().string());
    try
    {
        // The archive lies beside the folder, not in it, so it does not pack itself. The last
        // argument of addRecursive leaves the folder's own name out of the entries, and close()
        // writes the zip directory, without which the archive cannot be read.
        std::ofstream archive(folder + ".zip", std::ios::binary);
        Poco::Zip::Compress compress(archive, true);
        compress.addRecursive(Poco::Path(folder + "/"), Poco::Zip::ZipCommon::CL_MAXIMUM, true);
        compress.close();
    }
    catch (const std::exception& zipError)
    {
        // The uncompressed folder remains as the result when the archive fails.
        CLOG_ERROR("TutoEditor", "[Export] Could not write ", folder, ".zip: ", zipError.what());
    }
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
