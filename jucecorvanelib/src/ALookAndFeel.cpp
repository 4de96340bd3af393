/*
 * Turns defaults and a user-interface XML description into the colours, metrics, texts and
 * popup-menu font of a JUCE look-and-feel, and draws glowing paths. Construction fills the
 * defaults from the AColour table and AFont, then InitFromXML overrides them element by element,
 * following included files recursively. Where a colour element lands depends on the callback
 * handed down: the base class sets its own colour ids, whereas ALookAndFeel changes the shared
 * AColour table first and copies the result to its ids afterwards. ALookAndFeel also ends the life
 * of the AColour and AFont singletons.
 */
#include "jucecorvanelib/src/ALookAndFeel.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/AFont.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <algorithm>
#include <boost/filesystem.hpp>

#include <cmath>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib {
namespace {

using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// Spelled as raw UTF-8 bytes, so it has to go through juce::String::fromUTF8 to become one
// character.
const char* const kCloseGlyph = "\xee\xa4\x85";   // U+E905 of the icon font

// Darkens a colour and keeps its alpha. The casts truncate: 255 * 0.625 = 159.375 gives 159. The
// factor must stay within 0 to 1, because nothing clamps the product to the range of a byte.
juce::Colour ScaledRgb(juce::Colour inColour, float inFactor)
{
    return juce::Colour(static_cast<juce::uint8>(inColour.getRed() * inFactor),
                        static_cast<juce::uint8>(inColour.getGreen() * inFactor),
                        static_cast<juce::uint8>(inColour.getBlue() * inFactor), inColour.getAlpha());
}

// Rounds to the nearest integer, halves to even in the default rounding mode, and caps at 255: 255
// * 0.02 = 5.1 gives 5, 51 * 0.5 = 25.5 gives 26. There is no lower bound, so the factor must not
// be negative.
juce::uint8 ScaledAlpha(juce::uint8 inAlpha, float inFactor)
{
    return static_cast<juce::uint8>(std::min(255.0f, std::nearbyint(static_cast<float>(inAlpha) * inFactor)));
}

// The callers dereference the attribute right after this call, so they count on the check not
// returning for a null one. The file and line passed on are those of this helper, so the element
// at fault has to be told from the attribute name.
void Require(const Attribute* inAttribute, std::string_view inName)
{
    XMLUtils::CheckRequiredAttribute(inAttribute, __FILE__, __LINE__, inName, "");
}

// Copies by length, so it does not depend on a terminating zero behind the value. The attribute
// must not be null; call Require first.
std::string Value(const Attribute* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

// Keeps a font that cannot be loaded from stopping the construction of a look-and-feel: the error
// is logged and the default used. AFont does not cache a failed name, so each further call tries
// the file and logs again.
juce::Font FontOrDefault(const std::string& inFile, const juce::Font& inDefault)
{
    try
    {
        return AFont::GetInstance()->GetFont(inFile);
    }
    catch (const CException& e)
    {
        CLOG_ERROR("description", e.what());
        return inDefault;
    }
}

} // namespace

// The colour names that XML may set on a single look-and-feel, with the ids each one drives;
// "combobox-text" colours the text, button and arrow together. ApplyCustomizableColours looks up
// the same names in the AColour table, where an unknown name gives opaque red, so a name added
// here must exist there too.
const std::unordered_map<std::string, std::vector<int>> BaseLookAndFeel::CustomizableColours = {
    {"popupmenu-bg", {juce::PopupMenu::backgroundColourId}},
    {"popupmenu-text", {juce::PopupMenu::textColourId}},
    {"popupmenu-active-bg", {juce::PopupMenu::highlightedBackgroundColourId}},
    {"popupmenu-active-text", {juce::PopupMenu::highlightedTextColourId}},
    {"popupmenu-header-color", {juce::PopupMenu::headerTextColourId}},
    {"popupmenu-separator-color", {PopupMenuSeparatorColourId}},
    {"scrollbar-bg", {juce::ScrollBar::backgroundColourId}},
    {"scrollbar-thumb", {juce::ScrollBar::thumbColourId}},
    {"combobox-bg", {juce::ComboBox::backgroundColourId}},
    {"combobox-text", {juce::ComboBox::textColourId, juce::ComboBox::buttonColourId, juce::ComboBox::arrowColourId}},
};

// The ids a look-and-feel copies from the one it is based on. An id left out keeps the value it
// got from the defaults.
const std::vector<int> BaseLookAndFeel::InheritedColourIds = {
    juce::PopupMenu::backgroundColourId,          juce::PopupMenu::headerTextColourId,
    juce::PopupMenu::textColourId,                juce::PopupMenu::highlightedBackgroundColourId,
    juce::PopupMenu::highlightedTextColourId,     juce::ScrollBar::backgroundColourId,
    juce::ScrollBar::thumbColourId,               juce::TextButton::buttonColourId,
    juce::TextButton::textColourOffId,            juce::TextButton::textColourOnId,
    juce::ComboBox::outlineColourId,              juce::ComboBox::backgroundColourId,
    juce::ComboBox::textColourId,                 juce::ComboBox::buttonColourId,
    juce::ComboBox::arrowColourId,                juce::Label::textColourId,
    juce::TextEditor::backgroundColourId,         juce::TextEditor::outlineColourId,
    juce::TextEditor::focusedOutlineColourId,     juce::TextEditor::shadowColourId,
    juce::TextEditor::highlightColourId,          juce::TextEditor::highlightedTextColourId,
    juce::TextEditor::textColourId,               juce::CaretComponent::caretColourId,
    juce::TooltipWindow::backgroundColourId,      juce::TooltipWindow::textColourId,
    juce::TooltipWindow::outlineColourId,         juce::Slider::textBoxOutlineColourId,
};

// Colours, metrics and strings get their defaults here, before any XML is read. Building one also
// creates the AColour and AFont singletons if they do not exist yet.
BaseLookAndFeel::BaseLookAndFeel(const std::string& inName) : name(inName)
{
    setUsingNativeAlertWindows(true);
    SetDefaultColours();
    // These keys are also the list of names that the "constants" and "string" elements accept:
    // InitFromXML changes existing entries and throws for others. A new metric or string therefore
    // needs its default here before XML can set it.
    metrics = {{"combo-roundedcorner", 5.0f},          {"combo-two-triangles", 0.0f},
               {"combo-txt-padding", 2.0f},            {"scrollbar-roundedcorner", 0.0f},
               {"scrollbar-thumbindent", 2.0f},        {"popupmenu-item-height", 32.0f},
               {"popupmenu-rounded-corner-size", 0.0f}};
    strings = {{"popupmenu-submenu-icon", ""}, {"popupmenu-tick-icon", ""}};

    const juce::Font icons = GetIconFont();
    const juce::Colour normal(0xffffffff);
    // One glyph in three shades for the button states: white, then grey 196 (255 * 0.7692308) for
    // over and 159 for down.
    const std::pair<juce::DrawableText*, juce::Colour> glyphs[] = {
        {&closeButtonNormal, normal}, {&closeButtonOver, ScaledRgb(normal, 0.7692308f)},
        {&closeButtonDown, ScaledRgb(normal, 0.625f)}};
    for (const auto& [glyph, colour] : glyphs)
    {
        // With false the drawable does not take over the size of the font, so the height is set
        // separately below to fill the 60 by 60 box.
        glyph->setFont(icons, false);
        glyph->setBoundingBox(juce::Parallelogram<float>({0.0f, 0.0f}, {60.0f, 0.0f}, {0.0f, 60.0f}));
        glyph->setFontHeight(60.0f);
        glyph->setText(juce::String::fromUTF8(kCloseGlyph));
        glyph->setColour(colour);
    }
}

// Runs the plain constructor first, so everything has a default, then overwrites it with what the
// base offers. The result is a snapshot: later changes to the base do not reach this object.
BaseLookAndFeel::BaseLookAndFeel(const std::string& inName, juce::LookAndFeel& inBase) : BaseLookAndFeel(inName)
{
    for (const int id : InheritedColourIds)
        setColour(id, inBase.findColour(id));
    // A base that is a plain JUCE look-and-feel hands over its colours only; metrics, strings and
    // the popup-menu font then keep their defaults.
    if (auto* base = dynamic_cast<BaseLookAndFeel*>(&inBase))
    {
        useDefaultToggleButton = base->useDefaultToggleButton;
        if (base != this)
        {
            metrics = base->metrics;
            strings = base->strings;
        }
        popupMenuFont = base->popupMenuFont;
    }
}

BaseLookAndFeel::~BaseLookAndFeel() = default;

// Applies the child elements in document order, so a later element overrides an earlier one,
// including what an "xmlfile" before it brought in. A null node is valid and changes nothing.
// Errors are reported by exception, not by the return value, and elements applied before the throw
// stay applied.
bool BaseLookAndFeel::InitFromXML(const void* inNode, const SShared& inShared, SetColourFunction inSetColour)
{
    const auto* node = static_cast<const Node*>(inNode);
    if (node == nullptr)
        return true;
    for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text between the elements are nodes too and would otherwise end in the
        // invalid-node exception.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string tag(child->name(), child->name_size());
        const Attribute* nameAttribute = child->first_attribute("name");
        const Attribute* valueAttribute = child->first_attribute("value");
        if (tag == "xmlfile")
        {
            const Attribute* file = child->first_attribute("filename");
            Require(file, "filename");
            // The callback travels along, so colours of an included file go to the same target as
            // those of the including one.
            ReadIncludedFile(inShared.ResolveText(Value(file)), inShared, inSetColour);
        }
        else if (tag == "user_togglebutton")
            useDefaultToggleButton = false;
        else if (tag == "colour")
        {
            Require(nameAttribute, "name");
            Require(valueAttribute, "value");
            inSetColour(Value(nameAttribute), AColour::GetColourFromAttribute(valueAttribute, inShared));
        }
        else if (tag == "constants")
        {
            Require(nameAttribute, "name");
            Require(valueAttribute, "value");
            const auto metric = metrics.find(Value(nameAttribute));
            if (metric == metrics.end())
                throw CException("Attribute " + Value(nameAttribute) + " not initialized on lookandfeel CTOR", __FILE__,
                                 __LINE__);
            // The value is used as written, without the ResolveText that file names go through.
            // atof reads the leading number and gives 0 when there is none: "12.5px" becomes 12.5,
            // "abc" becomes 0.
            metric->second = static_cast<float>(std::atof(Value(valueAttribute).c_str()));
        }
        else if (tag == "string")
        {
            Require(nameAttribute, "name");
            Require(valueAttribute, "value");
            const auto text = strings.find(Value(nameAttribute));
            if (text == strings.end())
                throw CException("Attribute " + Value(nameAttribute) + " not initialized on lookandfeel <string>",
                                 __FILE__, __LINE__);
            text->second = Value(valueAttribute);
        }
        else
            throw CException("[XML] Invalid Node in LookAndFeel: " + tag, __FILE__, __LINE__);
    }
    return true;
}

