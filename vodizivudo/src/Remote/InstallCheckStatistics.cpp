#include "vodizivudo/src/Remote/InstallCheckStatistics.h"

#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"

#include <filesystem>
#include <system_error>

namespace Corvane::VodizivUdo
{

namespace
{
// In the order they are reported.
constexpr const char* kMarkerNames[] = {"predbc_ko.info", "postdbc_ko.info"};
constexpr const char* kCategory = "Install";
constexpr int kRevision = 1;
} // namespace

void SendInstallCheckStatistics(JuceCorvaneLib::PresetManager& ioPresetManager)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(GetParentFolder(Resources::GetInstance()->GetResourcesFolder())) / "Install";
    for (const char* name : kMarkerNames)
    {
        const fs::path marker = folder / name;
        std::error_code error;
        // A marker may be a folder: it counts as present too.
        if (!fs::exists(marker, error) || error)
            continue;
        CLOG("internal", 1, "Sending statistic for ", name);
        ioPresetManager.GetStatistics().AddStatisticsEvent(kCategory, name, kRevision);
        fs::remove(marker, error);
        if (error)
            CLOG("internal", 4, "Failed to remove install check file: ", marker.string());
    }
}

} // namespace Corvane::VodizivUdo
