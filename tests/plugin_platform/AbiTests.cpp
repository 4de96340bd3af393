// The binary interface, checked from the C side: the test synth module is called only through
// Debian's travesty C declarations, as a C host would call it, and the layer's host-side objects
// are called through the same C tables. A slot in the wrong place fails here.

#include "tests/plugin_platform/TestBundle.h"

#include "vodizivudo/src/VST3/sdk/HostMessage.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"
#include "vodizivudo/src/VST3/sdk/IPluginFactory.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"
#include "tools/host/HostContext.h"
#include "tools/host/HostPlugFrame.h"

#include <travesty/audio_processor.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/factory.h>
#include <travesty/host.h>
#include <travesty/message.h>
#include <travesty/unit.h>
#include <travesty/view.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The C view of an object: its first word points at its table of functions.
template <class Table>
Table* Vtbl(void* obj)
{
    // Nothing checks Table against the object. obj must be the very pointer of that interface,
    // because a class with several bases has a table pointer for each of them; the tests therefore
    // static_cast to the interface before they go to void*.
    return *static_cast<Table**>(obj);
}

// travesty declares no C++ table for the stream; the layout is funknown followed by the stream.
struct BStreamTable
{
    // The three funknown entries must stay first: the stream's functions are found by their
    // position after them.
    v3_funknown unknown;
    v3_bstream stream;
};

// Loads the module afresh for a test and holds one counted entry and one factory reference, which
// TearDown gives back in reverse order.
struct ModuleFixture : testing::Test
{
    void SetUp() override
    {
        // RTLD_NOW resolves the symbols at load, so an undefined one fails here and not in the
        // middle of a call. RTLD_LOCAL keeps the module's symbols out of the test program's global
        // scope.
        handle = dlopen(Corvane::Test::TestSynthModule().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "ModuleEntry"));
        ASSERT_NE(entry, nullptr);
        // The entry gets the library handle and has to succeed before the factory is asked for.
        ASSERT_TRUE(entry(handle));
        // Called through the export's own type (through another function type the call is
        // undefined); what it answers is used only through the C tables.
        auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(handle, "GetPluginFactory"));
        ASSERT_NE(getFactory, nullptr);
        // The factory comes with a reference that belongs to the caller; TearDown releases it.
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an ASSERT in SetUp has failed, hence the null checks. The
        // factory goes first, since its code lives in the library that is closed below.
        if (factory)
            Vtbl<v3_funknown>(factory)->unref(factory);
        if (handle)
        {
            reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"))();
            dlclose(handle);
        }
    }
    void* handle = nullptr;
    void* factory = nullptr;
};

TEST_F(ModuleFixture, ExportsOnlyTheEntryPoints)
{
    for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "bundleEntry", "bundleExit", "VSTPluginMain"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(dlsym(handle, name), nullptr);
    }
    // Entries and exits are counted; an exit without an entry is refused.
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(handle, "bundleEntry"));
    auto exit = reinterpret_cast<bool (*)()>(dlsym(handle, "ModuleExit"));
    // Both pairs of names share one count. SetUp left it at 1; this entry makes it 2, the two
    // exits bring it to 0, the third exit is refused, and the last entry restores the 1 that
    // TearDown takes away.
    EXPECT_TRUE(entry(handle));
    EXPECT_TRUE(exit());
    EXPECT_TRUE(exit());
    EXPECT_FALSE(exit());
    EXPECT_TRUE(entry(handle)); // the fixture's own exit follows
    // The layer's own symbols stay inside the module.
    EXPECT_EQ(dlsym(handle, "_ZN9Steinberg14gPluginFactoryE"), nullptr);
}