// A file that is not found is logged and skipped, while one that is found but gives no root node
// throws. A root without a "lookandfeel" child is accepted and has no effect.
void BaseLookAndFeel::ReadIncludedFile(const std::string& inFileName, const SShared& inShared,
                                       const SetColourFunction& inSetColour)
{
    std::string path = inFileName;   // what the log names when the file is not found
    const bool found = Resources::GetInstance()->FindFile(inFileName, path, true, false);
    CLOG_INFO("gui", "Read xmlfilecomponent ", path);
    if (!found)
        return;
    // The canonical path makes different spellings of one file, such as a relative path or a
    // symbolic link, compare equal in the inclusion check. If it cannot be determined, the path as
    // found serves as the key.
    boost::system::error_code error;
    const auto canonical = boost::filesystem::canonical(path, error);
    const std::string key = error ? path : canonical.string();
    // The set holds just the files on the current inclusion chain. If A includes B and B includes
    // A, the second A is skipped; including B twice in a row from A reads it twice.
    if (mFilesBeingRead.count(key) != 0)
    {
        CLOG_ERROR("gui", "Look-and-feel file ", path, " includes itself: the inclusion is skipped");
        return;
    }
    // Document and buffer are declared outside the try block because the nodes depend on them:
    // they must live until the nested InitFromXML is done with the tree.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const Node* root = nullptr;
    try
    {
        root = xml_tools::LoadRootNode(path, document, buffer, false);
    }
    catch (const CException&)
    {
        // A file that does not parse has no rootnode: reported below.
    }
    if (root == nullptr)
        throw ResourceFileError("Node (rootnode in file " + path + ") required not defined ", path,
                                "it is not a document the panel can read", __FILE__, __LINE__);
    if (const Node* lookAndFeel = root->first_node("lookandfeel"))
    {
        mFilesBeingRead.insert(key);
        // The key has to go on failure as well. If it stayed in the set, a later attempt to read
        // this file would be taken for a self-inclusion and skipped.
        try
        {
            InitFromXML(lookAndFeel, inShared, inSetColour);
        }
        catch (...)
        {
            mFilesBeingRead.erase(key);
            throw;
        }
        mFilesBeingRead.erase(key);
    }
}

