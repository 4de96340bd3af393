// The layer's own classes, used directly: parameters and their conversions, the parameter
// container, ids, strings, streams, the host-side process lists, messages, factory and updates.

#include "vodizivudo/src/VST3/sdk/FUID.h"
#include "vodizivudo/src/VST3/sdk/HostMessage.h"
#include "vodizivudo/src/VST3/sdk/HostProcessing.h"
#include "vodizivudo/src/VST3/sdk/IPluginCompatibility.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"
#include "vodizivudo/src/VST3/sdk/ParameterContainer.h"
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"
#include "vodizivudo/src/VST3/sdk/PluginView.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"
#include "vodizivudo/src/VST3/sdk/UpdateHandler.h"
#include "vodizivudo/src/VST3/sdk/Vst2StateReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Checks the plugin layer's classes by calling them with small fixed inputs and comparing results
// that can be worked out by hand. Objects made with new start with one reference, which owned()
// hands to an IPtr, so they go when the test's scope ends. Small recorders note what the layer
// calls back: notices to a dependent, live objects made through the factory, and a view's messages
// to its controller. The UpdateHandler instance and CountedObject::alive are shared across the
// process, so tests take their dependents off and release what they create.
struct RecordingDependent : IDependent
{
    tresult queryInterface(const TUID, void** obj) override { *obj = nullptr; return kNoInterface; }
    // The count is constant because the object lives on a test's stack: a matching release must
    // not delete it.
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    // Notices are kept in order of arrival, and the sender as a plain pointer without a reference,
    // so it may be compared but not used after the sender has gone.
    void update(FUnknown* changed, int32 message) override { notices.push_back({changed, message}); }
    std::vector<std::pair<FUnknown*, int32>> notices;
};