// Takes one object through its whole life in the order a host must keep: create, initialize, set
// up, activate, process, then deactivate, terminate and release. Objects cross over as interface
// pointers cast to the C pointer types.
TEST_F(ModuleFixture, FactoryAndComponentThroughTheCTables)
{
    // The v1, v2 and v3 parts lie one after another in a single table, so the one factory pointer
    // serves all three versions of the interface.
    auto* f = Vtbl<v3_plugin_factory_cpp>(factory);
    v3_factory_info info{};
    ASSERT_EQ(f->v1.get_factory_info(factory, &info), V3_OK);
    EXPECT_STREQ(info.vendor, "Corvane Tests");
    // 0x10 is the Unicode flag, checked as a number here and by its name kUnicode in
    // HostedPluginTests.cpp.
    EXPECT_EQ(info.flags, 0x10);
    ASSERT_EQ(f->v1.num_classes(factory), 2);
    v3_class_info_2 c2{};
    ASSERT_EQ(f->v2.get_class_info_2(factory, 0, &c2), V3_OK);
    EXPECT_STREQ(c2.category, "Audio Module Class");
    EXPECT_STREQ(c2.sub_categories, "Instrument|Synth");
    v3_class_info_3 c3{};
    ASSERT_EQ(f->v3.get_class_info_utf16(factory, 1, &c3), V3_OK);
    EXPECT_STREQ(c3.category, "Plugin Compatibility Class");
    // Strings in UTF-16 are checked by their first unit: L for Lumo Test Synth, and further down S
    // for Stereo Out and for Square.
    EXPECT_EQ(c3.name[0], 'L');

    void* component = nullptr;
    // The instance starts with one reference, which the last line of the test gives back.
    ASSERT_EQ(f->v1.create_instance(factory, c2.class_id, v3_component_iid, &component), V3_OK);
    auto* comp = Vtbl<v3_component_cpp>(component);

    IPtr<Corvane::Host::HostContext> host = owned(new Corvane::Host::HostContext);
    // The static_cast picks the IHostApplication part of the host object, whose first word is the
    // right table; the reinterpret_cast then changes the type and not the address.
    ASSERT_EQ(comp->base.initialize(component, reinterpret_cast<v3_funknown**>(static_cast<IHostApplication*>(host.get()))), V3_OK);
    EXPECT_EQ(comp->comp.get_bus_count(component, V3_AUDIO, V3_OUTPUT), 1);
    EXPECT_EQ(comp->comp.get_bus_count(component, V3_EVENT, V3_INPUT), 1);
    v3_bus_info bus{};
    ASSERT_EQ(comp->comp.get_bus_info(component, V3_AUDIO, V3_OUTPUT, 0, &bus), V3_OK);
    EXPECT_EQ(bus.channel_count, 2);
    EXPECT_EQ(bus.bus_name[0], 'S');

    void* processor = nullptr;
    // The query adds a reference, released in the loop near the end.
    ASSERT_EQ(comp->query_interface(component, v3_audio_processor_iid, &processor), V3_OK);
    auto* proc = Vtbl<v3_audio_processor_cpp>(processor);
    v3_speaker_arrangement stereo = V3_SPEAKER_L | V3_SPEAKER_R, mono = V3_SPEAKER_M;
    EXPECT_EQ(proc->proc.set_bus_arrangements(processor, nullptr, 0, &stereo, 1), V3_OK);
    // An arrangement the synth cannot take is answered with V3_FALSE, not with an error code.
    EXPECT_EQ(proc->proc.set_bus_arrangements(processor, nullptr, 0, &mono, 1), V3_FALSE);
    EXPECT_EQ(proc->proc.can_process_sample_size(processor, V3_SAMPLE_32), V3_OK);
    EXPECT_EQ(proc->proc.can_process_sample_size(processor, V3_SAMPLE_64), V3_FALSE);
    EXPECT_EQ(proc->proc.get_latency_samples(processor), 0u);
    EXPECT_EQ(proc->proc.get_tail_samples(processor), 0u);
    // Setup has to come before set_active; the 256 is the largest block the process call below may
    // ask for.
    v3_process_setup setup{V3_OFFLINE, V3_SAMPLE_32, 256, 48000.0};
    ASSERT_EQ(proc->proc.setup_processing(processor, &setup), V3_OK);
    ASSERT_EQ(comp->comp.set_active(component, true), V3_OK);

    // One note through process with events and a parameter change built by the layer's host objects.
    IPtr<EventList> events = owned(new EventList(4));
    // The zeroed event starts at sample 0 on channel 0; pitch 69 is A4, 440 Hz.
    Event e{};
    e.type = Event::kNoteOnEvent;
    e.noteOn.pitch = 69;
    e.noteOn.velocity = 1.f;
    events->addEvent(e);
    IPtr<ParameterChanges> changes = owned(new ParameterChanges(4, 4));
    int32 index = 0;
    // The gain runs from -60 to 0 dB over 0 to 1, so 1.0 is full level. index is an output of both
    // calls, first for the queue and then for the point, and its value is not used.
    changes->addParameterData(100, index)->addPoint(0, 1.0, index); // gain 0 dB
    std::vector<float> left(256), right(256);
    // Audio is passed as one pointer per channel, not interleaved.
    float* channels[2] = {left.data(), right.data()};
    v3_audio_bus_buffers out{};
    out.num_channels = 2;
    out.channel_buffers_32 = channels;
    // Zeroing matters: the fields not set below stay null or 0, so there are no input buses, no
    // output queues and no process context, and the sample size is 0, which is V3_SAMPLE_32.
    v3_process_data data{};
    data.process_mode = V3_OFFLINE;
    data.nframes = 256;
    data.num_output_buses = 1;
    data.outputs = &out;
    data.input_params = reinterpret_cast<v3_param_changes**>(static_cast<IParameterChanges*>(changes.get()));
    data.input_events = reinterpret_cast<v3_event_list**>(static_cast<IEventList*>(events.get()));
    ASSERT_EQ(proc->proc.process(processor, &data), V3_OK);
    // 440 Hz sine at full gain: sample 10 is sin(2 pi 440 10 / 48000).
    EXPECT_NEAR(left[10], std::sin(2.0 * M_PI * 440.0 * 10.0 / 48000.0), 1e-5);
    // Both channels must be equal to the last bit. The value checked above is sin(0.576), about
    // 0.545, which also shows that the sine starts at phase 0 on the note's first sample.
    EXPECT_EQ(left[10], right[10]);

    // Edit controller and units through the same object.
    void* controller = nullptr;
    // The component answers for the controller too, so no second class has to be created and
    // connected.
    ASSERT_EQ(comp->query_interface(component, v3_edit_controller_iid, &controller), V3_OK);
    auto* ctrl = Vtbl<v3_edit_controller_cpp>(controller);
    EXPECT_EQ(ctrl->ctrl.get_parameter_count(controller), 5);
    v3_param_info p{};
    // The argument 1 is an index, while the id at that index is 100; the calls below take the id.
    ASSERT_EQ(ctrl->ctrl.get_parameter_info(controller, 1, &p), V3_OK);
    EXPECT_EQ(p.param_id, 100u);
    // 0.9 is the -6 dB default: -60 + 0.9 * 60.
    EXPECT_NEAR(p.default_normalised_value, 0.9, 1e-12);
    EXPECT_NEAR(ctrl->ctrl.normalised_parameter_to_plain(controller, 100, 0.5), -30.0, 1e-12);
    // Voices run from 1 to 8 in 7 steps, so 4 voices give (4 - 1) / 7.
    EXPECT_NEAR(ctrl->ctrl.plain_parameter_to_normalised(controller, 102, 4.0), 3.0 / 7.0, 1e-12);
    ASSERT_EQ(ctrl->ctrl.set_parameter_normalised(controller, 101, 1.0), V3_OK);
    EXPECT_EQ(ctrl->ctrl.get_parameter_normalised(controller, 101), 1.0);
    v3_str_128 text{};
    ASSERT_EQ(ctrl->ctrl.get_parameter_string_for_value(controller, 101, 1.0, text), V3_OK);
    EXPECT_EQ(text[0], 'S');
    EXPECT_EQ(ctrl->ctrl.create_view(controller, "nothing"), nullptr);

    // The editor view and the host's frame, each called through the other side's C table.
    v3_plugin_view** view = ctrl->ctrl.create_view(controller, "editor");
    ASSERT_NE(view, nullptr);
    auto* v = Vtbl<v3_plugin_view_cpp>(view);
    EXPECT_EQ(v->view.is_platform_type_supported(view, V3_VIEW_PLATFORM_TYPE_X11), V3_OK);
    EXPECT_EQ(v->view.is_platform_type_supported(view, V3_VIEW_PLATFORM_TYPE_HWND), V3_FALSE);
    v3_view_rect rect{};
    ASSERT_EQ(v->view.get_size(view, &rect), V3_OK);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(v->view.can_resize(view), V3_FALSE);
    IPtr<Corvane::Host::HostPlugFrame> frame = owned(new Corvane::Host::HostPlugFrame);
    void* hostFrame = static_cast<IPlugFrame*>(frame.get());
    ASSERT_EQ(v->view.set_frame(view, reinterpret_cast<v3_plugin_frame**>(hostFrame)), V3_OK);
    v3_view_rect wide{0, 0, 800, 300};
    // The new size can be read from the view as soon as this returns, so the frame has passed the
    // rectangle on within the call, although can_resize said no.
    ASSERT_EQ(Vtbl<v3_plugin_frame_cpp>(hostFrame)->frame.resize_view(hostFrame, view, &wide), V3_OK);
    ASSERT_EQ(v->view.get_size(view, &rect), V3_OK);
    EXPECT_EQ(rect.right, 800);
    int window = 0;
    // The address of a local int passes for the parent window, so no real window is needed.
    EXPECT_EQ(v->view.attached(view, &window, V3_VIEW_PLATFORM_TYPE_X11), V3_OK);
    EXPECT_EQ(v->view.removed(view), V3_OK);
    // The view lets go of the frame before its last reference is dropped; the 0 below shows that
    // nobody else still holds the view.
    v->view.set_frame(view, nullptr);
    EXPECT_EQ(v->unref(view), 0u);

    void* mapping = nullptr;
    ASSERT_EQ(ctrl->query_interface(controller, v3_midi_mapping_iid, &mapping), V3_OK);
    v3_param_id mapped = 0;
    // The arguments are bus 0, channel 5 and controller 7, MIDI channel volume, which is mapped to
    // the gain. Controller 8 has no parameter and gets V3_FALSE.
    ASSERT_EQ(Vtbl<v3_midi_mapping_cpp>(mapping)->map.get_midi_controller_assignment(mapping, 0, 5, 7, &mapped), V3_OK);
    EXPECT_EQ(mapped, 100u);
    EXPECT_EQ(Vtbl<v3_midi_mapping_cpp>(mapping)->map.get_midi_controller_assignment(mapping, 0, 5, 8, &mapped), V3_FALSE);
    Vtbl<v3_funknown>(mapping)->unref(mapping);

    void* units = nullptr;
    ASSERT_EQ(ctrl->query_interface(controller, v3_unit_information_iid, &units), V3_OK);
    auto* u = Vtbl<v3_unit_information_cpp>(units);
    EXPECT_EQ(u->unit.get_unit_count(units), 2);
    EXPECT_EQ(u->unit.get_program_list_count(units), 1);
    v3_str_128 program{};
    // List 0 has three programs, so index 2 is the last one.
    ASSERT_EQ(u->unit.get_program_name(units, 0, 2, program), V3_OK);
    EXPECT_EQ(program[0], 'Q');
    int32_t unit = -1;
    // Channel 3 of the event input leads to unit 1, the oscillator; the -1 set before shows that
    // the call wrote the result.
    ASSERT_EQ(u->unit.get_unit_by_bus(units, V3_EVENT, V3_INPUT, 0, 3, &unit), V3_OK);
    EXPECT_EQ(unit, 1);

    // The component's state into the layer's stream, through the C table of the component.
    IPtr<MemoryStream> state = owned(new MemoryStream);
    ASSERT_EQ(comp->comp.get_state(component, reinterpret_cast<v3_bstream**>(static_cast<IBStream*>(state.get()))), V3_OK);
    // 28 bytes: a header of 4 and three doubles.
    EXPECT_EQ(state->getSize(), 4 + 3 * 8);

    comp->comp.set_active(component, false);
    // The queried interfaces go back before terminate, so that the component pointer holds the
    // last reference and the final unref returns 0.
    for (void* obj : {units, controller, processor})
        Vtbl<v3_funknown>(obj)->unref(obj);
    comp->base.terminate(component);
    EXPECT_EQ(Vtbl<v3_funknown>(component)->unref(component), 0u);
}

