#pragma once
// Base types and the reference-counted interface root of the plug-in layer.
//
// The binary interface is the one Debian's "travesty" C declarations describe: every interface
// below is a C++ class with only pure virtual functions, declared in the slot order of the
// matching travesty struct, so that its virtual table is the struct of function pointers a host
// calls (Itanium ABI: `this` is the first argument, the object starts with the table pointer).
// Interface ids come from the travesty constants; ids travesty lacks are declared here.
// Interfaces have no virtual destructor on purpose: it would add slots the host does not know.

#include <travesty/base.h>
#include <travesty/bstream.h>

#include <cstdint>
#include <cstring>

// Exported entry points of a plug-in module (the rest of the module stays hidden).
#define SMTG_EXPORT_SYMBOL __attribute__((visibility("default")))

// Id of an interface given by its four 32-bit words, most significant byte first.
#define LUMO_INTERFACE_IID(a, b, c, d) static constexpr ::Steinberg::TUID iid = V3_ID(a, b, c, d)
// Id of an interface that travesty declares.
#define LUMO_TRAVESTY_IID(travestyIid) static constexpr ::Steinberg::TUID iid = V3_ID_COPY(travestyIid)

namespace Steinberg {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using tchar = char16;
using tresult = int32;
using FIDString = const char8*;
using TUID = uint8[16];

static_assert(sizeof(char16) == sizeof(int16_t), "UTF-16 units are 16 bits wide");

enum : int32
{
    kNoInterface = V3_NO_INTERFACE,
    kResultOk = V3_OK,
    kResultTrue = V3_TRUE,
    kResultFalse = V3_FALSE,
    kInvalidArgument = V3_INVALID_ARG,
    kNotImplemented = V3_NOT_IMPLEMENTED,
    kInternalError = V3_INTERNAL_ERR,
    kNotInitialized = V3_NOT_INITIALIZED,
    kOutOfMemory = V3_NOMEM
};

inline bool IidEqual(const void* a, const void* b) { return std::memcmp(a, b, sizeof(TUID)) == 0; }

class FUnknown
{
public:
    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;
    LUMO_TRAVESTY_IID(v3_funknown_iid);
};

class IPluginBase : public FUnknown
{
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
    LUMO_TRAVESTY_IID(v3_plugin_base_iid);
};

class IBStream : public FUnknown
{
public:
    enum IStreamSeekMode { kIBSeekSet = V3_SEEK_SET, kIBSeekCur = V3_SEEK_CUR, kIBSeekEnd = V3_SEEK_END };
    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead = nullptr) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten = nullptr) = 0;
    virtual tresult seek(int64 pos, int32 mode, int64* result = nullptr) = 0;
    virtual tresult tell(int64* pos) = 0;
    LUMO_TRAVESTY_IID(v3_bstream_iid);
};

// Receiver of change notices of the update handler (FObject::changed, deferUpdate).
class IDependent : public FUnknown
{
public:
    enum ChangeMessage { kWillChange, kChanged, kDestroyed, kWillDestroy, kStdChangeMessageLast = kWillDestroy };
    virtual void update(FUnknown* changedUnknown, int32 message) = 0;
    LUMO_INTERFACE_IID(0xF52B7AAE, 0xDE72416D, 0x8AF18ACE, 0x9DD7BD5E);
};

// Counted pointer to an interface: takes a reference on copy, releases on destruction.
template <class I>
class IPtr
{
public:
    IPtr() = default;
    IPtr(I* p, bool addRef = true) : mPtr(p)
    {
        if (mPtr && addRef)
            mPtr->addRef();
    }
    IPtr(const IPtr& o) : IPtr(o.mPtr) {}
    IPtr(IPtr&& o) noexcept : mPtr(o.mPtr) { o.mPtr = nullptr; }
    ~IPtr() { reset(); }
    IPtr& operator=(const IPtr& o)
    {
        if (this != &o)
        {
            I* old = mPtr;
            mPtr = o.mPtr;
            if (mPtr)
                mPtr->addRef();
            if (old)
                old->release();
        }
        return *this;
    }
    IPtr& operator=(IPtr&& o) noexcept
    {
        if (this != &o)
        {
            reset();
            mPtr = o.mPtr;
            o.mPtr = nullptr;
        }
        return *this;
    }
    IPtr& operator=(I* p)
    {
        return *this = IPtr(p);
    }
    void reset()
    {
        if (mPtr)
            mPtr->release();
        mPtr = nullptr;
    }
    I* get() const { return mPtr; }
    I* operator->() const { return mPtr; }
    operator I*() const { return mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

private:
    I* mPtr = nullptr;
};

// The interface I of an object, queried through FUnknown (null when the object lacks it).
template <class I>
class FUnknownPtr : public IPtr<I>
{
public:
    explicit FUnknownPtr(FUnknown* unknown)
    {
        void* obj = nullptr;
        if (unknown && unknown->queryInterface(I::iid, &obj) == kResultOk && obj)
            IPtr<I>::operator=(IPtr<I>(static_cast<I*>(obj), false));
    }
};

// Adopts a pointer that already carries one reference.
template <class I>
IPtr<I> owned(I* p)
{
    return IPtr<I>(p, false);
}

} // namespace Steinberg
