#include "jucecorvanelib/src/AFont.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib {

namespace {
// Whether the bytes make a face the toolkit can draw with. The toolkit builds its typeface from a
// face FreeType failed to open as well, and reads the missing face's character maps at once (the
// process ends); a face without a name, a character map, glyphs or a height is no font either.
bool IsUsableFont(const std::vector<char>& inBytes)
{
    FT_Library library = nullptr;
    if (inBytes.empty() || FT_Init_FreeType(&library) != 0)
        return false;
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> libraryOwner(library, &FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(inBytes.data()), FT_Long(inBytes.size()), 0, &face) != 0)
        return false;
    const std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceOwner(face, &FT_Done_Face);
    return face->family_name != nullptr && *face->family_name != '\0' && face->num_charmaps > 0 &&
           face->num_glyphs > 0 && face->ascender != face->descender;
}
} // namespace

const std::string kFontInterRegular = "Inter-Regular.ttf";
const std::string kFontInterSemiBold = "Inter-SemiBold.ttf";
const std::string kFontAwesome = "fontawesome-webfont.ttf";
const std::string kFontIcons = "Corvane.ttf";

AFont::AFont()
{
    mInstalledTypefaces = juce::Font::findAllTypefaceNames();
    mInstalledTypefaces.add(juce::Font::getDefaultSansSerifFontName());
    mInstalledTypefaces.add(juce::Font::getDefaultSerifFontName());
    mInstalledTypefaces.add(juce::Font::getDefaultMonospacedFontName());
}

juce::Font AFont::GetFont(const std::string& inName)
{
    if (const auto cached = mFonts.find(inName); cached != mFonts.end())
        return cached->second;

    juce::Font font;
    if (mInstalledTypefaces.contains(juce::String(inName)))
        font.setTypefaceName(juce::String(inName));
    else
    {
        CLOG_INFO("gui", "Font ", inName, " not available on the system");
        font = juce::Font(LoadFont(inName));
    }
    mTypefaceRequests.emplace(font.getTypefaceName().toStdString(), inName);
    return mFonts.emplace(inName, font).first->second;
}

juce::Typeface::Ptr AFont::LoadFont(const std::string& inFileName)
{
    std::string path;
    if (!Resources::GetInstance()->FindFile("fonts/" + inFileName, path, true, false))
        throw ResourceFileError("Font " + inFileName + " not existing on folder fonts/", "fonts/" + inFileName, {},
                                __FILE__, __LINE__);
    // One typeface per file: each typeface loads and keeps its own glyphs (and scans its font's
    // kerning pairs for every glyph it loads), so a typeface per button paid that for every icon.
    if (const auto loaded = mLoadedTypefaces.find(path); loaded != mLoadedTypefaces.end())
        return loaded->second;
    CheckCaseOnce(path);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ResourceFileError("Failed to open file " + path, path, "it cannot be opened", __FILE__, __LINE__);
    file.seekg(0, std::ios::end);
    const auto size = static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0));
    file.seekg(0, std::ios::beg);
    std::vector<char> bytes(size);
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!file || !IsUsableFont(bytes))
        throw ResourceFileError("Font " + inFileName + " on folder fonts/ is damaged: " + path +
                                    " is no font that can be read",
                                path, "it is not a font that can be read", __FILE__, __LINE__);
    juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size());
    if (typeface != nullptr)
        mLoadedTypefaces.emplace(path, typeface);
    return typeface;
}

std::string AFont::GetRequestForTypeface(const std::string& inTypefaceName) const
{
    const auto found = mTypefaceRequests.find(inTypefaceName);
    return found != mTypefaceRequests.end() ? found->second : std::string();
}

} // namespace Corvane::JuceCorvaneLib
