#include "ControllerTestUtils.h"

#include "basictools/Resources.h"

#include <filesystem>
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <string>

namespace ControllerTest
{

LogCapture::LogCapture()
{
    CLog::Acquire();   // keeps the logger's settings while controllers come and go
    const std::string conf = std::string(LUMO_BINARY_DIR) + "/controller-test-log-" + std::to_string(::getpid()) + ".conf"; // per process: tests run in parallel
    {
        std::ofstream file(conf);
        file << "LogInRelease 1\nLogOutputColors 0\n";
    }
    CLog* log = CLog::GetInstance();
    log->ReadConfigFileLocked(conf, false, false);
    std::remove(conf.c_str());
    for (const char* category : {"init", "exit", "state", "parameters", "midi", "internal", "description", "preset"})
        log->SetCategoryLevel(category, std::char_traits<char>::length(category), 0);
    log->SetOutput(this);
}

LogCapture::~LogCapture()
{
    CLog::GetInstance()->SetOutput(nullptr);
    CLog::Release();
}

void LogCapture::Write(const std::string& inLine)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(inLine);
}

int LogCapture::Find(const std::string& inText) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i].find(inText) != std::string::npos)
            return int(i);
    return -1;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

ControllerInstance::ControllerInstance()
    : mHost(new Corvane::Host::HostContext("Lumo Test Host"), false),
      mController(new Corvane::VodizivUdo::BaseController(), false)
{
    // A copy of the shipped resources under the build tree: initialisation creates a "tmp" folder
    // beside the resources folder, which must not land in the source tree. One copy per process,
    // removed at exit: CTest runs the tests of this binary in parallel processes, and a copy being
    // overwritten while another process reads it fails that reader.
    struct ResourcesCopy
    {
        std::filesystem::path root = std::filesystem::path(LUMO_BINARY_DIR) /
                                     ("controller-test-" + std::to_string(::getpid()));
        std::string folder;
        ResourcesCopy()
        {
            const auto target = root / "resources";
            std::filesystem::create_directories(target);
            std::filesystem::copy(std::filesystem::path(LUMO_SOURCE_DIR) / "data" / "resources", target,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
            folder = target.string();
        }
        ~ResourcesCopy()
        {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    };
    static const ResourcesCopy copy;
    const std::string& folder = copy.folder;
    Corvane::Resources::GetInstance()->SetResourcesFolder(folder);
    mController->LoadXMLFiles("Lumo V");
}

ControllerInstance::~ControllerInstance()
{
    mController->terminate();
}

Steinberg::tresult ControllerInstance::Initialize()
{
    const Steinberg::tresult result = mController->initialize(mHost->unknownCast());
    mController->setComponentHandler(mHost.get());
    return result;
}

} // namespace ControllerTest
