#pragma once

// Stored forms of the preset records in the text archive (PresetTextArchive.h).
// Writing always uses the current class versions; reading accepts PresetData and
// PresetDataId class versions 0 to 9. A version above 9 throws std::runtime_error; malformed
// text and stream failures throw TextArchiveError.

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <istream>
#include <ostream>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// One archive holding one PresetData. Changes the record: non-finite values become 0 and
// mMetadata is rewritten from its members.
void WritePresetArchive(std::ostream& out, PresetData& preset);
PresetData ReadPresetArchive(std::istream& in);
// The same, the value map built in the nodes of reusedValues (the values of an earlier record,
// given up): where the names come as they did there, nothing is allocated for them.
PresetData ReadPresetArchive(std::istream& in, std::map<std::string, float>&& reusedValues);
// Reads a stored PresetData up to its id (what a PresetDataParseHelper holds).
PresetDataParseHelper ReadPresetArchiveHead(std::istream& in);

void WriteFactoryModifiedArchive(std::ostream& out, const PresetDataFactoryModified& record);
PresetDataFactoryModified ReadFactoryModifiedArchive(std::istream& in);

void WriteFilesArchive(std::ostream& out, const std::vector<FileToImport>& files);
std::vector<FileToImport> ReadFilesArchive(std::istream& in);

} // namespace Corvane::JuceCorvaneLib
