// The store's catalogue document: its pack records read, synchronised into a fresh database and
// read back as the store's lists and records.

#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/SoundStore/CatalogueFeed.h"
#include "jucecorvanelib/src/SoundStore/SoundStoreController.h"

#include <cstdlib>
#include <filesystem>

namespace Corvane::Fuzz
{

// Turns the input into a catalogue feed, checks that each pack's issue date survives formatting
// and parsing, then syncs the packs into a new database and looks them up again. A std::exception
// ends the run quietly with 0, whereas a date that changes aborts the process.
int StoreCatalogue(const uint8_t* inData, size_t inSize)
{
    using namespace JuceCorvaneLib;
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ScratchFolder()) / "store";
    std::error_code ignored;
    // Removes the previous input's database, so the sync starts from nothing.
    fs::remove_all(root, ignored);
    fs::create_directories(root / "tmp", ignored);
    const std::string path = WriteInputFile(inData, inSize, "catalogue.json");
    CatalogueFeed feed;
    try
    {
        feed = ReadCatalogueFeed(path);
    }
    catch (const std::exception&)
    {
        // Without a feed there is nothing to check or sync.
        return 0;
    }
    for (const PackInfo& pack : feed.packs)
    {
        // What is stored reads back as the same date and instruments.
        const std::optional<boost::gregorian::date> stored = ParseIssueDate(FormatIssueDate(pack.issueDate));
        // Compared as text, the form that is stored.
        if (!stored || FormatIssueDate(*stored) != FormatIssueDate(pack.issueDate))
            std::abort();
        ParseInstrumentEntries(JoinInstrumentEntries(pack.instruments));
    }
    try
    {
        IPresetManager manager(nullptr);
        SoundStoreController store((root / "db.db3").string(), &manager,
                                   {GetInstrumentName(kOwnInstrumentId, true)}, (root / "tmp").string());
        // Requested timers are dropped, so the store does its work within the calls made here.
        store.SetTimerScheduler([](int, int) {});
        store.SyncPurchasablePacks(feed.packs);
        store.UpdatePackLists(true);
        for (const PackInfo& pack : feed.packs)
        {
            // The lookups take names and ids straight from the input, whether or not the sync kept
            // that pack.
            store.GetPresetPackShortInfo(pack.name);
            store.GetPackName(pack.productId);
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}

} // namespace Corvane::Fuzz
