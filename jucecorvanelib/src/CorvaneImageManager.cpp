/*
 * Turns picture names into files and decoded images, and caches the results under the names the
 * callers used. A name has its constants replaced, loses an index suffix and is looked for in the
 * working directory, then through Resources, before it is decoded. LoadImage and GetImageFromStrip
 * call each other: an indexed name goes to the strip code, which either reads one element of a
 * strip file or asks LoadImage for a numbered file. References and pointers into the caches end
 * when their entries are cleared, so callers must not keep them across a refresh or a clear.
 */
#include "jucecorvanelib/src/CorvaneImageManager.h"

#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/stlutils/StringUtils.h"
#include "jucecorvanelib/src/GuiLog.h"
#include "jucecorvanelib/src/graphics/PictureFiles.h"

#include <boost/filesystem.hpp>

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>

namespace Corvane::JuceCorvaneLib {
namespace {

const char* const kCategory = "gui";
const std::string kPrefix = "[CorvaneImageManager] ";

const juce::Image& NullImage()
{
    // A static object, so that GetImageFromStrip can return a reference even when it has no cached
    // frame to refer to.
    static const juce::Image image;
    return image;
}

bool IsAbsolute(const std::string& inPath)
{
    return !inPath.empty() && (inPath[0] == '/' || inPath[0] == '~');
}

bool EndsWith(const std::string& inText, const std::string& inEnd)
{
    return inText.size() >= inEnd.size() && inText.compare(inText.size() - inEnd.size(), inEnd.size(), inEnd) == 0;
}

// The extension of the last path element with its dot; empty when it has none.
std::string ExtensionOf(const std::string& inPath)
{
    const auto extension = GetFileExtension(inPath);
    // A result equal to the whole path is taken to mean that there was no extension.
    return extension == inPath ? std::string() : extension;
}

// The name without an index suffix "[n]".
std::string WithoutIndex(const std::string& inName)
{
    // "knob.png[3]" gives "knob.png"; a name that ends in "]" but holds no "[" is returned whole.
    if (!inName.empty() && inName.back() == ']')
        if (const auto open = inName.rfind('['); open != std::string::npos)
            return inName.substr(0, open);
    return inName;
}

std::string CurrentFolder()
{
    return juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
}

bool ExistsOnDisk(const std::string& inPath)
{
    // The error_code overload keeps exists() from throwing, so a path that cannot be examined
    // counts as absent.
    boost::system::error_code error;
    return !inPath.empty() && boost::filesystem::exists(inPath, error);
}

bool SearchResources(const std::string& inName, std::string& outFolder, bool inLogErrors)
{
    // outFolder receives only the folder part; callers put the name behind it themselves, without
    // adding a separator.
    auto* resources = Resources::GetInstance();
    return Resources::SearchFile(inName, outFolder, inLogErrors, resources->GetResourcesFolder(),
                                 resources->GetSearchFolders(), false);
}

uint32_t LittleEndian32(const unsigned char* p)
{
    // Each byte is widened before its shift; a plain int could not hold a top byte of 0x80 or more
    // shifted by 24.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

int BigEndian16(const unsigned char* p)
{
    return p[0] << 8 | p[1];
}

} // namespace

CorvaneImageManager::~CorvaneImageManager() = default;

std::string CorvaneImageManager::Expand(const std::string& inName) const
{
    // mConstants is read at each call, so the same name can lead to another file once a constant
    // has changed.
    return ApplyStringConstants(inName, mConstants);
}

void CorvaneImageManager::AddLoadTime(std::chrono::steady_clock::time_point inStart)
{
    const auto elapsed = std::chrono::steady_clock::now() - inStart;
    mLoadTimeMicros += static_cast<int32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000);
}

std::string CorvaneImageManager::FindImageFile(const std::string& inName)
{
    // Constants are replaced before the index is cut off, so "__SIZE__/knob.png[3]" with the size
    // "2x" is searched as "2x/knob.png".
    const std::string name = WithoutIndex(Expand(inName));
    if (IsAbsolute(name))
        return name;
    std::string result = name;
    // An empty name would leave just the working directory, which exists, hence the extra test.
    bool found = ExistsOnDisk(CurrentFolder() + "/" + name) && !name.empty();
    if (!found)
        found = Resources::GetInstance()->FindFile(name, result, true, false);
    // A name found nowhere comes back expanded but otherwise as given, so a non-empty result does
    // not prove that the file exists; the callers notice when they open it.
    if (!found)
        return name;
    return IsAbsolute(result) ? result : CurrentFolder() + "/" + result;
}

bool CorvaneImageManager::ResolveImagePath(const std::string& inName, std::string& outPath, bool inIsStrip,
                                           bool inLogErrors)
{
    const std::string expanded = Expand(inName);
    std::string folder;
    std::string file;
    if (inIsStrip)
    {
        if (ExtensionOf(expanded) == ".astr" && SearchResources(expanded, folder, false))
            file = expanded;
        else
        {
            // For "knob.png" the file looked for is "knob1.png": the first numbered frame stands
            // for the whole strip.
            const std::string first = RemoveFileExtension(expanded) + "1" + ExtensionOf(expanded);
            if (SearchResources(first, folder, inLogErrors))
                file = first;
        }
    }
    // Reached for plain pictures and also for strips with neither a strip file nor a first frame,
    // which are then looked up under their own name.
    if (file.empty())
    {
        const std::string plain = WithoutIndex(expanded);
        if (!SearchResources(plain, folder, inLogErrors))
            return false;
        file = plain;
    }
    if (!IsAbsolute(folder + file))
        folder = CurrentFolder() + "/" + folder;
    // The result keeps the name as the caller wrote it, with constants and index, while the case
    // check below needs the real file. Since that check may throw, outPath can already be set when
    // an exception leaves this method.
    outPath = folder + inName;
    CheckCaseOnce(folder + file);
    return true;
}

std::string CorvaneImageManager::GetStripFileName(const std::string& inName) const
{
    if (ExtensionOf(inName) == ".astr")
        return Expand(inName);
    std::string base = RemoveFileExtension(inName);
    // Without this, a base that ends in a separator would give a file called just ".astr" inside
    // that folder instead of one named after the folder.
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    return Expand(base + ".astr");
}

juce::Image CorvaneImageManager::LoadImage(const std::string& inName)
{
    CLOG_INFO(kCategory, kPrefix, "Load image from file ", inName);
    const std::string path = FindImageFile(inName);
    if (path.empty())
        return {};
    const auto start = std::chrono::steady_clock::now();
    // Without a closing bracket the name means a whole picture, and the path found above is
    // decoded directly. For an indexed name that path only served to refuse an empty one.
    if (inName.empty() || inName.back() != ']')
    {
        auto image = LoadPictureFile(juce::File(path));
        AddLoadTime(start);
        return image;
    }
    const auto open = inName.rfind('[');
    if (open == std::string::npos)
    {
        CLOG_ERROR(kCategory, kPrefix, "Cannot load specific image from strip file defined as \"", inName,
                   "\" : missing [ ");
        return {};
    }
    int index = 0;
    try
    {
        // stoi stops at the closing bracket, so "3]" gives 3; text without a number or a number
        // too large for int throws and ends in the handler.
        index = std::stoi(inName.substr(open + 1));
    }
    catch (const std::exception&)
    {
        CLOG_ERROR(kCategory, kPrefix, "Cannot load specific image from strip file defined as ", inName);
        return {};
    }
    // Copying the returned reference gives this caller its own handle to the pixels, which
    // outlives a later clearing of the strip cache.
    auto image = GetImageFromStrip(inName.substr(0, open), static_cast<uint32_t>(index));
    AddLoadTime(start);
    return image;
}

const juce::Image& CorvaneImageManager::GetImageFromStrip(const std::string& inName, uint32_t inIndex)
{
    // A first request creates the entry with its expanded file name; no frame is decoded until it
    // is asked for.
    if (mStrips.count(inName) == 0)
        ReloadImageStrip(inName);
    auto& entry = mStrips[inName];
    if (const auto found = entry.images.find(inIndex); found != entry.images.end())
        return found->second;

    const std::string extension = ExtensionOf(entry.file);
    const std::string stripFile = GetStripFileName(entry.file);
    std::string tried;
    juce::Image image;
    // With "knob.png" and index 3, "knob.astr" is used if it exists, otherwise "knob3.png". A name
    // that already ends in ".astr" has no numbered fallback.
    if (extension != ".astr" && !ExistsOnDisk(stripFile))
    {
        tried = RemoveFileExtension(entry.file) + std::to_string(inIndex) + extension;
        image = LoadImage(tried);
    }
    else
    {
        tried = stripFile;
        CLOG_INFO(kCategory, kPrefix, "Load image from strip file ", stripFile);
        const std::string path = FindImageFile(stripFile);
        if (!path.empty())
        {
            const auto start = std::chrono::steady_clock::now();
            // Frames count from 1 and file elements from 0. Index 0 wraps to the largest uint32_t,
            // which ReadStripElement refuses because it cannot be below the element count.
            const uint32_t element = inIndex - 1;
            // The key joins the resolved path and the element, so frames of one file stay apart
            // and two names for the same file share decoded pixels.
            const auto hash = juce::String(path + ":" + std::to_string(element)).hashCode64();
            image = juce::ImageCache::getFromHashCode(hash);
            if (!image.isValid())
            {
                image = ReadStripElement(path, element);
                if (image.isValid())
                    juce::ImageCache::addImageToCache(image, hash);
            }
            AddLoadTime(start);
        }
    }
    // A failed frame is not stored, so the next request tries the files again.
    if (!image.isValid())
    {
        JCL_LOG_AT(kCategory, CLog::kError, "image was not found : ", tried, "(", inName, ")");
        return NullImage();
    }
    // std::map does not move its nodes, so the reference stays valid while further frames are
    // added, until the strip is reloaded or cleared.
    return entry.images[inIndex] = image;
}

juce::Image CorvaneImageManager::ReadStripElement(const std::string& inPath, uint32_t inElement)
{
    juce::FileInputStream stream{juce::File(inPath)};
    const std::string failed = "Failed to read image strip file '" + inPath + "': ";
    if (stream.failedToOpen())
    {
        CLOG_ERROR(kCategory, failed, stream.getStatus().getErrorMessage());
        return {};
    }
    unsigned char word[4];
    const auto readWord = [&]() { return stream.read(word, 4) == 4; };
    if (!readWord())
    {
        CLOG_ERROR(kCategory, failed, "truncated header");
        return {};
    }
    if (std::memcmp(word, "ASTR", 4) != 0)
        return {};
    // Both reads fill the same buffer: the reserved field is overwritten and the count remains.
    if (!readWord() || !readWord())
    {
        CLOG_ERROR(kCategory, failed, "truncated header");
        return {};
    }
    const uint32_t count = LittleEndian32(word);
    if (inElement >= count)
    {
        CLOG_ERROR(kCategory, "Trying to read bad strip index ", inElement, " in file '", inPath, "' containing ",
                   count, " images.");
        return {};
    }
    // The offsets follow five header fields of 4 bytes, so element 0 has its offset at byte 20 and
    // element 2 at byte 28. The 64-bit type keeps large element numbers from overflowing.
    const juce::int64 entry = 20 + 4 * static_cast<juce::int64>(inElement);
    if (stream.getPosition() != entry)
        stream.setPosition(entry);
    uint32_t offset = 0;
    if (readWord())
        offset = LittleEndian32(word);
    else
        CLOG_ERROR(kCategory, failed, "truncated header");
    stream.setPosition(offset);
    return DecodePicture(stream, inPath);
}

bool CorvaneImageManager::GetImageSize(const std::string& inName, int inIndex, int& outWidth, int& outHeight)
{
    // A strip file stores one frame size for all its elements, so inIndex matters only for
    // numbered files. The outputs stay untouched when false is returned.
    const std::string extension = ExtensionOf(inName);
    const std::string stripFile = GetStripFileName(inName);
    std::optional<std::pair<int, int>> size;
    if (extension == ".astr" || ExistsOnDisk(stripFile))
        size = GetImageFileSize(stripFile);
    else
        size = GetImageFileSize(FindImageFile(RemoveFileExtension(inName) + std::to_string(inIndex) + extension));
    if (!size)
        return false;
    outWidth = size->first;
    outHeight = size->second;
    return true;
}

std::optional<std::pair<int, int>> CorvaneImageManager::GetImageFileSize(const std::string& inPath)
{
    if (inPath.size() > 3 && EndsWith(inPath, ".svg"))
        return std::nullopt;
    std::ifstream file(inPath, std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    const auto fileSize = static_cast<int64_t>(file.tellg());
    file.seekg(0, std::ios::beg);
    std::array<unsigned char, 24> h{};
    // 24 bytes are just enough for a PNG size: signature 8, chunk length 4, chunk type 4, width 4
    // and height 4. Shorter files of the other formats are refused as well.
    if (fileSize < 24 || !file.read(reinterpret_cast<char*>(h.data()), 24))
        return std::nullopt;

    if (h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF)
    {
        // p is the file position of the current segment, starting after the two-byte start marker,
        // and s holds the 12 bytes from there.
        int64_t p = 2;
        std::array<unsigned char, 12> s{};
        std::copy(h.begin() + 2, h.begin() + 14, s.begin());
        for (;;)
        {
            // In a frame header the height is at bytes 5 and 6 and the width at 7 and 8, so the
            // pair is read in reverse. Marker 0xC4 is left out because it carries Huffman tables,
            // not a size.
            const unsigned char marker = s[1];
            if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC3 || marker == 0xC9 ||
                marker == 0xCA || marker == 0xCB)
                return std::make_pair(BigEndian16(&s[7]), BigEndian16(&s[5]));
            const int length = BigEndian16(&s[2]);
            // The next 12 bytes start at p + length + 2, so they end at p + length + 14, which
            // must lie within the file.
            if (p + length + 14 > fileSize)
                return std::nullopt;
            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 is followed by one at 20. p grows by at least 2 each round, so the loop ends.
            p += length + 2;
            file.seekg(p);
            if (!file.read(reinterpret_cast<char*>(s.data()), 12) || s[0] != 0xFF)
                return std::nullopt;
        }
    }
    if (h[0] == 'G' && h[1] == 'I' && h[2] == 'F')
        return std::make_pair(h[6] | h[7] << 8, h[8] | h[9] << 8);
    static const unsigned char kPng[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(h.data(), kPng, 8) == 0 && std::memcmp(&h[12], "IHDR", 4) == 0)
        return std::make_pair(static_cast<int>(BigEndian32(&h[16])), static_cast<int>(BigEndian32(&h[20])));
    if (std::memcmp(h.data(), "ASTR", 4) == 0)
        return std::make_pair(static_cast<int>(LittleEndian32(&h[12])), static_cast<int>(LittleEndian32(&h[16])));
    return std::nullopt;
}

juce::Drawable* CorvaneImageManager::GetDrawable(const std::string& inName)
{
    if (const auto found = mDrawables.find(inName); found != mDrawables.end())
        return found->second.get();
    try
    {
        const std::string path = FindImageFile(inName);
        if (path.empty())
            return nullptr;
        const juce::File file(path);
        if (!file.existsAsFile())
            return nullptr;   // not stored: tried again next time
        // A file that exists but yields no drawable is stored as null and not parsed again. The
        // clearing methods leave this map alone, so a returned pointer stays valid as long as the
        // manager.
        auto& stored = mDrawables[inName];
        stored = juce::Drawable::createFromSVGFile(file);
        return stored.get();
    }
    catch (const std::exception&)
    {
        JCL_LOG_AT(kCategory, CLog::kError, "drawable image was not found : ", inName);
        return nullptr;
    }
}

void CorvaneImageManager::ReloadImage(const std::string& inName)
{
    if (inName.empty())
        return;
    const std::string resolved = Expand(inName);
    auto image = LoadImage(resolved);
    try
    {
        // The entry is written even when loading failed, with a null image and size 0 by 0,
        // replacing what was cached before.
        auto& entry = mImages[inName];
        entry.width = image.isValid() ? image.getWidth() : 0;
        entry.height = image.isValid() ? image.getHeight() : 0;
        entry.image = std::move(image);
    }
    catch (const std::exception&)
    {
        JCL_LOG_AT(kCategory, CLog::kError, "image was not found : ", resolved, "(", inName, ")");
    }
}

void CorvaneImageManager::ReloadImageStrip(const std::string& inName)
{
    const std::string resolved = Expand(inName);
    try
    {
        // Only the file name is set and old frames are dropped; GetImageFromStrip decodes the new
        // ones on demand.
        auto& entry = mStrips[inName];
        entry.file = resolved;
        entry.images.clear();
    }
    catch (const std::exception&)
    {
        JCL_LOG_AT(kCategory, CLog::kError, "image was not found : ", resolved, "(", inName, ")");
    }
}

void CorvaneImageManager::SetSizeConstant(const std::string& inValue)
{
    // The constant must be set before RefreshImages, which expands the keys with it.
    mConstants["__SIZE__"] = inValue;
    if (inValue != mSizeValue)
    {
        mSizeValue = inValue;
        RefreshImages();
    }
}

void CorvaneImageManager::RefreshImages()
{
    for (auto& [key, entry] : mImages)
    {
        // Entries without a picture are passed over: recorded sizes stay as they are and failed
        // pictures are not retried.
        if (!entry.image.isValid())
            continue;
        // LoadImage may add strips but does not touch mImages, so this loop's iterators hold.
        entry.image = LoadImage(Expand(key));
        entry.width = entry.image.isValid() ? entry.image.getWidth() : 0;
        entry.height = entry.image.isValid() ? entry.image.getHeight() : 0;
    }
    for (auto& [key, strip] : mStrips)
    {
        strip.file = Expand(key);
        strip.images.clear();
    }
    // Comes last, because JUCE's cache releases only images that nobody else refers to, and the
    // old handles are gone by now.
    juce::ImageCache::releaseUnusedImages();
}

void CorvaneImageManager::UpdateSharedFolder()
{
    auto* resources = Resources::GetInstance();
    const std::string resourcesFolder = resources->GetResourcesFolder();
    // The resources folder is expected to end with a separator: "/app/res/" gives
    // "/app/res/../Shared".
    std::string candidate = resourcesFolder + ".." + "/" + "Shared";
    if (!ExistsOnDisk(candidate))
    {
        candidate = resources->GetProgramDataFolder() + "/" + "Corvane" + "/" + "Shared";
        // The last candidate is taken without a test, so the constant gets a value even when no
        // shared folder exists.
        if (!ExistsOnDisk(candidate))
            candidate = GetParentFolder(resourcesFolder) + "/" + "Shared";
    }
    if (candidate != mSharedFolder)
    {
        mSharedFolder = candidate;
        mConstants["__SHARED__"] = candidate;
    }
}

void CorvaneImageManager::ClearCaches()
{
    mImages.clear();
    mStrips.clear();
    // The maps are emptied first, since their handles would keep the images in JUCE's cache in
    // use.
    juce::ImageCache::releaseUnusedImages();
}

void CorvaneImageManager::ClearCache()
{
    // Unlike ClearCaches, this also resets the load time and the case checker, and does not ask
    // JUCE's cache to release images.
    mLoadTimeMicros = 0;
    mImages.clear();
    mStrips.clear();
    CaseChecker::ClearCache();
}

void CorvaneImageManager::ForgetImageFile(const std::string& inPath)
{
    // Only file names are compared, because keys may hold constants: "/res/2x/knob.png" drops
    // "__SIZE__/knob.png" and also "other/knob.png".
    const auto name = boost::filesystem::path(inPath).filename();
    for (auto it = mImages.begin(); it != mImages.end();)
        it = boost::filesystem::path(it->first).filename() == name ? mImages.erase(it) : std::next(it);
}

CorvaneImageManager::ImageCacheEntry* CorvaneImageManager::FindImage(const std::string& inKey)
{
    // Looks up without loading. The pointer survives later insertions but not the removal of its
    // entry.
    const auto found = mImages.find(inKey);
    return found != mImages.end() ? &found->second : nullptr;
}

void CorvaneImageManager::InsertImageSize(const std::string& inKey, int32_t inWidth, int32_t inHeight)
{
    // An entry that already has a picture keeps it; only the numbers change.
    auto& entry = mImages[inKey];
    entry.width = inWidth;
    entry.height = inHeight;
}

} // namespace Corvane::JuceCorvaneLib
