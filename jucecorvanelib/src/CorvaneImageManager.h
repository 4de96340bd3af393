#pragma once
// The registry through which the user interface gets pictures by name: bitmaps (PNG, JPEG, GIF),
// image strips (frames of one widget addressed by a 1-based index, in one ".astr" file or in
// numbered files "knob1.png", "knob2.png" ...) and SVG drawables. Names may hold "__SIZE__" (the
// resolution folder the UI builder chose) and "__SHARED__" (the maker's shared folder); cache keys
// keep them unexpanded, so a new size reloads every cached picture from the other folder.
//
// ".astr" file, unsigned 32-bit little-endian fields: "ASTR", reserved, count N, frame width,
// frame height, N offsets (one per element, from the file's start), then each element as a
// complete PNG, JPEG or GIF file. Element i is frame i + 1.
//
// Failures are logged and give a null image, no size or a null drawable; nothing is thrown except
// the case-check errors of ResolveImagePath.
// Threads: message thread only; the singleton is created under its mutex.

#include "basictools/Singleton.h"
#include "jucecorvanelib/src/CaseChecker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace Corvane::JuceCorvaneLib {

class CorvaneImageManager : public CSingleton<CorvaneImageManager>, public CaseChecker
{
public:
    struct ImageCacheEntry
    {
        juce::Image image;   // null for an entry that only records a size
        int32_t width = 0;
        int32_t height = 0;
    };
    struct StripCacheEntry
    {
        std::string file;                          // the key with the constants applied
        std::map<uint32_t, juce::Image> images;    // decoded frames by 1-based index
    };

    ~CorvaneImageManager() override;

    std::string FindImageFile(const std::string& inName);
    bool ResolveImagePath(const std::string& inName, std::string& outPath, bool inIsStrip, bool inLogErrors);
    std::string GetStripFileName(const std::string& inName) const;
    // A picture, or one frame of a strip named "name[index]".
    juce::Image LoadImage(const std::string& inName);
    const juce::Image& GetImageFromStrip(const std::string& inName, uint32_t inIndex);
    bool GetImageSize(const std::string& inName, int inIndex, int& outWidth, int& outHeight);
    // The size from the first bytes of a PNG, JPEG, GIF or strip file; no decoding.
    static std::optional<std::pair<int, int>> GetImageFileSize(const std::string& inPath);
    juce::Drawable* GetDrawable(const std::string& inName);
    void ReloadImage(const std::string& inName);
    void ReloadImageStrip(const std::string& inName);
    void SetSizeConstant(const std::string& inValue);
    // The size folder that "__SIZE__" stands for now.
    const std::string& GetSizeConstant() const { return mSizeValue; }
    void RefreshImages();
    void UpdateSharedFolder();
    void ClearCaches();
    void ClearCache() override;
    void ForgetImageFile(const std::string& inPath);

    // The image cache, read and given size-only entries by smart components.
    ImageCacheEntry* FindImage(const std::string& inKey);
    void InsertImageSize(const std::string& inKey, int32_t inWidth, int32_t inHeight);
    size_t GetStripCount() const { return mStrips.size(); }

    static void DestroySingleton() { DestroyInstance(); }

    int32_t mLoadTimeMicros = 0;

private:
    friend class CSingleton<CorvaneImageManager>;
    CorvaneImageManager() = default;

    std::string Expand(const std::string& inName) const;
    juce::Image ReadStripElement(const std::string& inPath, uint32_t inElement);
    void AddLoadTime(std::chrono::steady_clock::time_point inStart);

    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::unordered_map<std::string, ImageCacheEntry> mImages;
    std::unordered_map<std::string, StripCacheEntry> mStrips;
    std::string mSizeValue;
    std::string mSharedFolder;
    std::map<std::string, std::string> mConstants;
};

} // namespace Corvane::JuceCorvaneLib
