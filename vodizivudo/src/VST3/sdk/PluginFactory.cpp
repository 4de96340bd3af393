/*
 * Holds the classes a module offers and creates their instances for the host. Registration stores
 * each class once, in a narrow and a wide description, together with its create function and
 * context. The host then lists the classes by index, in registration order, and passes a class id
 * to createInstance, which looks up the same entries.
 */
#include "vodizivudo/src/VST3/sdk/PluginFactory.h"

#include "vodizivudo/src/VST3/sdk/StringConvert.h"

#include <new>

namespace Steinberg {

// The destructor of the factory it points to resets it, so it does not dangle.
IPluginFactory* gPluginFactory = nullptr;

namespace {

void ToWide(const char8* text, size_t textSize, char16* out, size_t units)
{
    // strnlen stops at the end of the field, since a full one may lack a terminator.
    Vst::StringConvert::convert(std::string(text, strnlen(text, textSize)), out, units);
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info) {}

CPluginFactory::~CPluginFactory()
{
    // Another factory may have been set in the meantime; that one stays.
    if (gPluginFactory == static_cast<IPluginFactory*>(this))
        gPluginFactory = nullptr;
}

tresult CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    // Each macro returns on a match, so the lines after them run only for an unsupported id.
    QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(iid, obj, IPluginFactory3::iid, IPluginFactory3)
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
    *obj = nullptr;
    return kNoInterface;
}

bool CPluginFactory::registerClass(const PClassInfo* info, FUnknownCreateFunction createFunc, void* context)
{
    if (!info)
        return false;
    // Fields that PClassInfo lacks keep their empty initial values. The null and duplicate checks
    // are left to the overload called below.
    PClassInfo2 info2{};
    std::memcpy(info2.cid, info->cid, sizeof(TUID));
    info2.cardinality = info->cardinality;
    std::memcpy(info2.category, info->category, sizeof(info2.category));
    std::memcpy(info2.name, info->name, sizeof(info2.name));
    return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FUnknownCreateFunction createFunc, void* context)
{
    // A class id can be registered only once; a second attempt is refused and the first entry
    // stays.
    if (!info || !createFunc || isClassRegistered(info->cid))
        return false;
    try
    {
        // The entry is completed before it joins the list, so running out of memory leaves the
        // list unchanged and is reported as false.
        ClassEntry entry{};
        entry.info2 = *info;
        std::memcpy(entry.infoW.cid, info->cid, sizeof(TUID));
        entry.infoW.cardinality = info->cardinality;
        std::memcpy(entry.infoW.category, info->category, sizeof(entry.infoW.category));
        ToWide(info->name, sizeof(info->name), entry.infoW.name, PClassInfo::kNameSize);
        entry.infoW.classFlags = info->classFlags;
        std::memcpy(entry.infoW.subCategories, info->subCategories, sizeof(entry.infoW.subCategories));
        ToWide(info->vendor, sizeof(info->vendor), entry.infoW.vendor, PClassInfo2::kVendorSize);
        ToWide(info->version, sizeof(info->version), entry.infoW.version, PClassInfo2::kVersionSize);
        ToWide(info->sdkVersion, sizeof(info->sdkVersion), entry.infoW.sdkVersion, PClassInfo2::kVersionSize);
        entry.createFunc = createFunc;
        // Kept as a plain pointer and handed to createFunc for each instance, so what it points to
        // must last as long as instances can be created.
        entry.context = context;
        mClasses.push_back(entry);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool CPluginFactory::isClassRegistered(const TUID cid) const
{
    for (const auto& c : mClasses)
        if (IidEqual(c.info2.cid, cid))
            return true;
    return false;
}

tresult CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = mFactoryInfo;
    return kResultOk;
}

tresult CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info || index < 0 || index >= countClasses())
        return kInvalidArgument;
    // Copied field by field, because the stored record is the larger PClassInfo2.
    const PClassInfo2& c = mClasses[size_t(index)].info2;
    std::memcpy(info->cid, c.cid, sizeof(TUID));
    info->cardinality = c.cardinality;
    std::memcpy(info->category, c.category, sizeof(info->category));
    std::memcpy(info->name, c.name, sizeof(info->name));
    return kResultOk;
}

tresult CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info || index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = mClasses[size_t(index)].info2;
    return kResultOk;
}

tresult CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info || index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = mClasses[size_t(index)].infoW;
    return kResultOk;
}

// Both ids are raw TUID bytes, not text. The output is null after each failure that follows the
// check of obj.
tresult CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    for (const auto& c : mClasses)
    {
        if (!IidEqual(c.info2.cid, cid))
            continue;
        FUnknown* instance = c.createFunc(c.context);
        if (!instance)
            return kOutOfMemory;
        // The query takes the reference meant for the caller, and the release gives up the one
        // from createFunc. If the query fails, that release leaves no reference of ours behind.
        const tresult result = instance->queryInterface(reinterpret_cast<const uint8*>(iid), obj);
        instance->release();
        if (result != kResultOk)
        {
            *obj = nullptr;
            // Whatever error the query gave, the caller sees kNoInterface, the same answer as for
            // an unknown class id.
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
}

tresult CPluginFactory::setHostContext(FUnknown* context)
{
    // A later call replaces the earlier context.
    mHostContext = context;
    return kResultOk;
}

} // namespace Steinberg
