#pragma once
// The catalogue as a JSON document: one record per pack with the catalogue fields, the pack
// archive (a file name beside the document, or a URL) and its SHA-256 digest. Reading it gives
// the records the store synchronises and the sources its download service fetches from. The
// content hash of each record is computed from its text, so an unchanged record costs no write.
// Any thread.

#include "jucecorvanelib/src/SoundStore/LocalPackDownloadService.h"
#include "jucecorvanelib/src/SoundStore/PackInfo.h"

#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct CatalogueFeed
{
    std::vector<PackInfo> packs;
    std::map<int32_t, PackSource> sources;
};

// Throws std::runtime_error (and the JSON library's errors) for a document that cannot be read;
// a record without a positive product id or a name is skipped (logged).
CatalogueFeed ReadCatalogueFeed(const std::string& path);

// Whether the store may hand the URL to the sound preview: https, or a file URL of a file inside
// the data folder.
bool IsAllowedPreviewUrl(const std::string& url, const std::string& dataFolder);

} // namespace Corvane::JuceCorvaneLib
