/*
 * Turns tutorial XML files into Tutorial objects, collecting along the way the ids of the
 * parameters they set and the name of the news tutorial. ListTutorialFiles gathers name and path
 * pairs, and GetTutosAndParams then runs one FileReader per file. Within a file, a "set" node
 * fills the parameters and signals of a step, and the "screen" that follows completes that same
 * step. Content errors are logged and remembered, so reading goes on where it can and the tutorial
 * is refused at the end; exceptions drop the file, and the remaining files are still read.
 */
#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/ShippedPresets.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

namespace Corvane::JuceCorvaneLib::Tutorials
{

namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// The position in this table is the TextKind value: TextKindName indexes it and TextKindFromName
// casts the found index back, so "body" is TextKind(2). Reordering the names or the enum alone
// would mix up the styles.
constexpr std::array<std::string_view, kTextKindCount> kKindNames = {
    "title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image", "maintitle", "above-header"};

// A macro rather than a function, so that __LINE__ is the line of the call. The bracketed tag is
// fixed text and appears whichever function logs.
#define TUTO_LOG_ERROR(...) CLOG_ERROR("gui", CLogFileName(__FILE__), ":", __LINE__, " [GetTutosAndParams] ", __VA_ARGS__)

std::string Name(const Node& inNode)
{
    // Built with an explicit length because rapidxml names need not end with a null character,
    // depending on the parse flags.
    return {inNode.name(), inNode.name_size()};
}

const Attribute* Find(const Node& inNode, const char* inName)
{
    return inNode.first_attribute(inName);
}

std::string Raw(const Attribute* inAttribute)
{
    return std::string(XMLUtils::AttributeText(inAttribute));
}

std::string Resolved(const SShared& inShared, const Node& inNode, const char* inName)
{
    return XMLUtils::GetResolvedStringAttribute(inShared, inName, &inNode, nullptr, {});
}

std::string RequiredResolved(const SShared& inShared, const Node& inNode, const char* inName,
                             std::string_view inContext)
{
    // The check comes before the value is resolved, so a missing attribute is reported under its
    // own name and context.
    XMLUtils::CheckRequiredAttribute(Find(inNode, inName), __FILE__, __LINE__, inName, inContext);
    return Resolved(inShared, inNode, inName);
}

std::string RequiredRaw(const Node& inNode, const char* inName)
{
    const Attribute* attribute = Find(inNode, inName);
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, inName, {});
    return Raw(attribute);
}

int32_t BuilderInteger(const SShared& inShared, const Node& inNode, const char* inName)
{
    return XMLUtils::GetBoundedAttribute<int32_t>(inName, &inNode, nullptr, 0, inShared.mDoubleConstants,
                                                  std::numeric_limits<int32_t>::max());
}

// White space, a sign, digits up to the first other character; 0 without digits.
int32_t LenientInteger(const Attribute* inAttribute)
{
    const std::string text = Raw(inAttribute);
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Out-of-range numbers saturate instead of wrapping: "5000000000" gives 2147483647, while
    // "12px" gives 12.
    return int32_t(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));
}