TEST(PluginLayerAbi, HostObjectsAnswerThroughTheCTables)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    void* s = static_cast<IBStream*>(stream.get());
    auto* st = Vtbl<BStreamTable>(s);
    char bytes[] = "xyz";
    int32_t n = 0;
    // Three bytes are written, without the terminating zero of the literal.
    ASSERT_EQ(st->stream.write(s, bytes, 3, &n), V3_OK);
    int64_t pos = -1;
    ASSERT_EQ(st->stream.tell(s, &pos), V3_OK);
    EXPECT_EQ(pos, 3);
    // Reading two bytes from position 1 gives yz; out was zeroed, so the text is terminated.
    ASSERT_EQ(st->stream.seek(s, 1, V3_SEEK_SET, &pos), V3_OK);
    char out[4] = {};
    ASSERT_EQ(st->stream.read(s, out, 2, &n), V3_OK);
    EXPECT_STREQ(out, "yz");
    void* same = nullptr;
    // The query raises the count from the IPtr's 1 to 2, so the unref below has to answer 1.
    ASSERT_EQ(st->unknown.query_interface(s, v3_bstream_iid, &same), V3_OK);
    EXPECT_EQ(same, s);
    EXPECT_EQ(st->unknown.unref(s), 1u);

    IPtr<EventList> list = owned(new EventList(2));
    void* l = static_cast<IEventList*>(list.get());
    v3_event ev{};
    // The event is filled in through the C struct and read back through the C++ one, so the
    // offsets of the common fields and of the note-off data must agree in both.
    ev.type = V3_EVENT_NOTE_OFF;
    ev.sample_offset = 7;
    ev.note_off.pitch = 60;
    ASSERT_EQ(Vtbl<v3_event_list_cpp>(l)->list.add_event(l, &ev), V3_OK);
    EXPECT_EQ(Vtbl<v3_event_list_cpp>(l)->list.get_event_count(l), 1u);
    Event back{};
    list->getEvent(0, back);
    EXPECT_EQ(back.sampleOffset, 7);
    EXPECT_EQ(back.noteOff.pitch, 60);

    IPtr<ParameterChanges> changes = owned(new ParameterChanges(2, 2));
    void* c = static_cast<IParameterChanges*>(changes.get());
    v3_param_id id = 9;
    int32_t index = -1;
    // The id goes in by pointer; index receives the queue's position and is used again for the
    // point's position below.
    v3_param_value_queue** q = Vtbl<v3_param_changes_cpp>(c)->changes.add_param_data(c, &id, &index);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(Vtbl<v3_param_value_queue_cpp>(q)->queue.add_point(q, 5, 0.25, &index), V3_OK);
    EXPECT_EQ(Vtbl<v3_param_value_queue_cpp>(q)->queue.get_param_id(q), 9u);
    int32_t offset = 0;
    double value = 0;
    ASSERT_EQ(Vtbl<v3_param_value_queue_cpp>(q)->queue.get_point(q, 0, &offset, &value), V3_OK);
    EXPECT_EQ(offset, 5);
    EXPECT_EQ(value, 0.25);
    EXPECT_EQ(Vtbl<v3_param_changes_cpp>(c)->changes.get_param_count(c), 1);

    IPtr<Corvane::Host::HostContext> host = owned(new Corvane::Host::HostContext("C Host"));
    void* app = static_cast<IHostApplication*>(host.get());
    v3_str_128 name{};
    ASSERT_EQ(Vtbl<v3_host_application_cpp>(app)->app.get_name(app, name), V3_OK);
    // The C string type holds 16-bit integers, the same size as char16, so the buffer can be read
    // as UTF-16.
    EXPECT_EQ(StringConvert::convert(reinterpret_cast<char16*>(name)), "C Host");
    void* handler = nullptr;
    ASSERT_EQ(Vtbl<v3_funknown>(app)->query_interface(app, v3_component_handler_iid, &handler), V3_OK);
    auto* h = Vtbl<v3_funknown>(handler);
    // The handler's functions follow the three funknown entries in the table, so the pointer is
    // moved past them by hand.
    auto* hv = reinterpret_cast<v3_component_handler*>(reinterpret_cast<char*>(h) + sizeof(v3_funknown));
    hv->begin_edit(handler, 3);
    hv->perform_edit(handler, 3, 0.5);
    hv->end_edit(handler, 3);
    hv->restart_component(handler, V3_RESTART_PARAM_VALUES_CHANGED);
    h->unref(handler);
    const auto edits = host->TakeEdits();
    ASSERT_EQ(edits.size(), 4u);
    // The host keeps its calls in order, one letter for each: begin, perform, end, restart.
    EXPECT_EQ((std::string{edits[0].kind, edits[1].kind, edits[2].kind, edits[3].kind}), "bper");
    EXPECT_EQ(edits[1].value, 0.5);
    // A restart has no parameter value; its flags are stored in the value field as a double.
    EXPECT_EQ(edits[3].value, double(V3_RESTART_PARAM_VALUES_CHANGED));

    void* msg = nullptr;
    // create_instance takes ids that are not const, so a local copy is made; the same id names the
    // class and the interface.
    v3_tuid cid = V3_ID_COPY(v3_message_iid);
    ASSERT_EQ(Vtbl<v3_host_application_cpp>(app)->app.create_instance(app, cid, cid, &msg), V3_OK);
    auto* m = Vtbl<v3_message_cpp>(msg);
    m->msg.set_message_id(msg, "Id");
    EXPECT_STREQ(m->msg.get_message_id(msg), "Id");
    // The list belongs to the message. No reference is released for it here, and it must not be
    // used after the message is gone.
    v3_attribute_list** attrs = m->msg.get_attributes(msg);
    ASSERT_NE(attrs, nullptr);
    auto* al = Vtbl<v3_attribute_list_cpp>(attrs);
    ASSERT_EQ(al->attrlist.set_float(attrs, "x", 1.5), V3_OK);
    double x = 0;
    ASSERT_EQ(al->attrlist.get_float(attrs, "x", &x), V3_OK);
    EXPECT_EQ(x, 1.5);
    Vtbl<v3_funknown>(msg)->unref(msg);
}

} // namespace
