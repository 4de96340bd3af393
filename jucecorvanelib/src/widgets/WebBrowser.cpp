/*
 * Stands in for a web page with a line of text. The constructor shows a loading message and
 * registers two signals that carry a string, and SetUrl replaces the message with a hint to open
 * the address in a browser.
 */
#include "jucecorvanelib/src/widgets/WebBrowser.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignatureIndexOf;

WebBrowser* WebBrowser::Create(const rapidxml::xml_node<char>* /*inNode*/, const std::string& inName, SShared& /*ioShared*/)
{
    return new WebBrowser(inName, {});
}

WebBrowser::WebBrowser(const std::string& inName, const std::string& inAddress)
    : SmartComponent(inName), mAddress(inAddress)
{
    mDrawable.SetTextColour(juce::Colours::white);
    SetText("Loading...");
    using Text = const std::string&;
    RegisterSignal("newurl", SignatureIndexOf<void(Text)>, &mNewUrl);
    RegisterSignal("newurlfinished", SignatureIndexOf<void(Text)>, &mNewUrlFinished);
}

WebBrowser::~WebBrowser()
{
    DisconnectIncoming();
}

bool WebBrowser::IsWebAddress(const std::string& inAddress)
{
    // Surrounding spaces and letter case are ignored; only the scheme is checked.
    const juce::String address = ToJuceString(inAddress).trim();
    return address.startsWithIgnoreCase("http://") || address.startsWithIgnoreCase("https://");
}

void WebBrowser::SetUrl(const std::string& inUrl)
{
    SmartComponent::SetUrl(inUrl);
    // The base class receives every address, but one that fails the check leaves the earlier text
    // in place.
    if (IsWebAddress(inUrl))
        SetText("Open " + inUrl + " in your browser");
}

} // namespace Corvane::JuceCorvaneLib