// A base-10 integer that begins the text and fits in 32 bits, else an error that stops the file.
int32_t StrictInteger(const Attribute* inAttribute, const char* inName)
{
    const std::string text = Raw(inAttribute);
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE from an earlier call
    // would reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Text after the digits is accepted, so "12px" gives 12; "px" leaves end at the start of the
    // text and throws.
    if (end == text.c_str() || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        throw CException(std::string("Attribute (") + inName + ") is not an integer: " + text, __FILE__, __LINE__);
    return int32_t(value);
}

// Appends without clearing, which lets a "set" and the "screen" after it add to the same list,
// those of the "set" first. "dest" and "slot" are required, "value" is not.
void AppendSignal(const SShared& inShared, const Node& inNode, std::vector<SignalSend>& ioSignals)
{
    SignalSend signal;
    signal.dest = RequiredResolved(inShared, inNode, "dest", "set");
    signal.slot = RequiredResolved(inShared, inNode, "slot", "set");
    signal.value = Resolved(inShared, inNode, "value");
    ioSignals.push_back(std::move(signal));
}

std::string LineBreaks(std::string inText)
{
    // Looks for a backslash followed by the letter n, two characters in the file, and puts one
    // real line break in their place. The search resumes just after the inserted character.
    for (size_t at = inText.find("\\n"); at != std::string::npos; at = inText.find("\\n", at + 1))
        inText.replace(at, 2, "\n");
    return inText;
}

// Tries the text under the presets folder first, then as a path of its own. With the error_code
// overloads, a file system failure counts as not found instead of throwing.
bool PresetExists(const std::string& inText)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string underRoot = FindShippedPresetFile(GetPresetsFolderPath() + inText);
    return fs::exists(underRoot, error) || fs::exists(inText, error);
}

// The reading of one file.
class FileReader
{
public:
    // Keeps references only, so the arguments must outlive the reader. The step index and the
    // error flag are never reset, so a reader serves for one file.
    FileReader(Tutorial& ioTutorial, LoadedTutorials& ioLoaded, std::string& ioNews, SShared& ioShared,
               const std::string& inContext)
        : mTutorial(ioTutorial), mLoaded(ioLoaded), mNews(ioNews), mShared(ioShared), mContext(inContext)
    {
    }

    // False when the tutorial is to be refused.
    bool Read(const Node& inRoot)
    {
        for (const Node* child = inRoot.first_node(); child != nullptr; child = child->next_sibling())
        {
            // Skipped nodes leave mPrevious as it was, so one may stand between a "set" and its
            // "screen" without breaking the pair.
            if (child->type() != rapidxml::node_element || BuilderInteger(mShared, *child, "skip") > 0)
                continue;
            const std::string name = Name(*child);
            // mPrevious stays "set" here, so each further node is reported and passed over until a
            // "screen" comes. For set, set, screen, the second "set" is ignored and the tutorial
            // is refused.
            if (mPrevious == "set" && name != "screen")
            {
                SetNotFollowed();
                continue;
            }
            // The slot at mIndex is made by whichever comes first. After a "set" it already
            // exists, so the "screen" finds the parameters and signals stored there; a "screen"
            // alone gets a fresh one.
            if ((name == "set" || name == "screen") && mTutorial.actions.size() <= mIndex)
                mTutorial.actions.resize(mIndex + 1);
            if (name == "set")
            {
                GetTutoAction(*child, mTutorial.actions[mIndex], mLoaded.paramIds, mShared, mContext);
                mPrevious = name;
            }
            else if (name == "category")
            {
                mTutorial.category = RequiredRaw(*child, "title");
                mLoaded.hasCategories = true;
                mPrevious = name;
            }
            else if (name == "screen")
                ReadScreen(*child);
            else
                mPrevious = name;
        }
        // A set at the end has no screen to go with.
        if (mTutorial.actions.size() > mIndex)
        {
            // mIndex counts completed screens. For set, screen, set it is 1 while there are 2
            // actions, so the half-filled second one is cut off and the tutorial is refused.
            SetNotFollowed();
            mTutorial.actions.resize(mIndex);
        }
        return !mError;
    }

private:
    void SetNotFollowed()
    {
        TUTO_LOG_ERROR("Tutorials - The node 'Set' isn't followed by a node 'Screen'", mTutorial.name);
        mError = true;
    }

    std::string Where(const Screen& inScreen) const { return inScreen.title + " " + mTutorial.name; }

