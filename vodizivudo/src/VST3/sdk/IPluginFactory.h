/*
 * Describes what a module contains and creates its objects. The host gets the factory from the
 * exported entry function, loops over countClasses, reads the class records and passes the chosen
 * cid with the wanted interface id to createInstance. The newer factories derive from the older
 * ones, so their methods follow the inherited vtable slots and an old host can use the same
 * object. Records are filled in place by the callee and hold text in fixed arrays.
 */
#pragma once
// Plug-in factory interfaces and their class records (travesty factory.h layout).

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <travesty/factory.h>

#include <cstddef>

namespace Steinberg {

struct PFactoryInfo
{
    enum FactoryFlags { kNoFlags = 0, kClassesDiscardable = 1 << 0, kLicenseCheck = 1 << 1, kComponentNonDiscardable = 1 << 3, kUnicode = 1 << 4 };
    enum { kURLSize = 256, kEmailSize = 128, kNameSize = 64 };
    // Text must fit with its terminator: 64 bytes leave 63 for the vendor name.
    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;
};
static_assert(sizeof(PFactoryInfo) == sizeof(v3_factory_info) && offsetof(PFactoryInfo, flags) == offsetof(v3_factory_info, flags));

struct PClassInfo
{
    enum ClassCardinality { kManyInstances = 0x7FFFFFFF };
    enum { kCategorySize = 32, kNameSize = 64 };
    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
};
static_assert(sizeof(PClassInfo) == sizeof(v3_class_info) && offsetof(PClassInfo, name) == offsetof(v3_class_info, name));

struct PClassInfo2
{
    enum { kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128 };
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};
static_assert(sizeof(PClassInfo2) == sizeof(v3_class_info_2) && offsetof(PClassInfo2, sdkVersion) == offsetof(v3_class_info_2, sdk_version));

struct PClassInfoW
{
    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    // The size constants count elements, so 64 char16 units take 128 bytes here. category and
    // subCategories stay char8 in this record.
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[PClassInfo2::kSubCategoriesSize];
    char16 vendor[PClassInfo2::kVendorSize];
    char16 version[PClassInfo2::kVersionSize];
    char16 sdkVersion[PClassInfo2::kVersionSize];
};
static_assert(sizeof(PClassInfoW) == sizeof(v3_class_info_3) && offsetof(PClassInfoW, sdkVersion) == offsetof(v3_class_info_3, sdk_version));

class IPluginFactory : public FUnknown
{
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    // cid and iid are typed as strings but point to raw 16-byte ids, which may contain zero bytes;
    // compare them over 16 bytes, not with string functions.
    virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
    LUMO_TRAVESTY_IID(v3_plugin_factory_iid);
};

class IPluginFactory2 : public IPluginFactory
{
public:
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;
    LUMO_TRAVESTY_IID(v3_plugin_factory_2_iid);
};

class IPluginFactory3 : public IPluginFactory2
{
public:
    virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;
    LUMO_TRAVESTY_IID(v3_plugin_factory_3_iid);
};

} // namespace Steinberg

// Signature of the module's factory entry.
extern "C" {
using GetFactoryProc = Steinberg::IPluginFactory* (*)();
}
