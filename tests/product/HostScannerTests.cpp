// The product bundle scanned by a real VST3 host's plug-in scanner (Ardour's, from Debian's ardour
// package): the host finds the instrument with the factory's records and its buses. Skipped when
// the scanner is not installed.

#include "ArdourTools.h"
#include "ProductBundle.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(HostScanner, ArdourFindsTheInstrument)
{
#ifdef LUMO_SANITIZED_BUILD
    GTEST_SKIP() << "sanitizer build: the bundle needs the sanitizer runtime, which the real host does not load";
#endif
    const std::string scanner = ProductTest::FindArdourLibraryProgram("ardour-vst3-scanner");
    if (scanner.empty())
        GTEST_SKIP() << "ardour-vst3-scanner is not installed (Debian package ardour): the real host's scan is not run";
    // The scanner writes its cache under the user's cache folder: one of this test's own.
    const auto home = std::filesystem::path(LUMO_BINARY_DIR) / ("scanner-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    std::string output;
    const int status = ProductTest::RunProgram({scanner, "-f", "-v", ProductTest::ProductBundle()},
                           {"LD_LIBRARY_PATH=" + std::filesystem::path(scanner).parent_path().string(),
                            "HOME=" + home.string(), "XDG_CACHE_HOME=" + (home / "cache").string()},
                           output);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);

    EXPECT_EQ(status, 0) << output;
    for (const char* expected : {"Class count: 2", "Found Plugin: Lumo V", "uid=\"436F72764156495356784C6D50726F63\"",
                                 "name=\"Lumo V\"", "vendor=\"Corvane\"", "category=\"Instrument|Synth\"",
                                 "version=\"1.9.4.6366\"", "n_outputs=\"2\"", "n_midi_inputs=\"1\""})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}