    // Completes the step at mIndex. The early returns set mError and leave mIndex where it is, so
    // a later "screen" would write to the same slot; the tutorial is refused in any case.
    void ReadScreen(const Node& inNode)
    {
        Screen screen;
        if (const Attribute* cond = Find(inNode, "cond"))
        {
            const auto condition = NextConditionFromText(XMLUtils::AttributeText(cond));
            if (!condition)
            {
                TUTO_LOG_ERROR("Tutorials - The specified condition is unknown", Raw(cond), " ", mTutorial.name);
                mError = true;
                return;
            }
            screen.condition = *condition;
        }
        // The tutorial name stands in for a missing title, in the error messages too, but only a
        // title given in the file is added to the displayed texts.
        screen.title = mTutorial.name;
        if (Find(inNode, "title") != nullptr)
        {
            screen.title = Resolved(mShared, inNode, "title");
            screen.texts.push_back({TextKind::Title, screen.title});
        }
        // The last screen marked this way wins, across files as well. The name is stored at once,
        // even if the tutorial is refused afterwards.
        if (const Attribute* news = Find(inNode, "is-news-tuto"))
            if (xml_tools::ParseBool(XMLUtils::AttributeText(news), "screen", "is-news-tuto"))
                mNews = mTutorial.name;
        std::string preset;
        if (Find(inNode, "preset") != nullptr)
        {
            preset = Resolved(mShared, inNode, "preset");
            if (!PresetExists(preset))
            {
                TUTO_LOG_ERROR("Tutorials - Preset not found  : ", preset, " ", mTutorial.name);
                mError = true;
                return;
            }
        }
        if (const Attribute* text = Find(inNode, "text"))
            screen.texts.push_back({TextKind::Body, Raw(text)});
        if (const Attribute* components = Find(inNode, "components"))
            screen.components = Raw(components);
        // This reference stays valid for the whole method because the actions vector is resized
        // only in Read.
        Action& action = mTutorial.actions[mIndex];
        for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string name = Name(*child);
            // Zones go first because ReadZone makes its own "hide" test, after checking the
            // coordinates. Tooltips are left to ReadTooltips, which doesn't look at "hide".
            if (name == "zone")
                ReadZone(*child, screen);
            else if (name != "tooltip" && BuilderInteger(mShared, *child, "hide") > 0)
                continue;
            else if (name == "body")
                ReadBody(*child, screen);
            else if (name == "signal")
                AppendSignal(mShared, *child, action.signals);
        }
        ReadTooltips(inNode, screen);
        // An empty "cond" parses to None and is refused here, whereas unknown text has already
        // returned above. The step is still stored, so later screens are read and their errors
        // logged too.
        if (screen.condition != NextCondition::Next)
        {
            TUTO_LOG_ERROR("Tutorials - No condition has been specified to go to the next step : ", Where(screen));
            mError = true;
        }
        if (!preset.empty())
            action.preset = preset;
        action.screen = std::move(screen);
        ++mIndex;
        mPrevious = "screen";
    }

    void ReadBody(const Node& inNode, Screen& ioScreen)
    {
        const std::string style = RequiredRaw(inNode, "style");
        const auto kind = TextKindFromName(style);
        if (!kind)
        {
            TUTO_LOG_ERROR("Tutorials - Style doesn't exists  : ", style, " ", mTutorial.name);
            mError = true;
            return;
        }
        // An image takes its value from "path"; the other styles take theirs from "text".
        const char* attribute = *kind == TextKind::Image ? "path" : "text";
        ioScreen.texts.push_back({*kind, RequiredResolved(mShared, inNode, attribute, {})});
    }

    void ReadZone(const Node& inNode, Screen& ioScreen)
    {
        // Runs before the "hide" test, so a hidden zone must still have all four coordinates.
        for (const char* name : {"x", "y", "w", "h"})
            if (Find(inNode, name) == nullptr)
            {
                TUTO_LOG_ERROR("Tutorials - A zone is missing a mandatory argument for step ", Where(ioScreen));
                mError = true;
                return;
            }
        if (BuilderInteger(mShared, inNode, "hide") != 0)
            return;
        Zone zone;
        zone.id = Raw(Find(inNode, "id"));
        zone.bounds = {LenientInteger(Find(inNode, "x")), LenientInteger(Find(inNode, "y")),
                       LenientInteger(Find(inNode, "w")), LenientInteger(Find(inNode, "h"))};
        if (const Attribute* parent = Find(inNode, "parent"))
        {
            zone.parent = Raw(parent);
            // The offset is read only for a zone with a parent. Unlike the bounds, it must start
            // with a number that fits, or an exception ends the reading of the file.
            if (const Attribute* offset = Find(inNode, "offset-y"))
                zone.offsetY = StrictInteger(offset, "offset-y");
        }
        ioScreen.zones.push_back(std::move(zone));
    }

    void ReadTooltips(const Node& inNode, Screen& ioScreen)
    {
        for (const Node* child = inNode.first_node("tooltip"); child != nullptr;
             child = child->next_sibling("tooltip"))
        {
            const Attribute* id = Find(*child, "id");
            const Attribute* text = Find(*child, "text");
            if (id == nullptr || text == nullptr)
            {
                TUTO_LOG_ERROR("Tutorials - A tooltip is missing a mandatory argument for step ", Where(ioScreen));
                mError = true;
                return;
            }
            Tooltip tooltip;
            tooltip.id = Raw(id);
            tooltip.text = LineBreaks(Raw(text));
            // Tooltips are grouped by id within the screen, and one id may have several entries.
            auto& list = ioScreen.tooltips[tooltip.id];
            const Attribute* x = Find(*child, "x");
            const Attribute* y = Find(*child, "y");
            const Attribute* w = Find(*child, "w");
            // All three values are needed: with "x" and "y" but no "w", the tooltip counts as
            // having no coordinates. The height is always 1.
            if (x != nullptr && y != nullptr && w != nullptr)
                tooltip.bounds = {LenientInteger(x), LenientInteger(y), LenientInteger(w), 1};
            else
            {
                // Each id may have one entry without coordinates per screen. A second one is still
                // added, but the tutorial is refused.
                if (std::any_of(list.begin(), list.end(), [](const Tooltip& t) { return t.hasNoCoords; }))
                {
                    TUTO_LOG_ERROR("Tutorials - This tooltip already has empty coords ", Where(ioScreen));
                    mError = true;
                }
                tooltip.hasNoCoords = true;
            }
            list.push_back(std::move(tooltip));
        }
    }

    Tutorial& mTutorial;
    LoadedTutorials& mLoaded;
    std::string& mNews;
    SShared& mShared;
    const std::string& mContext;
    size_t mIndex = 0;
    std::string mPrevious;
    bool mError = false;
};
} // namespace