TEST(PluginLayerParameters, RangeParameterConversionsFollowTheClosedForms)
{
    // A continuous range is linear: plain = -60 + 60n, so the default of -6 dB lies at 54 / 60 =
    // 0.9.
    IPtr<RangeParameter> gain = owned(new RangeParameter(u"Gain", 1, u"dB", -60.0, 0.0, -6.0));
    // The last argument is the step count: 7 steps between 1 and 8 give eight values.
    IPtr<RangeParameter> voices = owned(new RangeParameter(u"Voices", 2, nullptr, 1.0, 8.0, 4.0, 7));
    struct Case
    {
        RangeParameter* p;
        double normalized;
        double plain;
    };
    // For the gain, 0.9 gives -60 + 54 = -6. For the voices, 0.124 * 8 = 0.992 still falls in the
    // first step, while 0.125 * 8 = 1 starts the second. At 1.0 the product is 8, and the min with
    // 7 keeps the result at 8 instead of 9.
    const Case cases[] = {
        {gain.get(), 0.0, -60.0}, {gain.get(), 0.5, -30.0}, {gain.get(), 1.0, 0.0}, {gain.get(), 0.9, -6.0},
        // Steps: plain = 1 + min(7, floor(n * 8)).
        {voices.get(), 0.0, 1.0}, {voices.get(), 0.124, 1.0}, {voices.get(), 0.125, 2.0}, {voices.get(), 0.999, 8.0},
        {voices.get(), 1.0, 8.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "n=" << c.normalized << " plain=" << c.plain);
        EXPECT_NEAR(c.p->toPlain(c.normalized), c.plain, 1e-12);
    }
    EXPECT_NEAR(gain->toNormalized(-6.0), 0.9, 1e-12);
    EXPECT_NEAR(gain->getInfo().defaultNormalizedValue, 0.9, 1e-12);
    // The way back divides by the 7 steps, not by 8: (4 - 1) / 7. Converted forward again, floor(3
    // / 7 * 8) = floor(3.43) = 3 gives plain 4, so the round trip is stable.
    EXPECT_DOUBLE_EQ(voices->toNormalized(4.0), 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(voices->toNormalized(4.4), 3.0 / 7.0); // rounds to the nearest step
    EXPECT_DOUBLE_EQ(gain->toNormalized(10.0), 1.0);          // clamped to the range
    EXPECT_EQ(voices->getInfo().stepCount, 7);

    String128 text{};
    gain->toString(0.9, text);
    EXPECT_EQ(StringConvert::convert(text), "-6.0000");
    // A stepped parameter prints a whole number, where the continuous one above prints four
    // decimals.
    voices->toString(3.0 / 7.0, text);
    EXPECT_EQ(StringConvert::convert(text), "4");
    ParamValue n = 0;
    // The text is read as a plain value and then normalized: (-30 + 60) / 60 = 0.5. Text that is
    // no number is refused below.
    ASSERT_TRUE(gain->fromString(u"-30", n));
    EXPECT_DOUBLE_EQ(n, 0.5);
    EXPECT_FALSE(gain->fromString(u"loud", n));
}

TEST(PluginLayerParameters, StringListMapsStepsToTexts)
{
    IPtr<StringListParameter> list = owned(new StringListParameter(u"Mode", 3));
    // Each text added after the first adds a step, so three texts make a step count of 2.
    for (const char16_t* s : {u"A", u"B", u"C"})
        list->appendString(s);
    EXPECT_EQ(list->getInfo().stepCount, 2);
    EXPECT_TRUE(list->getInfo().flags & ParameterInfo::kIsList);
    String128 text{};
    // The index is min(2, floor(n * 3)): 0.33 gives 0.99 and stays on A, 0.34 gives 1.02 and
    // reaches B, 0.67 gives 2.01 and reaches C. At 1.0 the product 3 is held to the last index.
    for (auto [n, expected] : {std::pair{0.0, "A"}, {0.33, "A"}, {0.34, "B"}, {0.5, "B"}, {0.67, "C"}, {1.0, "C"}})
    {
        SCOPED_TRACE(n);
        list->toString(n, text);
        EXPECT_EQ(StringConvert::convert(text), expected);
    }
    // Starts outside the normalized range, so that the 1.0 below can come from the call alone: C
    // is index 2 of 2 steps.
    ParamValue n = -1;
    ASSERT_TRUE(list->fromString(u"C", n));
    EXPECT_DOUBLE_EQ(n, 1.0);
    EXPECT_FALSE(list->fromString(u"D", n));
    // The plain value of a list is its index: floor(0.5 * 3) = 1.
    EXPECT_DOUBLE_EQ(list->toPlain(0.5), 1.0);
}

TEST(PluginLayerParameters, SetNormalizedClampsAndNotifiesDependents)
{
    IPtr<Parameter> p = owned(new Parameter(u"P", 7));
    RecordingDependent dep;
    p->addDependent(&dep);
    // The return value tells whether the clamped value differs from the stored one: 1.5 becomes
    // 1.0, a change from the initial value.
    EXPECT_TRUE(p->setNormalized(1.5));
    EXPECT_DOUBLE_EQ(p->getNormalized(), 1.0);
    EXPECT_FALSE(p->setNormalized(1.0)); // unchanged: no notice
    EXPECT_TRUE(p->setNormalized(-2.0));
    EXPECT_DOUBLE_EQ(p->getNormalized(), 0.0);
    // Three calls, but two changes: the second 1.0 sent nothing.
    ASSERT_EQ(dep.notices.size(), 2u);
    // Both sides are FUnknown pointers obtained for the same object; other base pointers of one
    // object may differ in address.
    EXPECT_EQ(dep.notices[0].first, p->unknownCast());
    EXPECT_EQ(dep.notices[0].second, IDependent::kChanged);
    // The dependent is destroyed before the parameter, being declared later, so it must be taken
    // off while both live.
    p->removeDependent(&dep);

    // A copy is a new object with the same record and value.
    IPtr<Parameter> copy = owned(new Parameter(*p));
    // The reference count belongs to the object and is not copied; a copied count would keep the
    // copy from being freed by its one owner.
    EXPECT_EQ(copy->getRefCount(), 1u);
    EXPECT_EQ(copy->getInfo().id, 7u);
    // Dependents are registered per object, so those of the source are not carried over.
    EXPECT_EQ(UpdateHandler::instance()->countDependencies(copy->unknownCast()), 0u);
}

// Ids from 0 up (an instrument's own) and far above, each found after the others were added,
// refused a second time, found again after a removal reorders the rest, and gone after removeAll;
// a swap takes the ids with the parameters.
TEST(PluginLayerParameters, ContainerRefusesDuplicateIdsAndKeepsOrder)
{
    // The order matters: the index checks below rely on 10 being first, 0 fourth and 70000 last.
    // The ids also lie on both sides of 65536.
    const ParamID ids[] = {10, 5, 0x7FFFFFFF, 0, 65535, 65536, 70000};
    ParameterContainer c;
    // Seven parameters follow, so the 4 given here does not limit how many the container takes.
    c.init(4);
    for (const ParamID id : ids)
        ASSERT_NE(c.addParameter(u"A", nullptr, 0, 0.0, ParameterInfo::kCanAutomate, id), nullptr);
    for (const ParamID id : ids)
    {
        SCOPED_TRACE(id);
        // A refused parameter leaves the first one with that id in place, and the count stays at
        // 7.
        EXPECT_EQ(c.addParameter(u"A again", nullptr, 0, 0.0, ParameterInfo::kCanAutomate, id), nullptr);
        ASSERT_NE(c.getParameter(id), nullptr);
        EXPECT_EQ(c.getParameter(id)->getInfo().id, id);
    }
    EXPECT_EQ(c.getParameterCount(), 7);
    EXPECT_EQ(c.getParameterByIndex(0)->getInfo().id, 10u);
    EXPECT_EQ(c.getParameterByIndex(7), nullptr);
    // Apart from the largest value, these are direct neighbours of ids in use, which a lookup that
    // is off by one would find.
    for (const ParamID absent : {1u, 11u, 65534u, 65537u, 0xFFFFFFFFu})
        EXPECT_EQ(c.getParameter(absent), nullptr);
    EXPECT_TRUE(c.removeParameter(10));
    EXPECT_FALSE(c.removeParameter(10));
    EXPECT_EQ(c.getParameter(10), nullptr);
    // Removing index 0 moves the later parameters down by one, so 5 goes from index 1 to 0 and
    // 70000 from 6 to 5. A lookup by id has to follow that move.
    EXPECT_EQ(c.getParameter(5), c.getParameterByIndex(0));
    EXPECT_EQ(c.getParameter(70000), c.getParameterByIndex(5));
    ParameterContainer other;
    // The other container is empty, so after the swap c holds nothing, and id 0 is found at index
    // 2 of the other, where the removal had put it.
    other.swap(c);
    EXPECT_EQ(c.getParameter(5), nullptr);
    EXPECT_EQ(other.getParameter(0), other.getParameterByIndex(2));
    other.removeAll();
    for (const ParamID id : ids)
        EXPECT_EQ(other.getParameter(id), nullptr);
}

TEST(PluginLayerIds, FuidTextFormAndWords)
{
    const FUID compat(0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6);
    EXPECT_EQ(compat.toString(), "4AFD4B6A35D7C240A5C31414FB7D15E6");
    EXPECT_TRUE(IidEqual(compat.toTUID(), IPluginCompatibility::iid));
    EXPECT_EQ(compat.getLong3(), 0xA5C31414u);
    FUID parsed;
    // Parsing accepts lower case, although toString writes upper case.
    ASSERT_TRUE(parsed.fromString("4afd4b6a35d7c240a5c31414fb7d15e6"));
    EXPECT_EQ(parsed, compat);
    // No digits, too few, the right length with a G that is no hex digit, and two digits too many.
    for (const char* bad : {"", "4AFD", "4AFD4B6A35D7C240A5C31414FB7D15EG", "4AFD4B6A35D7C240A5C31414FB7D15E6AA"})
    {
        SCOPED_TRACE(bad);
        // Starts from a known id to show that a failed parse leaves the old value whole, not half
        // overwritten.
        FUID id = compat;
        EXPECT_FALSE(id.fromString(bad));
        EXPECT_EQ(id, compat);
    }
    FUID a, b;
    // A default id counts as not valid until it is generated or parsed.
    EXPECT_FALSE(a.isValid());
    a.generate();
    b.generate();
    EXPECT_TRUE(a.isValid());
    EXPECT_NE(a, b);
}

TEST(PluginLayerStrings, Utf8AndUtf16RoundTripAndCutting)
{
    const std::string text = "Lumo \xC3\xA9 \xF0\x9F\x8E\xB9"; // "Lumo é 🎹"
    String128 wide{};
    ASSERT_TRUE(StringConvert::convert(text, wide));
    EXPECT_EQ(StringConvert::convert(wide), text);
    EXPECT_EQ(StringConvert::toUtf16(text).size(), 9u); // the keyboard is a surrogate pair

    // The text needs nine units and a terminator. With eight usable units, "Lumo é " takes seven,
    // and the one left cannot hold the pair, so it stays unused.
    char16 small[9];
    EXPECT_FALSE(StringConvert::convert(text, small, 9)); // 8 units fit: never half a pair
    EXPECT_EQ(StringConvert::convert(small), "Lumo \xC3\xA9 ");
    EXPECT_EQ(StringConvert::convert(u"\xD800x"), "\xEF\xBF\xBDx"); // unpaired surrogate
    // The literals are split because a hex escape takes in every hex digit that follows, and the
    // letter a is one.
    EXPECT_EQ(StringConvert::toUtf16("\xFF" "a"), u"\xFFFD" u"a");
    char8 ascii[4];
    // The size includes the terminator: four bytes hold three characters and the zero.
    StringConvert::copyAscii("abcdef", ascii, sizeof(ascii));
    EXPECT_STREQ(ascii, "abc");
}

// Runs of ASCII are converted eight bytes at a time: texts around that step, with other characters
// and cuts on either side of it.
TEST(PluginLayerStrings, CutsAndCharactersAroundEightByteRuns)
{
    struct Case
    {
        std::string text;
        // The output's capacity in UTF-16 units, terminator included: ten letters in 10 units come
        // out as nine.
        size_t units;
        std::u16string expected;
        // The expected return value: false as soon as something had to be cut.
        bool whole;
    };
    const Case cases[] = {
        {"abcdefghijklmnopq", 128, u"abcdefghijklmnopq", true},
        {"abcdefghij", 9, u"abcdefgh", false},
        {"abcdefghij", 10, u"abcdefghi", false},
        {"abcdefg\xC3\xA9xyzuvwxyz", 128, u"abcdefg\u00E9xyzuvwxyz", true},
        {"abcdefgh\xF0\x9F\x8E\xB9", 10, u"abcdefgh", false},  // no room for the pair's second unit
        {"abcdefgh\xF0\x9F\x8E\xB9", 11, u"abcdefgh\U0001F3B9", true},
        {"abcdefghijklmnop\xFF", 128, u"abcdefghijklmnop\uFFFD", true},
        {"abcdefgh\xC3", 128, u"abcdefgh\uFFFD", true},  // a sequence cut short by the end
        {"abc\xED\xA0\x80" "d", 5, u"abc", false},      // an encoded lone high surrogate is not left at a cut
        {"", 1, u"", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.units));
        // One unit more than the converter is told about, and a filler in all of them, so a write
        // past the capacity or past the terminator shows.
        std::vector<char16> out(c.units + 1, char16(0x7777));
        EXPECT_EQ(StringConvert::convert(c.text, out.data(), c.units), c.whole);
        EXPECT_EQ(std::u16string(out.data()), c.expected);
        // Nothing written past the terminator.
        for (size_t i = c.expected.size() + 1; i < out.size(); ++i)
            EXPECT_EQ(out[i], char16(0x7777)) << i;
        // toUtf16 has no capacity and cuts nothing, so its result can match the expected text only
        // where that is whole.
        if (c.whole)
            EXPECT_EQ(StringConvert::toUtf16(c.text), c.expected);
    }
}

