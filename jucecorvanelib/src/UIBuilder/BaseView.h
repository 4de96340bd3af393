#pragma once
// BaseView: the outermost component of an open editor. It holds the root view component, runs
// the rebuilds asked for (one rebuild 200 ms after the last request), paints an error screen over
// a view whose build failed, and passes display changes to the builder and the view.
//
// Before each rebuild a development copy list ("tmp/xml_files.txt" of the resources folder: one
// "source;destination" pair a line) copies edited description files over the installed ones; it
// is read only when the "dev" mode marker file exists, and only destinations inside the resources
// folder are written.
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <map>
#include <set>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class UIBuilder;
class ViewComp;

class BaseView : public DeclarativeUI::SmartComponent
{
public:
    BaseView(UIBuilder* inBuilder, ViewComp* inViewComponent, bool inLoaded);
    ~BaseView() override;

    // Rebuilds the view; the editor replaces the view component and makes its OpenGL context.
    virtual void Rebuild() {}
    virtual bool IsReadyToRender() const { return true; }

    // Copies the development files, tells the view ("GuiWillRebuild") and arms the rebuild timer;
    // requests within 200 ms of each other give one rebuild.
    void RequestRebuild();
    void CopyXmlFiles();
    const std::map<std::string, std::set<std::string>>& GetXmlFileCopies() const { return mXmlFileCopies; }
    // Reads the copy list text (tests give it directly).
    void ReadXmlFileCopies(const std::string& inText);

    UIBuilder* GetBuilder() const { return mBuilder; }
    // The builder of the next view (an editor makes one per build).
    void SetBuilder(UIBuilder* inBuilder);
    ViewComp* GetViewComponent() const { return mViewComponent; }
    void SetViewComponent(ViewComp* inView) { mViewComponent = inView; }
    bool IsLoaded() const { return mLoaded; }
    void SetLoaded(bool inLoaded);
    void SetOpenGLVersion(const std::string& inVersion) { mOpenGLVersion = inVersion; }
    const std::string& GetOpenGLVersion() const { return mOpenGLVersion; }

    // The error screen over a view whose build failed, and what it says of the failure: the file
    // of the installed resources that is missing or damaged.
    void PaintOverlay(juce::Graphics& g) override;
    std::string GetFailureText() const;

private:
    class RebuildHelper : public juce::Timer
    {
    public:
        explicit RebuildHelper(BaseView& inOwner) : mOwner(inOwner) {}
        void timerCallback() override;

    private:
        BaseView& mOwner;
    };

    // Whether the destination lies inside the resources folder.
    bool IsInsideResources(const std::string& inPath) const;

    std::map<std::string, std::set<std::string>> mXmlFileCopies;
    UIBuilder* mBuilder;
    ViewComp* mViewComponent;
    bool mLoaded;
    std::string mOpenGLVersion;
    RebuildHelper mRebuildTimer{*this};
};

} // namespace Corvane::JuceCorvaneLib
