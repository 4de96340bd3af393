#pragma once
// The fixed names the user-interface library shares: attribute names, component names looked up
// in a built view, file names and JSON keys, and a few small tables (easings, note names, scales,
// enumeration names). All are compile-time constants, ready before any interface code runs.
// The characters allowed in typed names and the special characters are basictools' own
// (kAllowedNameCharacters, kForbiddenNameCharacters in StringUtils.h); the reserved device names
// are the preset name rules' (ReservedSystemNames in Preset/PresetNameRules.h).
// Threads: any (read-only).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib::UIStrings
{

// ---- shadow attributes of a drawable -----------------------------------------------------------
namespace Shadow
{
inline constexpr std::string_view kShadow = "shadow";
inline constexpr std::string_view kColour = "shadow-color";
inline constexpr std::string_view kRadius = "shadow-radius";
inline constexpr std::string_view kOffset = "shadow-offset";
inline constexpr std::string_view kDropPrefix = "drop-";
inline constexpr std::string_view kInnerPrefix = "inner-";
inline constexpr std::string_view kUseCache = "use-cache";
inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kDropShadow = "drop-shadow";
inline constexpr std::string_view kDropShadowApproximation = "drop-shadow-allow-approximation";
inline constexpr std::string_view kInnerShadow = "inner-shadow";
inline constexpr std::string_view kInnerShadowOverChildren = "inner-shadow-over-children";
inline constexpr std::string_view kInnerShadowApproximation = "inner-shadow-allow-approximation";
inline constexpr std::string_view kDualInnerShadow = "dual-inner-shadow";
inline constexpr std::string_view kDualInnerShadowOverChildren = "dual-inner-shadow-over-children";
inline constexpr std::string_view kDualInnerShadowApproximation = "dual-inner-shadow-allow-approximation";
} // namespace Shadow

// ---- components looked up by name in a built view ----------------------------------------------
inline constexpr std::string_view kRootView = "View Component";
inline constexpr std::string_view kMessagePopup = "MessagePopup";
inline constexpr std::string_view kProgressBarPopup = "ProgressBarPopup";
inline constexpr std::string_view kTextInputPopup = "TextInputPopup";
inline constexpr std::string_view kSampleMissingPopup = "SampleMissingPopup";
inline constexpr std::string_view kBrowserComboboxMessagePopup = "BrowserComboboxMessagePopup";

// The sample-missing popup's attributes.
inline constexpr std::array<std::string_view, 7> kSampleMissingPopupAttributes = {
    "copy-no-relocate",  "sample-bg-color",         "sample-font",           "sample-text-color",
    "sample-textbox-fontsize", "sample-button-hover", "sample-button-fontsize"};

// The names position expressions may use.
inline constexpr std::array<std::string_view, 9> kLayoutVariables = {"PW",  "PH",  "PXB", "PXE", "PYB",
                                                                     "PYE", "PXC", "PYC", "FILL"};

inline constexpr std::string_view kSkinsFolder = "gui_xml/skins/";
inline constexpr std::string_view kLikedTag = "Liked";

// The placeholder document of a widget view with nothing to show: the fragment, or a centred
// message when it is empty.
std::string PlaceholderViewXml(std::string_view inFragment);
inline constexpr std::string_view kNoWidgetToShow = "No widget to show";

// The ways an attribute assignment may be written in an XML text.
inline constexpr std::array<std::string_view, 4> kAttributeAssignmentForms = {"=\"", "= \"", " =\"", " = \""};
inline constexpr std::string_view kAssignment = "=\"";
inline constexpr std::string_view kQuote = "\"";

// Members of the product-information record.
namespace ProductInfoKeys
{
inline constexpr std::string_view kResourcesUrl = "ResourcesUrl";
inline constexpr std::string_view kFaqUrl = "FAQUrl";
inline constexpr std::string_view kOverviewUrl = "OverviewUrl";
} // namespace ProductInfoKeys

// ---- playlist and project files ------------------------------------------------------------------
namespace PlaylistFiles
{
inline constexpr std::string_view kUserFolder = "User";
inline constexpr std::string_view kPlaylistFolder = "Playlist";
inline constexpr std::string_view kPlaylistsFolder = "Playlists";
inline constexpr std::string_view kConcertFile = "plugin.concert.xml";
inline constexpr std::string_view kPlaylistBackup = "PlaylistBackup.zip";
inline constexpr std::string_view kProjectsBackup = "ProjectsBackup.zip";
inline constexpr std::string_view kProjectInfoFile = "project_info.xml";
inline constexpr std::string_view kPlaylistExtension = ".cplst";
inline constexpr std::string_view kPlaylistPattern = "*.cplst";
inline constexpr std::string_view kConcertExtension = ".qvoconcert";
inline constexpr std::string_view kHardwareProjectExtension = ".dvproject";
inline constexpr std::string_view kPackRenameKey = "packRename";
inline constexpr std::array<std::string_view, 7> kItemKeys = {"playlist", "samples", "preset", "path",
                                                              "notes",    "name",    "projects"};
inline constexpr std::string_view kLegacyMarker = "##LEGACY";
inline constexpr std::string_view kRootMarker = "##ROOT";
inline constexpr std::array<std::string_view, 13> kJsonKeys = {
    "version",     "name",       "display_name", "path",       "idx",   "uuid",      "color",
    "show_in_menu", "date_added", "instrument",   "presets",    "songs", "is_preview"};
} // namespace PlaylistFiles

// ---- widget attribute and parameter name lists ---------------------------------------------------
inline constexpr std::string_view kSelectedItem = "selected-item";
inline constexpr std::array<std::string_view, 5> kSelectionAttributes = {
    "selected-item", "pre-selected-item", "selected-item-name", "pre-selected-item-name", "legacy-activated"};
inline constexpr std::array<std::string_view, 13> kFunctionEditorAttributes = {
    "horizontal-grid", "vertical-grid", "snap-to-grid", "sustain-point", "loopstart-point", "tension-mode",
    "feedback-phase", "feedback-next-segment-index", "feedback-phase-additional",
    "feedback-next-segment-index-additional", "bipolar", "draw-mode", "current-preset-path"};
inline constexpr std::array<std::string_view, 1> kFunctionEditorDataAttributes = {"function-data"};
// "CurentPosition" is the parameters' own spelling.
inline constexpr std::array<std::string_view, 6> kPianoRollParams = {"IsRunning", "CurentPosition", "Data",
                                                                     "TrackLength", "Scale", "ScaleMode"};
inline constexpr std::array<std::string_view, 3> kVelocityRollParams = {"IsRunning", "CurentPosition", "TrackLength"};

// ---- tables ----------------------------------------------------------------------------------------
inline constexpr std::array<std::string_view, 31> kEasingNames = {
    "Linear",         "InQuad",          "OutQuad",          "InOutQuad",          "InCubic",
    "OutCubic",       "InOutCubic",      "InQuart",          "OutQuart",           "InOutQuart",
    "InQuint",        "OutQuint",        "InOutQuint",       "SineEaseIn",         "SineEaseOut",
    "SineEaseInOut",  "CircularEaseIn",  "CircularEaseOut",  "CircularEaseInOut",  "ExponentialEaseIn",
    "ExponentialEaseOut", "ExponentialEaseInOut", "ElasticEaseIn", "ElasticEaseOut", "ElasticEaseInOut",
    "BackEaseIn",     "BackEaseOut",     "BackEaseInOut",    "BounceEaseIn",       "BounceEaseOut",
    "BounceEaseInOut"};

inline constexpr std::array<std::string_view, 12> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                "F#", "G",  "G#", "A",  "A#", "B"};

