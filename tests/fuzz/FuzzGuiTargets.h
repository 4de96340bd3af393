#pragma once
// The fuzz targets whose parsers need the user-interface toolkit: built where JUCE's GUI modules
// are (the normal build replays their seeds and regression inputs; the libFuzzer programs come
// from the AddressSanitizer build with clang, as the others do). Bodies as in FuzzTargets.h.

#include "FuzzTargets.h"

namespace Corvane::Fuzz
{

// The toolkit's GUI side, started once per process on the calling thread, without a display; the
// scratch folder is the first resource folder (included files are found there by name).
void StartToolkit();

int LookAndFeelXml(const uint8_t* inData, size_t inSize); // a "lookandfeel" node with its included files
int ImageFile(const uint8_t* inData, size_t inSize);      // an image strip, a numbered frame, a picture file
int UiDocument(const uint8_t* inData, size_t inSize);     // a GUI document built into a view
int LocalPreset(const uint8_t* inData, size_t inSize);    // an envelope shape's preset file loaded (FuzzGuiFolders.cpp)
int SampleFolder(const uint8_t* inData, size_t inSize);   // a folder of samples listed, its file names the input's lines
int TutorialFile(const uint8_t* inData, size_t inSize);   // a tutorial file of the resources read (FuzzGuiTutorials.cpp)
int ColumnBrowserConfig(const uint8_t* inData, size_t inSize); // the column browser's reorder and regroup files (FuzzGuiColumnBrowser.cpp)
int StorePreview(const uint8_t* inData, size_t inSize);   // a store preview's audio file decoded for playing (FuzzGuiPreview.cpp)
int SoundDesignComments(const uint8_t* inData, size_t inSize); // a pack's comments file imported into its presets (FuzzGuiComments.cpp)

inline constexpr Target kGuiTargets[] = {
    {"look_and_feel", &LookAndFeelXml},
    {"image_file", &ImageFile},
    {"ui_document", &UiDocument},
    {"local_preset", &LocalPreset},
    {"sample_folder", &SampleFolder},
    {"tutorial_file", &TutorialFile},
    {"column_browser_config", &ColumnBrowserConfig},
    {"store_preview", &StorePreview},
    {"sound_design_comments", &SoundDesignComments},
};

} // namespace Corvane::Fuzz
