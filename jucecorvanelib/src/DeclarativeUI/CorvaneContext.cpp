#include "jucecorvanelib/src/DeclarativeUI/CorvaneContext.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"

namespace Corvane::JuceCorvaneLib {

const std::string CorvaneContext::kDefaultProgram = "common/Default";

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
    if (vertex.empty() || fragment.empty())
    {
        CLOG_ERROR("gui", "[CorvaneContext] Shader program ", inName, " not found: drawing without it");
        return nullptr;
    }
    auto program = std::make_unique<juce::OpenGLShaderProgram>(inContext);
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
    const auto found = mPrograms.find(mCurrentProgramName);
    return found != mPrograms.end() ? found->second.get() : nullptr;
}

void CorvaneContext::ReleasePrograms()
{
    mPrograms.clear();
    mCurrentProgramName.clear();
}

} // namespace Corvane::JuceCorvaneLib