// Sends the colours to the ids of this object and leaves the shared AColour table alone. A name
// outside CustomizableColours throws, even if the AColour table knows it.
bool BaseLookAndFeel::InitFromXML(const void* inNode, const SShared& inShared)
{
    return InitFromXML(inNode, inShared, [this](const std::string& inName, const juce::Colour& inColour) {
        const auto entry = CustomizableColours.find(inName);
        if (entry == CustomizableColours.end())
            throw CException("Colour " + inName + " is not a part of the colors available for look'n'feel customization.",
                             __FILE__, __LINE__);
        for (const int id : entry->second)
            setColour(id, inColour);
    });
}

juce::Font BaseLookAndFeel::GetFontAwesomeFont()
{
    return FontOrDefault(kFontAwesome, juce::Font(15.0f));
}

juce::Font BaseLookAndFeel::GetIconFont()
{
    return FontOrDefault(kFontIcons, juce::Font(15.0f));
}

// Takes its point height from the metric "popupmenu-item-height" at the time of the call, so it
// follows a value read from XML; the default is 32.
juce::Font BaseLookAndFeel::DefaultPopupMenuFont()
{
    return FontOrDefault(kFontInterRegular, juce::Font()).withPointHeight(GetMetric("popupmenu-item-height"));
}

juce::Font BaseLookAndFeel::GetDefaultPopupMenuFont()
{
    return DefaultPopupMenuFont();
}