TEST(PluginLayerStreams, MemoryStreamReadsWritesAndSeeks)
{
    IPtr<MemoryStream> s = owned(new MemoryStream);
    char data[] = "abcdef";
    int32 n = 0;
    ASSERT_EQ(s->write(data, 6, &n), kResultOk);
    EXPECT_EQ(n, 6);
    int64 pos = -1;
    s->tell(&pos);
    EXPECT_EQ(pos, 6);
    ASSERT_EQ(s->seek(2, IBStream::kIBSeekSet, &pos), kResultOk);
    char out[8] = {};
    ASSERT_EQ(s->read(out, 8, &n), kResultOk);
    // From position 2 of 6 bytes, four are left of the eight asked for. The buffer was zeroed, so
    // they end as a string.
    EXPECT_EQ(n, 4); // short read at the end
    EXPECT_STREQ(out, "cdef");
    EXPECT_EQ(s->seek(-1, IBStream::kIBSeekSet), kInvalidArgument);
    // The offset is added to the size: 6 - 2 = 4.
    ASSERT_EQ(s->seek(-2, IBStream::kIBSeekEnd, &pos), kResultOk);
    EXPECT_EQ(pos, 4);
    ASSERT_EQ(s->seek(10, IBStream::kIBSeekSet), kResultOk); // writing past the end fills with zeros
    s->write(data, 1);
    // One byte written at position 10 makes the size 11.
    EXPECT_EQ(s->getSize(), 11);
    EXPECT_EQ(s->read(nullptr, 3), kInvalidArgument);
}

