#pragma once

// The links of the product information (resources, questions, purchase) that the help menus and
// the missing-file popup open. Runs on the caller's thread; the preset manager serialises its
// own information source.
//
// This library is free of the user-interface toolkit, so the link comes back as its UTF-8 text;
// the caller makes the toolkit's URL of it and opens it.

#include <cstdint>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;

// The text of member `key` of the product information `infoId`; nothing when the manager has no
// such information, it is no JSON object, it lacks the member or the text is empty. A member
// that is not a text throws the JSON library's type error.
std::optional<std::string> GetProductInfoUrl(IPresetManager& manager, uint32_t infoId, const std::string& key);

} // namespace Corvane::JuceCorvaneLib
