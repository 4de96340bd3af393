#pragma once
// The plug-in factory: the module's class records and their create functions.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IPluginFactory.h"

#include <vector>

namespace Steinberg {

// Creates one instance with one reference, or null; the argument is the registration's context.
using FUnknownCreateFunction = FUnknown* (*)(void* context);

// Called by the host on its main thread.
class CPluginFactory : public FObject, public IPluginFactory3
{
public:
    explicit CPluginFactory(const PFactoryInfo& info);
    ~CPluginFactory() override;

    tresult queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    // Keeps a copy of the record (and its Unicode form). False when the class id is already
    // registered, the function is null or memory runs out.
    bool registerClass(const PClassInfo* info, FUnknownCreateFunction createFunc, void* context = nullptr);
    bool registerClass(const PClassInfo2* info, FUnknownCreateFunction createFunc, void* context = nullptr);
    bool isClassRegistered(const TUID cid) const;

    tresult getFactoryInfo(PFactoryInfo* info) override;
    int32 countClasses() override { return int32(mClasses.size()); }
    tresult getClassInfo(int32 index, PClassInfo* info) override;
    // Creates the class and answers the interface `iid` of the new object (kNoInterface, with the
    // object released, when it lacks it).
    tresult createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult setHostContext(FUnknown* context) override;

    FUnknown* getHostContext() const { return mHostContext.get(); }

private:
    struct ClassEntry
    {
        PClassInfo2 info2;
        PClassInfoW infoW;
        FUnknownCreateFunction createFunc;
        void* context;
    };
    PFactoryInfo mFactoryInfo;
    std::vector<ClassEntry> mClasses;
    IPtr<FUnknown> mHostContext;
};

// The module's factory while it lives (set by the module's GetPluginFactory, cleared by the
// factory's destructor).
extern IPluginFactory* gPluginFactory;

} // namespace Steinberg
