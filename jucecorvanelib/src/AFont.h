#pragma once
// The process-wide font registry: a font by name, either a typeface installed on the system or a
// font file shipped in the resources folder "fonts/", cached on first request.
// Threads: message thread only; the singleton is created under its mutex.

#include "basictools/Singleton.h"
#include "jucecorvanelib/src/CaseChecker.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib {

// Font files of the installed content.
extern const std::string kFontInterRegular;    // "Inter-Regular.ttf"
extern const std::string kFontInterSemiBold;   // "Inter-SemiBold.ttf"
extern const std::string kFontAwesome;         // "fontawesome-webfont.ttf"
extern const std::string kFontIcons;           // "Corvane.ttf", the icon font

class AFont : public CSingleton<AFont>, public CaseChecker
{
public:
    ~AFont() override = default;

    // The cached font of that name; a name neither installed nor in "fonts/" throws CException
    // (and is not cached).
    juce::Font GetFont(const std::string& inName);
    // The typeface of the file "fonts/<name>" of the resources, read once per file and shared;
    // throws CException when the file is missing or unreadable, when it is no font that can be
    // drawn with (empty, cut, something else), or when its case differs while case checking is on.
    juce::Typeface::Ptr LoadFont(const std::string& inFileName);

    // Which requested name first produced a cached typeface name (empty when none).
    std::string GetRequestForTypeface(const std::string& inTypefaceName) const;

    // Destroys the instance (the application look-and-feel does so when it goes); the next
    // use builds a fresh one.
    static void DestroySingleton() { DestroyInstance(); }

private:
    friend class CSingleton<AFont>;
    AFont();

    std::map<std::string, juce::Font> mFonts;
    juce::StringArray mInstalledTypefaces;
    std::unordered_map<std::string, std::string> mTypefaceRequests;
    // By the file's path.
    std::unordered_map<std::string, juce::Typeface::Ptr> mLoadedTypefaces;
};

} // namespace Corvane::JuceCorvaneLib