TEST(PluginLayerProcessLists, FixedCapacityAndOrdering)
{
    IPtr<EventList> events = owned(new EventList(2));
    Event e{};
    EXPECT_EQ(events->addEvent(e), kResultOk);
    EXPECT_EQ(events->addEvent(e), kResultOk);
    // A full list refuses the event and counts it as dropped instead of growing.
    EXPECT_EQ(events->addEvent(e), kResultFalse);
    EXPECT_EQ(events->getDroppedCount(), 1);
    EXPECT_EQ(events->getEvent(2, e), kInvalidArgument);

    // Room for two queues of three points each.
    IPtr<ParameterChanges> changes = owned(new ParameterChanges(2, 3));
    int32 index = -1;
    IParamValueQueue* q = changes->addParameterData(42, index);
    ASSERT_NE(q, nullptr);
    // Asking again for an id returns its existing queue and index, so a parameter has one queue
    // and takes up no second place.
    EXPECT_EQ(changes->addParameterData(42, index), q);
    EXPECT_EQ(index, 0);
    q->addPoint(50, 0.5, index);
    q->addPoint(10, 0.1, index);
    // The index reports where the point landed: offset 10 sorts before the 50 added earlier.
    EXPECT_EQ(index, 0);
    q->addPoint(50, 0.7, index); // same offset: replaced
    EXPECT_EQ(q->getPointCount(), 2);
    q->addPoint(30, 0.3, index);
    EXPECT_EQ(q->addPoint(40, 0.4, index), kResultFalse); // full
    int32 offset = 0;
    ParamValue value = 0;
    // The points come back by offset, not in the order added, and 50 carries the value that
    // replaced 0.5.
    const std::pair<int32, double> expected[] = {{10, 0.1}, {30, 0.3}, {50, 0.7}};
    for (int32 i = 0; i < 3; ++i)
    {
        ASSERT_EQ(q->getPoint(i, offset, value), kResultOk);
        EXPECT_EQ(offset, expected[i].first);
        EXPECT_DOUBLE_EQ(value, expected[i].second);
    }
    ASSERT_NE(changes->addParameterData(43, index), nullptr);
    // Ids 42 and 43 fill the two places, so a third id gets no queue.
    EXPECT_EQ(changes->addParameterData(44, index), nullptr);
    changes->clear();
    EXPECT_EQ(changes->getParameterCount(), 0);
    EXPECT_EQ(changes->getParameterData(0), nullptr);
}