void BaseLookAndFeel::SetPopupMenuFont(const juce::Font& inFont)
{
    popupMenuFont = inFont;
}

// Starts from the default font and not from the current one, so factors do not accumulate: calling
// it twice with 1.5 gives 1.5 times the default height, not 2.25. It replaces a font set earlier
// by SetPopupMenuFont. The clamp keeps a zero or negative factor from producing a height of zero
// or less.
void BaseLookAndFeel::ScaleDefaultFont(float inFactor)
{
    auto font = GetDefaultPopupMenuFont();
    font.setHeight(std::clamp(font.getHeight() * inFactor, 0.1f, 10000.0f));
    SetPopupMenuFont(font);
}

// An unknown key gives 0, which a caller cannot tell from a metric that is really 0, such as the
// default of "combo-two-triangles".
float BaseLookAndFeel::GetMetric(const std::string& inKey) const
{
    const auto found = metrics.find(inKey);
    return found != metrics.end() ? found->second : 0.0f;
}

const std::string& BaseLookAndFeel::GetString(const std::string& inKey) const
{
    // Static because a reference is returned, which must stay valid after the call. A reference to
    // a stored string shows later changes made by a "string" element.
    static const std::string kEmpty;
    const auto found = strings.find(inKey);
    return found != strings.end() ? found->second : kEmpty;
}

