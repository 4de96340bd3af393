// A family of the mapping configuration with a page of destinations per instrument: the pages
// read by the instruments' names, the one of the slot's instrument loaded and offered, its
// default macros kept only for that instrument, and the names and pages that stop the start.

#include "tests/macros/MappingConfigFolder.h"
#include "tests/macros/MappingTestHost.h"
#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <gtest/gtest.h>

namespace Corvane::VodizivUdo::Testing
{
namespace
{
using Host = MappingTestHost;
using JuceCorvaneLib::GetInstrumentName;

constexpr uint32_t kLaterGeneration = 58;   // the test instrument's name, one generation on

// Puts the caller's text unescaped into the "Knob_Mapped" family, the one the first test inspects.
// The other two families hold a plain Cutoff destination in each case, so a difference between
// cases comes from the instrument list alone.
std::string Config(const std::string& inInstruments)
{
    return "<rootnode><param name=\"__Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
           "<param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
           "<param name=\"Knob_Mapped\" dest_slot=\"current\">" +
           inInstruments + "</param></rootnode>";
}

// The name goes into the attribute as it is, without XML escaping, so it must not hold quotes,
// ampersands or angle brackets. Empty content gives an element without destinations, which two
// cases rely on.
std::string Instrument(const std::string& inName, const std::string& inContent)
{
    return "<instrument name=\"" + inName + "\">" + inContent + "</instrument>";
}

// Keeps the page's order, so comparing the result also checks the order of the destinations.
std::vector<std::string> NamesOf(const std::vector<MappingDest>& inPage)
{
    std::vector<std::string> names;
    for (const MappingDest& dest : inPage)
        names.push_back(dest.mName);
    return names;
}

TEST(MappingInstrumentPages, EachInstrumentHasItsPageAndOnlyTheSlotsOwnKeepsItsMacros)
{
    // Were both spellings of the name equal, the case "a name with its generation" could not show
    // that the generation picks the page, so the test stops here.
    ASSERT_NE(GetInstrumentName(kLaterGeneration, true), GetInstrumentName(kLaterGeneration, false));
    const std::string own = GetInstrumentName(uint32_t(kInstrument), false);
    // Both instruments of the first case carry this same block. Keeping both would give two
    // entries named "Tone", where the case expects one.
    const std::string macros = "<defaultmappingmacro><macro name=\"Tone\"><dest name=\"Cutoff\"/></macro>"
                               "</defaultmappingmacro>";
    struct Case
    {
        const char* mWhat;
        std::string mInstruments;
        bool mThrows;
        std::vector<std::string> mOwnPage;
        std::vector<std::string> mLaterPage;
        std::vector<std::string> mMacros;
    };
    // An instrument without destinations is judged by its name: "Orvisk" ends the reading, so the
    // Level page after it stays empty, while the slot's own instrument left empty throws.
    const Case cases[] = {
        {"own and another", Instrument("Brandel V", "<dest name=\"Detune\"/>" + macros) +
                                Instrument(own, "<dest name=\"Level\"/><dest name=\"Switch\"/>" + macros),
         false, {"Level", "Switch"}, {}, {"Tone"}},
        {"a name with its generation", Instrument(GetInstrumentName(kLaterGeneration, true), "<dest name=\"Detune\"/>" + macros),
         false, {}, {"Detune"}, {}},
        {"the multi-instrument without destinations ends the list",
         Instrument("Orvisk", "") + Instrument(own, "<dest name=\"Level\"/>"), false, {}, {}, {}},
        {"an unknown name", Instrument("Nothing V", "<dest name=\"Level\"/>"), true, {}, {}, {}},
        {"an instrument without destinations", Instrument(own, ""), true, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // A new host and manager for each case, so that no pages or macros of the case before are
        // left.
        Host host(true);
        ParamMappingMgr manager(host);
        const ConfigFolder folder(Config(c.mInstruments));
        if (c.mThrows)
        {
            // After a throw there are no pages to compare, so the case ends here.
            EXPECT_THROW(manager.Init(kInstrument, folder.Path()), CException);
            continue;
        }
        // No slot is built in this test: the pages and the kept macros are looked at straight
        // after Init, which is told the instrument.
        manager.Init(kInstrument, folder.Path());
        const auto family = std::find_if(manager.GetDefinitions().begin(), manager.GetDefinitions().end(),
                                         [](const MappedParam& inFamily) { return inFamily.mName == "Knob_Mapped"; });
        ASSERT_NE(family, manager.GetDefinitions().end());
        EXPECT_EQ(family->mType, 1);
        // Pages are indexed by instrument number. This has to be an ASSERT, since a shorter vector
        // would be read past its end below.
        ASSERT_EQ(family->mPages.size(), size_t(JuceCorvaneLib::kInstrumentCount));
        EXPECT_EQ(NamesOf(family->mPages[size_t(kInstrument)]), c.mOwnPage);
        EXPECT_EQ(NamesOf(family->mPages[kLaterGeneration]), c.mLaterPage);
        std::vector<std::string> names;
        for (const MappingMacro& macro : manager.GetDefaultMacros())
            names.push_back(macro.mName);
        EXPECT_EQ(names, c.mMacros);
    }
}

// The page of the slot's instrument is what a load gives the direct control and what it offers.
TEST(MappingInstrumentPages, TheSlotsInstrumentsPageIsLoadedAndOffered)
{
    Host host(true);
    ParamMappingMgr manager(host);
    // The other instrument's page stands first, so taking simply the first page would give Detune
    // instead of Level.
    const ConfigFolder folder("<rootnode><param name=\"__Mapped__\" dest_slot=\"current\">" +
                              Instrument("Brandel V", "<dest name=\"Detune\"/>") +
                              Instrument(GetInstrumentName(uint32_t(kInstrument), false),
                                         "<dest name=\"Level\"/><dest name=\"Switch\"/>") +
                              "</param><param name=\"__HW_Mapped__\" dest_slot=\"current\"><dest name=\"Cutoff\"/>"
                              "</param><param name=\"Knob_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/>"
                              "</param></rootnode>");
    manager.Init(kInstrument, folder.Path());
    manager.BuildSlot(0, kInstrument);
    manager.ApplyMappingsToAllSlots();
    const uint32_t direct = host.Id("Direct");
    // Starts as no mapping, so a lookup that leaves it untouched cannot pass the comparison with
    // Level.
    int32_t target = kNoMapping;
    EXPECT_TRUE(manager.FindTargetAt(direct, 0, target));
    EXPECT_EQ(target, int32_t(Host::kLevel));
    std::vector<int32_t> offered;
    for (const ParamMappingMgr::MappingCandidate& candidate : manager.ListMappingCandidates(direct))
        offered.push_back(candidate.mId);
    // The first entry, Level, is also the target loaded above. The exact comparison rules out
    // Detune from the other instrument's page.
    EXPECT_EQ(offered, (std::vector<int32_t>{int32_t(Host::kLevel), int32_t(Host::kSwitch)}));
}

} // namespace
} // namespace Corvane::VodizivUdo::Testing