std::string_view TextKindName(TextKind inKind)
{
    const auto index = size_t(inKind);
    // The cast to an unsigned type turns a negative value into a huge index, so one comparison
    // covers both ends of the range.
    return index < kKindNames.size() ? kKindNames[index] : std::string_view();
}

std::optional<TextKind> TextKindFromName(std::string_view inName)
{
    const auto found = std::find(kKindNames.begin(), kKindNames.end(), inName);
    if (found == kKindNames.end())
        return std::nullopt;
    return TextKind(found - kKindNames.begin());
}

// None and an empty result differ: None means the text was empty, no value means the text was not
// recognised.
std::optional<NextCondition> NextConditionFromText(std::string_view inText)
{
    if (inText == "next")
        return NextCondition::Next;
    if (inText.empty())
        return NextCondition::None;
    return std::nullopt;
}

void ListTutorialFiles(const std::string& inFolder, std::vector<TutorialFile>& outFiles)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (inFolder.empty() || !fs::is_directory(inFolder, error))
        return;
    // In path order, not the file system's.
    std::set<std::string> listed;
    // Any error ends the walk quietly, and the files found so far are still returned.
    for (fs::recursive_directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
    {
        const std::string path = it->path().string();
        // The match is case sensitive, so a name ending in ".XML" is left out.
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".xml") == 0)
            listed.insert(path);
    }
    for (const std::string& path : listed)
    {
        const std::string file = fs::path(path).filename().string();
        // The name is the file name without its extension and folder, so files of the same name in
        // two subfolders give two entries that differ only by path.
        outFiles.emplace_back(file.substr(0, file.size() - 4), path);
    }
}

