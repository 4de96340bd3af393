/*
 * Switches shader programs by name and keeps paired stacks of viewports and scissor rectangles for
 * nested components. A program is read and compiled on first use, and the result, null for a
 * failure included, stays in mPrograms until ReleasePrograms. Pushing computes pixel rectangles
 * without touching OpenGL; SetComponentViewport sends the top pair to it, so it has to be called
 * after a push or pop for the change to show.
 */
#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"

#include "jucecorvanelib/src/DeclarativeUI/IOpenGLBackground.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib {

const std::string CorvaneContext::kDefaultProgram = "common/Default";

IOpenGLBackground* CorvaneContext::GetOpenGLBackground() const
{
    // A component that does not implement the interface gives null too, as the cast fails.
    return dynamic_cast<IOpenGLBackground*>(mOpenGLBackground.getComponent());
}

namespace {

std::string ReadShader(const std::string& inName, const char* inFile)
{
    std::string path;
    if (!Resources::GetInstance()->FindFile("shaders/" + inName + "/" + inFile, path, true, false))
        return {};
    return xml_tools::ReadFileToString(path);
}

std::unique_ptr<juce::OpenGLShaderProgram> Compile(juce::OpenGLContext& inContext, const std::string& inName)
{
    const std::string vertex = ReadShader(inName, "vertex.glsl");
    const std::string fragment = ReadShader(inName, "fragment.glsl");
    // An empty file counts as a missing one, since ReadShader returns an empty text for both.
    if (vertex.empty() || fragment.empty())
    {
        CLOG_ERROR("gui", "[CorvaneContext] Shader program ", inName, " not found: drawing without it");
        return nullptr;
    }
    auto program = std::make_unique<juce::OpenGLShaderProgram>(inContext);
    // The chain stops at the first failing step, so the logged error belongs to that step.
    if (program->addVertexShader(vertex) && program->addFragmentShader(fragment) && program->link())
        return program;
    CLOG_ERROR("gui", "[CorvaneContext] Shader program ", inName, " does not compile: drawing without it\n",
               program->getLastError());
    return nullptr;
}

} // namespace

void CorvaneContext::UseShaderProgram(CorvaneContext* inContext, const std::string& inName)
{
    if (inContext == nullptr || inName.empty() || inName == inContext->mCurrentProgramName)
        return;
    // The name is recorded before compiling, so a failed program counts as current and asking for
    // it again returns early.
    inContext->mCurrentProgramName = inName;
    if (inName == kDefaultProgram || inContext->mOpenGLContext == nullptr)
    {
        juce::gl::glUseProgram(0);
        return;
    }
    auto found = inContext->mPrograms.find(inName);
    if (found == inContext->mPrograms.end())
        found = inContext->mPrograms.emplace(inName, Compile(*inContext->mOpenGLContext, inName)).first;
    if (found->second != nullptr)
        found->second->use();
    else
        juce::gl::glUseProgram(0);
}

juce::OpenGLShaderProgram* CorvaneContext::GetCurrentProgram() const
{
    // The default program has no entry in the map, and a failed one has a null entry; both give
    // null.
    const auto found = mPrograms.find(mCurrentProgramName);
    return found != mPrograms.end() ? found->second.get() : nullptr;
}

void CorvaneContext::PushClipViewport(juce::Rectangle<int> inArea)
{
    const double s = mRenderScale;
    // Converting a double outside the int range is undefined, so huge areas are limited first.
    const auto clamp = [](double inValue) {
        return int(std::clamp(inValue, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    // Edges round outwards to cover partly touched pixels: at scale 1.5, x from 1 to 5 gives 1.5
    // to 7.5, hence pixels 1 to 8.
    const auto viewport = juce::Rectangle<int>::leftTopRightBottom(
        clamp(std::floor(inArea.getX() * s)), clamp(std::floor(inArea.getY() * s)),
        clamp(std::ceil(inArea.getRight() * s)), clamp(std::ceil(inArea.getBottom() * s)));
    // The viewport stays uncut so the component keeps its full coordinate mapping. With a parent
    // scissor of 0 to 100, a child at 80 to 120 has a viewport 40 wide and a scissor 20 wide.
    mViewports.push_back(viewport);
    const juce::Rectangle<int> scissor = mScissors.empty() ? viewport : viewport.getIntersection(mScissors.back());
    // Rectangles that do not overlap leave nothing to draw in.
    mScissors.push_back(scissor.isEmpty() ? juce::Rectangle<int>() : scissor);
}

void CorvaneContext::PopClipViewport()
{
    if (!mViewports.empty())
        mViewports.pop_back();
    if (!mScissors.empty())
        mScissors.pop_back();
}

void CorvaneContext::SetComponentViewport() const
{
    if (mScissors.empty() || mViewports.empty())
        return;
    using namespace juce::gl;
    const juce::Rectangle<int>& scissor = mScissors.back();
    const juce::Rectangle<int>& viewport = mViewports.back();
    // The scissor test stays enabled after this call. An empty rectangle has zero size, so drawing
    // is clipped away entirely.
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.getX(), scissor.getY(), scissor.getWidth(), scissor.getHeight());
    glViewport(viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

void CorvaneContext::ReleasePrograms()
{
    mPrograms.clear();
    // Without clearing the name, the next request for the same program would return early and not
    // compile it again.
    mCurrentProgramName.clear();
}

} // namespace Corvane::JuceCorvaneLib
