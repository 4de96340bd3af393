#pragma once
// What both sample browsers do alike: their required texts, reading and writing a sample path
// parameter (the 256-byte limit, the "Loading failed" popup), moving the keyboard focus between
// their lists, their three buttons and the check before a sample file is deleted.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/SampleBrowser/NewSampleList.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib::SampleBrowserShared
{

constexpr size_t kMaxPathLength = 256;

// The attribute's resolved text; CException when it is missing.
std::string RequiredText(SShared& ioShared, const char* inName, const rapidxml::xml_node<char>* inNode);
// A data parameter's bytes up to the first zero.
std::string ReadText(DeclarativeUI::IViewControlled& ioView, int32_t inParamId);
// Writes the path into the parameter as one edit; a path too long is logged, shown as a loading
// failure and not written (false).
bool WritePath(DeclarativeUI::IViewControlled& ioView, int32_t inParamId, const std::string& inPath,
               IMessagePopup* ioPopup);
// The popup titled "Loading failed" (nothing without a popup).
void ShowLoadingFailed(IMessagePopup* ioPopup, const std::string& inReason);
// The list's selected row (the first when none) is chosen.
void FocusSampleList(NewSampleList* ioList);
// The list takes the keyboard focus.
void FocusBankList(NewSampleBrowserList* ioList);
// Whether the path is a sample file the list shows, inside its folder (the only files a browser
// deletes); a refusal is logged.
bool MayDeleteSample(const NewSampleBrowserList* inList, const std::string& inPath);

// The close and import buttons a browser listens to.
struct Buttons
{
    DeclarativeUI::SmartComponent* mClose = nullptr;
    DeclarativeUI::SmartComponent* mImportFolder = nullptr;
    DeclarativeUI::SmartComponent* mImportSample = nullptr;
    void Listen(DeclarativeUI::ISmartComponentListener& ioListener);
    void StopListening(DeclarativeUI::ISmartComponentListener& ioListener);
    void Forget(const DeclarativeUI::SmartComponent* inDestroyed);
};

} // namespace Corvane::JuceCorvaneLib::SampleBrowserShared