// Colour ids hold copies, so a change in the AColour table becomes visible here only after this
// has run again.
void BaseLookAndFeel::ApplyCustomizableColours()
{
    auto* colours = AColour::GetInstance();
    for (const auto& [colourName, ids] : CustomizableColours)
    {
        const auto colour = colours->GetColour(colourName);
        for (const int id : ids)
            setColour(id, colour);
    }
}

// Takes the popup-menu and scrollbar colours from the AColour table and the others from fixed ARGB
// values. The combobox names are not read here; ApplyCustomizableColours covers them.
void BaseLookAndFeel::SetDefaultColours()
{
    auto* colours = AColour::GetInstance();
    const std::pair<int, const char*> named[] = {
        {juce::PopupMenu::backgroundColourId, "popupmenu-bg"},
        {juce::PopupMenu::headerTextColourId, "popupmenu-header-color"},
        {juce::PopupMenu::textColourId, "popupmenu-text"},
        {juce::PopupMenu::highlightedBackgroundColourId, "popupmenu-active-bg"},
        {juce::PopupMenu::highlightedTextColourId, "popupmenu-active-text"},
        {PopupMenuSeparatorColourId, "popupmenu-separator-color"},
        {juce::ScrollBar::backgroundColourId, "scrollbar-bg"},
        {juce::ScrollBar::thumbColourId, "scrollbar-thumb"}};
    for (const auto& [id, colourName] : named)
        setColour(id, colours->GetColour(colourName));
    const std::pair<int, juce::uint32> fixed[] = {
        {juce::TextButton::buttonColourId, 0xff111111},          {juce::TextButton::textColourOffId, 0xffffffff},
        {juce::TextButton::textColourOnId, 0xff99b9e7},          {juce::ComboBox::outlineColourId, 0x00000000},
        {juce::Label::textColourId, 0xffd3d3d3},                 {juce::TextEditor::backgroundColourId, 0xff000000},
        {juce::TextEditor::outlineColourId, 0xff808080},         {juce::TextEditor::focusedOutlineColourId, 0xffd3d3d3},
        {juce::TextEditor::shadowColourId, 0xff555555},          {juce::TextEditor::highlightColourId, 0xffffffff},
        {juce::TextEditor::highlightedTextColourId, 0xff000000}, {juce::TextEditor::textColourId, 0xffffffff},
        {juce::CaretComponent::caretColourId, 0xffffffff},       {juce::TooltipWindow::backgroundColourId, 0xff103d6a},
        {juce::TooltipWindow::textColourId, 0xffd3d3d3},         {juce::TooltipWindow::outlineColourId, 0xff9ae6ff},
        {juce::Slider::textBoxOutlineColourId, 0x00000000}};
    for (const auto& [id, argb] : fixed)
        setColour(id, juce::Colour(argb));
}

// Glows ---------------------------------------------------------------------------------------

std::array<juce::uint8, 4> BaseLookAndFeel::GlowAlphas(juce::uint8 inAlpha)
{
    // From faintest to strongest, in the order DrawPathGlow pairs them with its widths. An alpha
    // of 255 gives 5, 10, 15 and 26.
    return {ScaledAlpha(inAlpha, 0.02f), ScaledAlpha(inAlpha, 0.04f), ScaledAlpha(inAlpha, 0.06f),
            ScaledAlpha(inAlpha, 0.1f)};
}