TEST(PluginLayerMessages, AttributesKeepTheirTypesAndStringsAreCut)
{
    void* obj = nullptr;
    TUID cid, iid;
    std::memcpy(cid, IMessage::iid, sizeof(TUID));
    std::memcpy(iid, IMessage::iid, sizeof(TUID));
    ASSERT_EQ(CreateHostObject(cid, iid, &obj), kResultOk);
    // Takes over the reference the creation returned, without adding another.
    IPtr<IMessage> message = owned(static_cast<IMessage*>(obj));
    message->setMessageID("Hello");
    EXPECT_STREQ(message->getMessageID(), "Hello");
    // Borrowed from the message: the test does not release it and uses it only while the message
    // lives.
    IAttributeList* a = message->getAttributes();
    a->setInt("i", -5);
    a->setFloat("f", 0.25);
    a->setString("s", u"abcdef");
    const uint8 bytes[] = {1, 2, 3};
    a->setBinary("b", bytes, 3);
    int64 i = 0;
    double f = 0;
    EXPECT_EQ(a->getInt("i", i), kResultOk);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(a->getFloat("i", f), kResultFalse); // an int is not a float
    EXPECT_EQ(a->getFloat("f", f), kResultOk);
    TChar text[4];
    // The size is given in bytes, not characters: the array's four units hold "abc" and the
    // terminator.
    EXPECT_EQ(a->getString("s", text, sizeof(text)), kResultOk);
    EXPECT_EQ(std::u16string(text), u"abc");
    const void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ(a->getBinary("b", data, size), kResultOk);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(a->getInt("missing", i), kResultFalse);
    std::memcpy(cid, IBStream::iid, sizeof(TUID));
    // The class id is now one that cannot be created here. The out pointer still held the
    // message's address and must be cleared on failure, so that a caller does not take it for a
    // new object.
    EXPECT_EQ(CreateHostObject(cid, iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
}

// Counts its living instances, so a test can see whether the factory leaks a reference or releases
// too early.
struct CountedObject : FObject
{
    static inline int alive = 0;
    CountedObject() { ++alive; }
    ~CountedObject() override { --alive; }
    // The new object's single reference passes to the caller; the context argument is not used.
    static FUnknown* Create(void*) { return static_cast<IDependent*>(new CountedObject); }
};

TEST(PluginLayerFactory, RegistersOnceAndCreatesByClassAndInterface)
{
    PFactoryInfo info{};
    std::strcpy(info.vendor, "V");
    info.flags = PFactoryInfo::kUnicode;
    IPtr<CPluginFactory> factory = owned(new CPluginFactory(info));
    PClassInfo2 c{};
    const TUID cid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(c.cid, cid, sizeof(TUID));
    std::strcpy(c.category, "Audio Module Class");
    // The name is UTF-8 here and must come out as UTF-16 from getClassInfoUnicode below.
    std::strcpy(c.name, "N\xC3\xA9");
    EXPECT_TRUE(factory->registerClass(&c, CountedObject::Create));
    // A class id can be registered once; the repeated calls are refused and the count stays at 1.
    EXPECT_FALSE(factory->registerClass(&c, CountedObject::Create));
    EXPECT_FALSE(factory->registerClass(&c, nullptr));
    EXPECT_EQ(factory->countClasses(), 1);

    PClassInfoW w{};
    ASSERT_EQ(factory->getClassInfoUnicode(0, &w), kResultOk);
    EXPECT_EQ(std::u16string(w.name), u"N\u00E9");
    EXPECT_EQ(factory->getClassInfo2(1, &c), kInvalidArgument);

    void* obj = nullptr;
    // Both ids are passed as pointers to their 16 raw bytes, not as text, hence the casts.
    ASSERT_EQ(factory->createInstance(reinterpret_cast<FIDString>(cid), reinterpret_cast<FIDString>(IDependent::iid), &obj), kResultOk);
    EXPECT_EQ(CountedObject::alive, 1);
    // The void pointer holds the interface asked for, so it must be cast back to exactly that
    // type. This one release destroys the object, which shows that the factory kept no reference.
    static_cast<IDependent*>(obj)->release();
    EXPECT_EQ(CountedObject::alive, 0);
    // Known class, unknown interface: nothing is left alive.
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(cid), reinterpret_cast<FIDString>(IBStream::iid), &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(CountedObject::alive, 0);
    const TUID other = {};
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(other), reinterpret_cast<FIDString>(FUnknown::iid), &obj), kNoInterface);
}