void GetTutoAction(const rapidxml::xml_node<char>& inSet, Action& ioAction, std::vector<uint32_t>& ioParamIds,
                   SShared& ioShared, const std::string& inContext)
{
    // The nodes are gathered first, so an exception thrown while reading them leaves ioAction and
    // ioParamIds untouched.
    std::vector<std::pair<std::string, uint32_t>> titled;
    ForEachChildNode(inSet, ioShared, "multiple_params", [&](Node& inChild) {
        const ParamNameAndId param =
            ParametersAttributes::GetParamNode(&inChild, inContext, Find(inChild, "param"), ioShared);
        const std::string title = RequiredResolved(ioShared, inChild, "title", "title");
        if (param.mParamId != -1)
            titled.emplace_back(title, uint32_t(param.mParamId));
    }, 0);
    for (const auto& [title, id] : titled)
    {
        // "SetToMapped:0.5" gives the value 0.5 with the mapped flag on; another word before the
        // colon gives the same value with the flag off. Without a colon no value is set, and only
        // the id is recorded below.
        if (const size_t colon = title.find(':'); colon != std::string::npos)
            ioAction.params.push_back({id, float(std::strtod(title.c_str() + colon + 1, nullptr)),
                                       title.compare(0, colon, "SetToMapped") == 0});
        // Ids are appended without looking for duplicates, and they stay in the list even if the
        // tutorial is refused later.
        ioParamIds.push_back(id);
    }
    for (const Node* signal = inSet.first_node("signal"); signal != nullptr; signal = signal->next_sibling("signal"))
        AppendSignal(ioShared, *signal, ioAction.signals);
}

void GetTutosAndParams(std::vector<TutorialFile>& ioFiles, LoadedTutorials& outLoaded,
                       std::string& ioNewsTutorialName, SShared& ioShared, const std::string& inContext)
{
    CLOG("gui", CLog::kNotice, "Parsing tutorials");
    // Only this flag is reset; tutorials and parameter ids are added to what outLoaded already
    // holds.
    outLoaded.hasCategories = false;
    std::string lastCategory;
    // The order matters beyond display, since a file without a category takes that of the file
    // read before it.
    std::sort(ioFiles.begin(), ioFiles.end());
    for (const auto& [name, path] : ioFiles)
    {
        Tutorial tutorial;
        tutorial.name = name;
        tutorial.path = path;
        try
        {
            // The document and the buffer must live as long as root is used: rapidxml nodes belong
            // to their document and point into the parsed text instead of copying it.
            xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
            std::string buffer;
            const Node* root = xml_tools::LoadRootNode(path, document, buffer, false);
            if (root == nullptr)
                continue;
            const bool accepted = FileReader(tutorial, outLoaded, ioNewsTutorialName, ioShared, inContext).Read(*root);
            // With three files whose categories are none, "Filters" and none, the results are
            // "Main Panel", "Filters" and "Filters". A refused tutorial still passes its category
            // on; a file that throws does not.
            if (tutorial.category.empty())
                tutorial.category = lastCategory.empty() ? "Main Panel" : lastCategory;
            lastCategory = tutorial.category;
            if (accepted)
                outLoaded.tutorials.push_back(std::move(tutorial));
        }
        catch (const std::exception& e)
        {
            TUTO_LOG_ERROR("Tutorials - Error parsing the XML document ", name, "\n", e.what());
        }
    }
}

} // namespace Corvane::JuceCorvaneLib::Tutorials