// Names of an enumeration's values, both ways.
struct EnumName
{
    int32_t mValue;
    std::string_view mName;
};
template <size_t N>
struct EnumNameTable
{
    std::array<EnumName, N> mEntries;
    std::optional<std::string_view> NameOf(int32_t inValue) const
    {
        for (const auto& entry : mEntries)
            if (entry.mValue == inValue)
                return entry.mName;
        return std::nullopt;
    }
    std::optional<int32_t> ValueOf(std::string_view inName) const
    {
        for (const auto& entry : mEntries)
            if (entry.mName == inName)
                return entry.mValue;
        return std::nullopt;
    }
};
inline constexpr EnumNameTable<11> kTextKinds = {{{{0, "title"},
                                                   {1, "header"},
                                                   {2, "body"},
                                                   {3, "header2"},
                                                   {4, "body2"},
                                                   {5, "header3"},
                                                   {6, "body3"},
                                                   {7, "tips"},
                                                   {8, "image"},
                                                   {9, "maintitle"},
                                                   {10, "above-header"}}}};
inline constexpr EnumNameTable<2> kSwitchCommands = {{{{1, "SwitchOn"}, {2, "SwitchOff"}}}};

// A scale: bit n of the mask set when the note n semitones above the root belongs to it, and a
// weight from 1 to 6 per semitone above the root.
struct Scale
{
    std::string_view mName;
    uint16_t mMask;
    std::array<uint8_t, 12> mWeights;
};
// The scales in their order of declaration.
const std::array<Scale, 29>& Scales();
// The scale of that exact name; null when none.
const Scale* FindScale(std::string_view inName);

} // namespace Corvane::JuceCorvaneLib::UIStrings