TEST(PluginLayerUpdates, DeferredNoticesAreMergedUntilTriggered)
{
    IPtr<Parameter> p = owned(new Parameter(u"P", 1));
    RecordingDependent dep;
    p->addDependent(&dep);
    p->deferUpdate();
    // A second deferral before the trigger adds no second notice.
    p->deferUpdate();
    EXPECT_TRUE(dep.notices.empty());
    UpdateHandler::instance()->triggerDeferedUpdates();
    EXPECT_EQ(dep.notices.size(), 1u);
    p->deferUpdate();
    // Taken off between the deferral and the trigger, the dependent must get nothing, so the count
    // stays at 1.
    p->removeDependent(&dep);
    UpdateHandler::instance()->triggerDeferedUpdates();
    EXPECT_EQ(dep.notices.size(), 1u);
}

// A VST2 container as hosts store it: big-endian header, name or bank fields, chunk size, chunk.
std::vector<uint8> Vst2Container(const char magic[4], const std::string& chunk, int32 declaredSize = -1)
{
    std::vector<uint8> out;
    // Writes the highest byte first, whatever the machine's own order: 7 becomes 00 00 00 07.
    auto word = [&](uint32 v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(uint8(v >> s));
    };
    // Copies the four characters without the literal's terminator.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // The second letter tells the forms apart: FBCh is a bank, FPCh a single preset.
    const bool bank = magic[1] == 'B';
    tag("CcnK");
    word(0);
    tag(magic);
    word(1);
    tag("VxLm");
    word(7);
    word(1);
    // The seven fields before take 28 bytes. With 28 more for a preset or 128 for a bank, the
    // chunk size stands at byte 56 or 156, and the chunk follows four bytes later.
    out.resize(out.size() + (bank ? 128 : 28), 0);
    // A declared size of 0 or more replaces the real one, so a container can claim more bytes than
    // follow.
    word(uint32(declaredSize >= 0 ? declaredSize : int32(chunk.size())));
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

TEST(PluginLayerVst2State, OpaqueChunksOfPresetsAndBanks)
{
    for (const char* magic : {"FPCh", "FBCh"})
    {
        SCOPED_TRACE(magic);
        const auto bytes = Vst2Container(magic, "22 serialization::archive");
        IPtr<MemoryStream> s = owned(new MemoryStream(bytes.data(), bytes.size()));
        Vst2State state;
        ASSERT_TRUE(TryReadVst2State(s, state));
        EXPECT_EQ(state.isBank, magic[1] == 'B');
        // The four characters read as a big-endian number: V is 56, x 78, L 4C, m 6D.
        EXPECT_EQ(state.pluginId, int32(0x56784C6D)); // 'VxLm'
        EXPECT_EQ(state.pluginVersion, 7);
        EXPECT_EQ(std::string(state.chunk.begin(), state.chunk.end()), "22 serialization::archive");
    }
    // Inputs the reader must turn down: a preset without an opaque chunk, a size of 100 with three
    // bytes behind it, text without the container's header, and nothing at all.
    struct Case
    {
        const char* what;
        std::vector<uint8> bytes;
    } notContainers[] = {
        {"parameter preset", Vst2Container("FxCk", "")},
        {"chunk past the end", Vst2Container("FPCh", "abc", 100)},
        {"archive text", {'2', '2', ' ', 's', 'e', 'r', 'i', 'a', 'l'}},
        {"empty", {}},
    };
    for (const Case& c : notContainers)
    {
        SCOPED_TRACE(c.what);
        IPtr<MemoryStream> s = owned(new MemoryStream(c.bytes.data(), c.bytes.size()));
        s->seek(0, IBStream::kIBSeekSet);
        Vst2State state;
        EXPECT_FALSE(TryReadVst2State(s, state));
        // A refusal must leave the stream at the start, so that the caller can read the same bytes
        // as another format.
        int64 pos = -1;
        s->tell(&pos);
        EXPECT_EQ(pos, 0);
    }
    // A complete container with a chunk of length 0 is accepted, unlike the empty stream above.
    const auto empty = Vst2Container("FPCh", "");
    IPtr<MemoryStream> s = owned(new MemoryStream(empty.data(), empty.size()));
    Vst2State state;
    ASSERT_TRUE(TryReadVst2State(s, state));
    EXPECT_TRUE(state.chunk.empty());
}

// Adds one letter per callback, so a single string shows which came, how often and in what order.
struct RecordingController : EditController
{
    std::string calls;
    void editorAttached(EditorView*) override { calls += 'a'; }
    void editorRemoved(EditorView*) override { calls += 'r'; }
    void editorDestroyed(EditorView*) override { calls += 'd'; }
};

struct X11View : EditorView
{
    using EditorView::EditorView;
    tresult isPlatformTypeSupported(FIDString type) override
    {
        // Null is tested first, because strcmp must not be given a null pointer.
        return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
    }
};

TEST(PluginLayerEditorView, TellsItsControllerAndHoldsAReference)
{
    IPtr<RecordingController> controller = owned(new RecordingController);
    // Held as a plain pointer: the view starts with one reference, which the release below gives
    // back, destroying it. While it lives it holds a reference to the controller, hence the count
    // of 2.
    auto* view = new X11View(controller);
    EXPECT_EQ(controller->getRefCount(), 2u);
    // Only the address is used, as the window handle.
    int window = 0;
    EXPECT_EQ(view->attached(&window, kPlatformTypeNSView), kResultFalse); // unsupported: nothing happens
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(view->attached(&window, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->getSystemWindow(), &window);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->getSystemWindow(), nullptr);
    view->release();
    // Attached, removed, destroyed, once each: the refused attach left no letter. The controller
    // can still be read here because the test holds its own reference.
    EXPECT_EQ(controller->calls, "ard");
    EXPECT_EQ(controller->getRefCount(), 1u);
}

} // namespace
