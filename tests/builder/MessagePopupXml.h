#pragma once
// The view's message popup as the sample tests declare it (its title, message and first button).

namespace Corvane::Test
{

inline constexpr const char* kMessagePopupXml = R"(
  <message-popup title="MessagePopup" x="80" y="60" w="240" h="130">
    <label title="MessagePopup Title" x="34" y="8" w="196" h="22"/>
    <label title="MessagePopup Message" x="10" y="38" w="220" h="40" text-multiline="1"/>
    <label title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24"/>
  </message-popup>)";

} // namespace Corvane::Test
