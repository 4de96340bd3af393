#pragma once
// A pack download service over archives that lie on this machine (file URLs): the catalogue
// gives each pack its archive's URL and SHA-256 digest. A request is answered on a later turn of
// the message loop: the archive is read, its digest compared with the catalogue's, every entry
// checked (a plain relative name under "Presets", "Samples" or "Shared", a plain file or folder,
// stored or deflated), and only then unpacked into the target folder. A refused archive writes
// nothing and ends the download with failure.
// Threads: message thread (the work runs in the posted task).

#include "jucecorvanelib/src/SoundStore/IPackDownloadListener.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Corvane::JuceCorvaneLib
{

struct PackSource
{
    std::string url;      // "file:///..." of the pack's zip archive
    std::string sha256;   // lower-case hexadecimal digest of the archive
};

class LocalPackDownloadService
{
public:
    using Poster = std::function<void(std::function<void()>)>;

    // poster runs a task on a later turn of the message loop.
    LocalPackDownloadService(IPackDownloadListener& listener, Poster poster);
    void SetSources(std::map<int32_t, PackSource> sources) { mSources = std::move(sources); }
    // False for a product without a source; the outcome otherwise reaches the listener later.
    bool RequestPackDownload(int32_t productId, const std::string& targetFolder, const std::string& component);
    // Runs the download at once; false, with the reason in error, when it was refused.
    bool Fetch(const PackSource& source, const std::string& targetFolder, std::string& error) const;

private:
    IPackDownloadListener& mListener;
    Poster mPoster;
    std::map<int32_t, PackSource> mSources;
};

// Lower-case hexadecimal SHA-256 of the bytes.
std::string Sha256Hex(const std::string& bytes);
// The local path of a "file://" URL; empty for any other URL.
std::string LocalPathOfFileUrl(const std::string& url);

} // namespace Corvane::JuceCorvaneLib
