#pragma once
// Small XML documents and error texts for the tests of the declarative descriptions.

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicShared.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

// Parses texts and keeps them (with their trees) alive for the test.
class XmlDocs
{
public:
    rapidxml::xml_node<char>* Parse(const std::string& inText)
    {
        mTexts.push_back(std::make_unique<std::string>(inText));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return mDocuments.back()->first_node();
    }

private:
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

// The message of the CException the call throws, without its location; "no exception" when
// it throws none.
template <class Call>
std::string ErrorOf(const Call& inCall)
{
    try
    {
        inCall();
    }
    catch (const CException& e)
    {
        std::string text = e.what();
        const size_t location = text.rfind('(');
        return location == std::string::npos ? text : text.substr(0, location);
    }
    return "no exception";
}

// A build context whose components are a few named signal and slot tables.
struct TestShared : JuceCorvaneLib::BasicShared
{
    JuceCorvaneLib::DeclarativeUI::Signals* GetSignalSource(const std::string& inName) override
    {
        return inName == mKnownName ? mSignals : nullptr;
    }
    JuceCorvaneLib::DeclarativeUI::Slots* GetSlotTarget(const std::string& inName) override
    {
        return inName == mKnownName ? mSlots : nullptr;
    }
    std::string mKnownName;
    JuceCorvaneLib::DeclarativeUI::Signals* mSignals = nullptr;
    JuceCorvaneLib::DeclarativeUI::Slots* mSlots = nullptr;
};

} // namespace Corvane::Test
