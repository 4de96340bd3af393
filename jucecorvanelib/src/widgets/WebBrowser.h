#pragma once
// WebBrowser, element "webbrowser": this build shows no page in place (the toolkit's browser is
// not compiled in). The view shows "Loading..." in white, or, when it was given an http or https
// address ("url"), offers to open it in the user's browser: a press opens it through the desktop
// (the smart component's own link handling, never a shell). Its signals "newurl" and "newurlfinished" (string) exist for connections;
// nothing emits them.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane::JuceCorvaneLib
{

class WebBrowser : public DeclarativeUI::SmartComponent
{
public:
    static WebBrowser* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    WebBrowser(const std::string& inName, const std::string& inAddress);
    ~WebBrowser() override;

    // Whether the address is one the view offers to open (http or https).
    static bool IsWebAddress(const std::string& inAddress);
    void SetUrl(const std::string& inUrl) override;

private:
    std::string mAddress;
    DeclarativeUI::Signal<void(const std::string&)> mNewUrl;
    DeclarativeUI::Signal<void(const std::string&)> mNewUrlFinished;
};

} // namespace Corvane::JuceCorvaneLib
