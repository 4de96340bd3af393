#pragma once
// What the product's threading tests share: the bundle's instances prepared in the headless host,
// parameters found by title, program changes that select presets, rendering a held note, waiting
// without draining anything, and the process's threads as the system lists them.

#include "ProductBundle.h"

#include "tests/common/WaitFor.h"
#include "tools/host/Vst3Module.h"

#include <chrono>
#include <cmath>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace ProductTest
{

using Corvane::Test::WaitFor;

constexpr double kThreadsRate = 48000.0;
constexpr int32_t kThreadsBlock = 256;

inline std::unique_ptr<Corvane::Host::Vst3Plugin> PreparedInstance(Corvane::Host::Vst3Module& inModule,
                                                                    Steinberg::Linux::IRunLoop* inRunLoop = nullptr)
{
    std::string error;
    auto plugin = Corvane::Host::Vst3Plugin::Create(inModule, nullptr, &error, "Lumo Headless Host", inRunLoop);
    if (!plugin || !plugin->Prepare(kThreadsRate, kThreadsBlock, &error))
        return nullptr;
    return plugin;
}

// The id of the first host parameter whose title starts with the text; kNoParamId when none.
inline Steinberg::Vst::ParamID FindParamByTitle(Steinberg::Vst::IEditController& inController, const std::string& inTitle)
{
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        if (inController.getParameterInfo(i, info) != Steinberg::kResultOk)
            continue;
        std::string title;
        for (const Steinberg::char16* c = info.title; *c != 0; ++c)
            title.push_back(char(*c));
        if (title.rfind(inTitle, 0) == 0)
            return info.id;
    }
    return Steinberg::Vst::kNoParamId;
}

// The values of the host parameters a preset can set (the engine's read-only outputs left out).
inline std::vector<double> PresetValues(Steinberg::Vst::IEditController& inController)
{
    std::vector<double> values;
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        if ((info.flags & Steinberg::Vst::ParameterInfo::kIsReadOnly) == 0)
            values.push_back(inController.getParamNormalized(info.id));
    }
    return values;
}

// A program change on the first channel's program-change parameter selects the row; true once the
// preset's values have arrived (the list must have been filled, the load run, its result applied).
inline bool SelectRowByProgramChange(Corvane::Host::Vst3Plugin& ioPlugin, int inRow)
{
    using namespace std::chrono_literals;
    Steinberg::Vst::IEditController& controller = *ioPlugin.GetController();
    const Steinberg::Vst::ParamID programChange = FindParamByTitle(controller, "VST_ProgramChange_");
    if (programChange == Steinberg::Vst::kNoParamId)
        return false;
    const std::vector<double> before = PresetValues(controller);
    // The list fills once the start-up population has ended; until then the change selects nothing.
    return WaitFor(
        [&] {
            controller.setParamNormalized(programChange, double(inRow) / 127.0);
            return WaitFor([&] { return PresetValues(controller) != before; }, 500ms);
        },
        60s);
}

// Root mean square of a held note (0.3 s) rendered with no parameter changes from the host.
inline double RenderNoteLevel(Corvane::Host::Vst3Plugin& ioPlugin, uint8_t inNote = 60)
{
    std::vector<float> left(kThreadsBlock), right(kThreadsBlock);
    float* outputs[] = {left.data(), right.data()};
    double sum = 0.0;
    int frames = 0;
    for (int done = 0; done < int(kThreadsRate * 0.3); done += kThreadsBlock)
    {
        std::vector<Corvane::Host::MidiMessage> midi;
        if (done == 0)
            midi.push_back({0, {0x90, inNote, 100}});
        if (!ioPlugin.Process(midi, {}, outputs, kThreadsBlock))
            return -1.0;
        for (float sample : left)
            sum += double(sample) * double(sample);
        frames += kThreadsBlock;
    }
    std::vector<Corvane::Host::MidiMessage> off{{0, {0x80, inNote, 0}}};
    for (int i = 0; i < 40; ++i)   // the release fades before the next note
        ioPlugin.Process(i == 0 ? off : std::vector<Corvane::Host::MidiMessage>{}, {}, outputs, kThreadsBlock);
    return std::sqrt(sum / frames);
}

// The names of the threads of the process ("self" or a process id).
inline std::vector<std::string> ThreadNames(const std::string& inProcess = "self")
{
    std::vector<std::string> names;
    const std::string folder = "/proc/" + inProcess + "/task/";
    if (DIR* tasks = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(tasks))
        {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm(folder + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            names.push_back(name);
        }
        closedir(tasks);
    }
    return names;
}

inline bool HasThreadNamed(const std::string& inName)
{
    for (const std::string& name : ThreadNames())
        if (name == inName)
            return true;
    return false;
}

} // namespace ProductTest
