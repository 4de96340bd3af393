/*
 * Carries a view from its builder to the screen and through each rebuild. The constructor ties the
 * object to its builder and may fill the copy list. RequestRebuild then copies files, warns the
 * view and starts the timer, whose callback calls Rebuild with the debug window closed around it.
 * Builder and view component are plain pointers that may be null, so they are tested before use.
 * While mLoaded is false, PaintOverlay covers the view with the failure text.
 */
#include "jucecorvanelib/src/UIBuilder/BaseView.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/UIBuilder/ModeMarker.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/UIBuilder/ViewComp.h"
#include "jucecorvanelib/src/debug/DebugWindow.h"
#include "jucecorvanelib/src/Utils/JuceText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

// Only whether the file opens counts, not its content: "dev" looks for "/Corvane/devmode.txt"
// under the program data folder.
bool HasModeMarkerFile(const std::string& inMode)
{
    return std::ifstream(Resources::GetInstance()->GetProgramDataFolder() + "/Corvane/" + inMode + "mode.txt").is_open();
}

BaseView::BaseView(UIBuilder* inBuilder, ViewComp* inViewComponent, bool inLoaded)
    : SmartComponent("JUCE_BASE_VIEW"), mBuilder(inBuilder), mViewComponent(inViewComponent), mLoaded(inLoaded)
{
    CLOG("gui", 2, "CTOR BaseView");
    if (mBuilder != nullptr)
        mBuilder->SetBaseView(this);
    if (!HasModeMarkerFile("dev"))
        return;
    const std::string list = Resources::GetInstance()->GetResourcesFolder() + "/tmp/xml_files.txt";
    // With the error code overload, a path that cannot be queried counts as no list instead of
    // throwing out of the constructor.
    std::error_code error;
    if (!std::filesystem::exists(list, error))
        return;
    std::ifstream file(list);
    std::stringstream text;
    text << file.rdbuf();
    ReadXmlFileCopies(text.str());
}

// A builder still set here is called once more, so it must outlive this object or be detached with
// SetBuilder first. The same holds for the view component.
BaseView::~BaseView()
{
    // Stopped first, so that no rebuild can start on an object being taken apart.
    mRebuildTimer.stopTimer();
    if (mViewComponent != nullptr)
        mViewComponent->DeleteOpenGLContext();
    if (mBuilder != nullptr)
        mBuilder->SetBaseView(nullptr);
    CLOG("gui", 2, "DTOR BaseView");
}

void BaseView::ReadXmlFileCopies(const std::string& inText)
{
    std::istringstream lines(inText);
    std::string line;
    while (std::getline(lines, line))
    {
        // The first semicolon splits the line: "a.xml;b.xml" copies a.xml to b.xml, and any later
        // semicolon stays in the destination. Lines without one are skipped. Repeated calls add to
        // the map, and the set drops repeated pairs.
        const size_t separator = line.find(';');
        if (separator == std::string::npos)
            continue;
        mXmlFileCopies[line.substr(0, separator)].insert(line.substr(separator + 1));
    }
}