// Layers four strokes from wide and faint to narrow and stronger, so the glow builds up towards
// the path. A glow width of 10 gives strokes of 10, 8, 6.5 and 4. The context is left with the
// last glow colour, so callers set their own colour afterwards.
void BaseLookAndFeel::DrawPathGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour, float inGlowWidth)
{
    const auto alphas = GlowAlphas(inColour.getAlpha());
    const float widths[] = {1.0f, 0.8f, 0.65f, 0.4f};
    for (size_t i = 0; i < 4; ++i)
    {
        g.setColour(inColour.withAlpha(alphas[i]));
        g.strokePath(inPath, juce::PathStrokeType(inGlowWidth * widths[i], juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

// Here the strokes go from narrow to wide. The gradient is changed in place and comes back faded,
// so a caller that still needs it must pass a copy.
void BaseLookAndFeel::DrawPathGradientGlow(juce::Graphics& g, juce::Path& inPath, juce::ColourGradient& inGradient,
                                           float inGlowWidth)
{
    const float factors[] = {0.2f, 0.5f, 0.6f, 0.8f};
    const float widths[] = {0.4f, 0.65f, 0.8f, 1.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        for (int stop = 0; stop < inGradient.getNumColours(); ++stop)
        {
            // Reads the alpha left by the previous pass, so the factors multiply up: a stop with
            // alpha 255 is drawn with 51, 26, 16 and 13.
            const auto colour = inGradient.getColour(stop);
            inGradient.setColour(stop, colour.withAlpha(ScaledAlpha(colour.getAlpha(), factors[i])));
        }
        g.setGradientFill(inGradient);
        g.strokePath(inPath, juce::PathStrokeType(inGlowWidth * widths[i], juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

void BaseLookAndFeel::StrokePathWithGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour,
                                         float inThickness, float inGlowWidth)
{
    // The glow comes first so that the sharp line lies on top of it.
    DrawPathGlow(g, inPath, inColour, inGlowWidth);
    g.setColour(inColour);
    g.strokePath(inPath, juce::PathStrokeType(inThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void BaseLookAndFeel::StrokePathWithGradientGlow(juce::Graphics& g, juce::Path& inPath,
                                                 const juce::ColourGradient& inGradient, float inThickness,
                                                 float inGlowWidth)
{
    // The copy takes the fading, so the line itself is stroked with the caller's original alphas.
    juce::ColourGradient glow(inGradient);
    DrawPathGradientGlow(g, inPath, glow, inGlowWidth);
    g.setGradientFill(inGradient);
    g.strokePath(inPath, juce::PathStrokeType(inThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void BaseLookAndFeel::StrokePathTypeWithGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour,
                                             const juce::PathStrokeType& inStroke, float inGlowWidth)
{
    DrawPathGlow(g, inPath, inColour, inGlowWidth);
    g.setColour(inColour);
    g.strokePath(inPath, inStroke);
}

// The glow strokes are centred on the outline, so half of their width falls inside the shape;
// filling afterwards lays the colour over that half, and an opaque colour leaves just the outer
// half visible.
void BaseLookAndFeel::FillPathWithGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour,
                                       float inGlowWidth)
{
    DrawPathGlow(g, inPath, inColour, inGlowWidth);
    g.setColour(inColour);
    g.fillPath(inPath);
}

// The application's look-and-feel ---------------------------------------------------------------

ALookAndFeel::ALookAndFeel() : BaseLookAndFeel("")
{
}

// Changes made to the named colours are lost here. A look-and-feel built later creates both
// singletons anew, with their initial colours and an empty font cache.
ALookAndFeel::~ALookAndFeel()
{
    // The last owner of the named colours and of the font cache.
    AColour::DestroySingleton();
    AFont::DestroySingleton();
}

// Changes the shared table, so names beyond CustomizableColours are accepted as long as AColour
// knows them; an unknown one throws.
bool ALookAndFeel::InitFromXML(const void* inNode, const SShared& inShared)
{
    BaseLookAndFeel::InitFromXML(inNode, inShared, [](const std::string& inName, const juce::Colour& inColour) {
        AColour::GetInstance()->SetColour(inName, inColour);
    });
    // Has to follow the reading, because until then the new values are just in the table. It also
    // runs for a null node. If the reading throws, this step is not reached and the ids keep their
    // old colours.
    ApplyCustomizableColours();
    return true;
}

void ALookAndFeel::DestroySingleton()
{
    // Asking GetInstance first would create an instance merely to destroy it.
    if (!IsCreated())
        return;
    // JUCE must not be left with a default look-and-feel that is about to be destroyed; null makes
    // it return to its own. A different default set in the meantime is left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == GetInstance())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    DestroyInstance();
}

} // namespace Corvane::JuceCorvaneLib
