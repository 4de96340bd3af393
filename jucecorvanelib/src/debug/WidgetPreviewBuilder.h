#pragma once
// Builds one widget from its XML text, with the attributes of the predefined styles it uses
// written at the end of each tag that names them (after the element's own, which thus win), into
// a preview component: centred there, by a fresh builder of the plug-in over the
// plug-in's GUI file (its constants and styles), so it looks as in the plug-in's view. Nothing
// installed is touched. Without a plug-in view (no builder from the preset manager) the preview
// says "Preview not available".
// Threads: the message thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
class IPresetManager;
class UIBuilder;
struct SShared;
namespace DeclarativeUI
{
class SmartComponent;
}
}

namespace Corvane::JuceCorvaneLib::Debug
{

class WidgetPreviewBuilder
{
public:
    WidgetPreviewBuilder(IPresetManager* inPresetManager, DeclarativeUI::SmartComponent* inPreviewer);
    ~WidgetPreviewBuilder();

    // inStyles: complete "predefined-style" elements; inVariables: the loop variables in force
    // where the widget was found.
    void Build(const std::string& inWidgetXml, const std::vector<std::string>& inStyles,
               const std::map<std::string, std::string>& inVariables);
    // The document the preview builds (the widget's text as Build prepares it): with the context
    // of the plug-in's view, the view's numeric constants are written as numbers and the variables
    // resolved (as macros when the view reads the newer syntax, as constant names otherwise).
    static std::string MakePreviewDocument(const std::string& inWidgetXml, const std::vector<std::string>& inStyles,
                                           const SShared* inView = nullptr,
                                           const std::map<std::string, std::string>& inVariables = {});

private:
    void ShowMessage(const std::string& inText);

    std::string mBinaryName;
    IPresetManager* mPresetManager;
    std::unique_ptr<UIBuilder> mPreviewUIBuilder;
    DeclarativeUI::SmartComponent* mPreviewer;
};

// The attributes that stand for a reference to the style: its own, then its parents' (name:parent
// titles), each style of that name in list order; a name met again in the chain is not expanded.
std::string ExpandStyleAttributes(const std::string& inName, const std::vector<std::string>& inStyles);

} // namespace Corvane::JuceCorvaneLib::Debug