bool BaseView::IsInsideResources(const std::string& inPath) const
{
    namespace fs = std::filesystem;
    // Both paths are made canonical, so ".." steps and links are resolved before the comparison.
    // With resources at /r, /r/xml/a.xml gives "xml/a.xml" and passes, while /s/a.xml gives
    // "../s/a.xml" and fails, as does /r itself with ".". An empty result, as between two Windows
    // drives, fails too and must be tested before begin() is read.
    const fs::path resources = fs::weakly_canonical(Resources::GetInstance()->GetResourcesFolder());
    const fs::path target = fs::weakly_canonical(fs::absolute(inPath));
    const fs::path relative = target.lexically_relative(resources);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

void BaseView::CopyXmlFiles()
{
    namespace fs = std::filesystem;
    for (const auto& [source, destinations] : mXmlFileCopies)
        for (const std::string& destination : destinations)
        {
            // The try sits inside the loop, so a pair that fails is logged and the next ones still
            // run. It also catches what the path functions of IsInsideResources throw.
            try
            {
                if (!IsInsideResources(destination))
                    throw std::runtime_error("the destination is outside the resources folder");
                // copy_file with no options refuses an existing destination, hence the removal;
                // removing a file that is not there is no error.
                fs::remove(destination);
                fs::copy_file(source, destination, fs::copy_options::none);
            }
            catch (const std::exception& e)
            {
                CLOG_ERROR("gui", "Error while copying xml file ", source, " to ", destination, " ", e.what());
            }
        }
}

void BaseView::RequestRebuild()
{
    CopyXmlFiles();
    if (mViewComponent != nullptr)
        mViewComponent->EmitGuiWillRebuild();
    // Starting a running timer restarts its countdown: requests at 0 and 150 ms give one rebuild
    // at about 350 ms.
    mRebuildTimer.startTimer(200);
}

void BaseView::RebuildHelper::timerCallback()
{
    // A JUCE timer repeats until stopped; without this the view would be rebuilt every 200 ms.
    stopTimer();
    // An open debug window listens to the old view's components: it closes around the rebuild
    // and opens again, where it was, over the new view.
    const std::optional<juce::Rectangle<int>> debugWindow =
        mOwner.GetBuilder() != nullptr ? mOwner.GetBuilder()->CloseDebugWindow() : std::nullopt;
    mOwner.Rebuild();
    // The builder is fetched again after Rebuild, which may have replaced it through SetBuilder.
    // The pointer from before must not be kept across that call.
    if (!debugWindow || mOwner.GetBuilder() == nullptr)
        return;
    mOwner.GetBuilder()->OpenDebugWindow(false);
    if (Debug::DebugWindow* window = mOwner.GetBuilder()->GetDebugWindow())
        window->setBounds(*debugWindow);
    mOwner.grabKeyboardFocus();
}

void BaseView::SetBuilder(UIBuilder* inBuilder)
{
    // The old builder lets go of this view before the new one takes it. Passing the same builder
    // again skips this step, and passing null only detaches.
    if (mBuilder != nullptr && mBuilder != inBuilder)
        mBuilder->SetBaseView(nullptr);
    mBuilder = inBuilder;
    if (mBuilder != nullptr)
        mBuilder->SetBaseView(this);
}

void BaseView::SetLoaded(bool inLoaded)
{
    mLoaded = inLoaded;
    repaint();
}

std::string BaseView::GetFailureText() const
{
    // The details of the failure (where in the document, where in the code) are the log's.
    if (mBuilder != nullptr && !mBuilder->GetFailureNotice().empty())
        return mBuilder->GetFailureNotice();
    return "The plug-in's files for its panel could not be read.";
}

void BaseView::PaintOverlay(juce::Graphics& g)
{
    if (mLoaded)
        return;
    // All sizes follow from the window: at 800 by 600 the box is 400 by 300 at (200, 150), and the
    // side margins of 25 leave 350 for text.
    const int w = getWidth(), h = getHeight();
    g.fillAll(juce::Colour(0x80000000));
    const juce::Rectangle<int> box(w / 4, h / 4, w / 2, h / 2);
    g.setColour(juce::Colours::black);
    g.fillRect(box);
    g.setColour(juce::Colours::white);
    g.drawRect(box.toFloat(), 1.0f);
    // The title, below it the failure, and at the foot in a smaller hand what the musician can do
    // about it (the sound is not lost with the panel). The foot keeps every line it needs; the
    // failure takes the rest, squeezed where the window is small.
    const juce::Font font = g.getCurrentFont();
    // Each removeFrom call cuts its strip off this rectangle, so the order of the steps below sets
    // the layout: title, bottom gap, closing text, then the failure in what is left.
    juce::Rectangle<int> inside = box.reduced(w / 32, 0);
    g.drawText("The panel cannot be shown", inside.removeFromTop(static_cast<int>(font.getHeight() * 2.0f)),
               juce::Justification::centred, false);
    inside.removeFromBottom(static_cast<int>(font.getHeight() * 0.5f));
    juce::AttributedString closing;
    closing.append("The instrument keeps playing. Installing it again brings back its files.",
                   font.withHeight(font.getHeight() * 0.85f), juce::Colours::white);
    juce::TextLayout closingLayout;
    closingLayout.createLayout(closing, static_cast<float>(inside.getWidth()));
    // Rounded up so that the last line is not cut, and held to half the remaining height so that
    // the failure text keeps room.
    const int closingHeight = std::min(static_cast<int>(std::ceil(closingLayout.getHeight())), inside.getHeight() / 2);
    closingLayout.draw(g, inside.removeFromBottom(closingHeight).toFloat());
    constexpr int kMaxLines = 8;
    g.drawFittedText(ToJuceString(GetFailureText()), inside.withTrimmedBottom(static_cast<int>(font.getHeight() * 0.5f)),
                     juce::Justification::topLeft, kMaxLines);
}

} // namespace Corvane::JuceCorvaneLib
