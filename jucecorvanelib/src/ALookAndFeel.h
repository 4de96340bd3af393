#pragma once
// The configurable look-and-feel of the editor and the application's single instance.
//
// BaseLookAndFeel: named metrics and strings and a set of JUCE colours that a "lookandfeel" node
// of the user-interface XML can change, its own drawing of the standard JUCE widgets, its fonts,
// and glow strokes that widgets call. A component with its own "lookandfeel" node owns a copy made
// from the look-and-feel it used before. ALookAndFeel is the application's one instance: its
// "colour" nodes redefine named colours (AColour), from which the customizable JUCE colours follow.
// Threads: message thread (construction, XML reading, painting).

#include "basictools/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib {

struct SShared;

class BaseLookAndFeel : public juce::LookAndFeel_V3
{
public:
    // Colour id of the separator line of popup menus, beside JUCE's ids.
    static constexpr int PopupMenuSeparatorColourId = 0x2000500;
    // Colour names a "colour" node may set, with the JUCE colour ids each one sets.
    static const std::unordered_map<std::string, std::vector<int>> CustomizableColours;
    // The colours a copy takes over from the look-and-feel it copies.
    static const std::vector<int> InheritedColourIds;

    using SetColourFunction = std::function<void(const std::string&, const juce::Colour&)>;

    explicit BaseLookAndFeel(const std::string& inName);
    BaseLookAndFeel(const std::string& inName, juce::LookAndFeel& inBase);
    ~BaseLookAndFeel() override;

    // Applies a "lookandfeel" node (a rapidxml element, or null for nothing) over the current
    // state; "colour" children go to inSetColour. Always true; errors throw CException and leave
    // the children before the failing one applied.
    virtual bool InitFromXML(const void* inNode, const SShared& inShared, SetColourFunction inSetColour);
    // The same with colours limited to CustomizableColours, set on this look-and-feel.
    virtual bool InitFromXML(const void* inNode, const SShared& inShared);
    virtual juce::Font GetFontAwesomeFont();
    virtual juce::Font GetDefaultPopupMenuFont();
    virtual juce::Font GetIconFont();
    virtual void SetPopupMenuFont(const juce::Font& inFont);

    // Glows: four wide, faint, round strokes under the path, then the path itself.
    virtual void StrokePathWithGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour, float inThickness,
                                    float inGlowWidth);
    virtual void StrokePathWithGradientGlow(juce::Graphics& g, juce::Path& inPath,
                                            const juce::ColourGradient& inGradient, float inThickness,
                                            float inGlowWidth);
    virtual void StrokePathTypeWithGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour,
                                        const juce::PathStrokeType& inStroke, float inGlowWidth);
    virtual void FillPathWithGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour, float inGlowWidth);
    virtual void DrawPathGlow(juce::Graphics& g, juce::Path& inPath, juce::Colour inColour, float inGlowWidth);
    // Changes the alphas of inGradient (cumulatively, stroke by stroke).
    virtual void DrawPathGradientGlow(juce::Graphics& g, juce::Path& inPath, juce::ColourGradient& inGradient,
                                      float inGlowWidth);
    virtual void SetDefaultColours();

    // Sets the JUCE colours of CustomizableColours from the named colours (AColour).
    void ApplyCustomizableColours();
    // The look-and-feel's default font (the one popup menus use) at its unscaled height times the
    // factor (the UI scale of the view), kept within 0.1 to 10000.
    void ScaleDefaultFont(float inFactor);

    // The alphas of the four glow strokes for a colour alpha (exposed for tests).
    static std::array<juce::uint8, 4> GlowAlphas(juce::uint8 inAlpha);

    float GetMetric(const std::string& inKey) const;
    const std::string& GetString(const std::string& inKey) const;
    bool UsesDefaultToggleButton() const { return useDefaultToggleButton; }
    const std::string& GetName() const { return name; }

    // JUCE's widgets.
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                       int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize(juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize(juce::ScrollBar&) override;
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowFont() override;
    void drawTreeviewPlusMinusBox(juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                  bool isOpen, bool isMouseOver) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawBubble(juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent&) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawCornerResizer(juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableWindowBorder(juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                   juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;

protected:
    bool useDefaultToggleButton = true;
    std::map<std::string, float> metrics;
    std::map<std::string, std::string> strings;
    juce::Font popupMenuFont;
    std::string name;
    juce::DrawableText closeButtonNormal, closeButtonOver, closeButtonDown;

private:
    void ReadIncludedFile(const std::string& inFileName, const SShared& inShared, const SetColourFunction& inSetColour);
    juce::Font DefaultPopupMenuFont();

    // Look-and-feel files being read, so that a file including itself is read once.
    std::set<std::string> mFilesBeingRead;
};

class ALookAndFeel : public BaseLookAndFeel, public CSingleton<ALookAndFeel>
{
public:
    ~ALookAndFeel() override;

    // "colour" children redefine named colours; then the customizable JUCE colours are taken
    // from the named colours again (also for a null node).
    bool InitFromXML(const void* inNode, const SShared& inShared) override;
    using BaseLookAndFeel::InitFromXML;

    // Destroys the shared look-and-feel when it exists (no longer the toolkit's default then);
    // the last plug-in instance of the module calls it once no component uses it.
    static void DestroySingleton();

private:
    friend class CSingleton<ALookAndFeel>;
    ALookAndFeel();
};

} // namespace Corvane::JuceCorvaneLib
