#pragma once
// What the editor tells the user when it opens, on its message bar: what the preset browser has
// to say (a damaged preset database that was replaced and the files not listed for their names,
// once; why saving is off, each time).
// Threads: the message thread.

namespace Corvane::JuceCorvaneLib
{
class MessageManager;
class UIBuilder;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::VodizivUdo
{

// Long enough to read two sentences.
inline constexpr int kBrowserNoticeMs = 10000;

// Shows the browser's notice for kBrowserNoticeMs; nothing without a bar, a builder, a preset
// manager or a browser, or when there is nothing to tell. True when a notice was shown.
bool ShowBrowserNotice(JuceCorvaneLib::UIBuilder* inBuilder, JuceCorvaneLib::MessageManager* inBar);

} // namespace Corvane::VodizivUdo
