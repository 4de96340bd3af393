#pragma once

// Process-wide single instances. Each deliverable links its own copy of these templates'
// static members, so the plug-in bundle and the engine library never share an instance.
//
// Lock order: a CRefCountedSingleton's reference mutex before the creation mutex.

#include <atomic>
#include <cstdint>
#include <mutex>

template <class T>
class CSingleton
{
public:
    // Any thread, the audio thread included: once built, one atomic load and no lock.
    // Returns null only while the deliverable is being unloaded (the holder is gone).
    static T* GetInstance()
    {
        if (sCreated.load())
            return sHolder.ptr;
        std::lock_guard<std::mutex> lock(sCreationMutex);
        if (!sCreated.load())
        {
            T* fresh = new T();   // a throwing constructor leaves the flag clear
            sHolder.Reset(fresh);
            sCreated.store(true);
        }
        return sHolder.ptr;
    }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

    // Destroys the instance before unload (the logger does so when its last user leaves).
    // A later GetInstance builds a fresh one. Takes the creation mutex.
    static void DestroyInstance()
    {
        std::lock_guard<std::mutex> lock(sCreationMutex);
        if (sCreated.load())
        {
            sHolder.Reset(nullptr);
            sCreated.store(false);
        }
    }

    static bool IsCreated() { return sCreated.load(); }

    static std::mutex& CreationMutex() { return sCreationMutex; }

private:
    // Owning holder. At unload it deletes the instance but leaves the created flag set, so
    // code that runs later during the unload gets null instead of a dangling instance.
    struct Holder
    {
        T* ptr = nullptr;
        void Reset(T* next)
        {
            T* old = ptr;
            ptr = next;
            delete old;
        }
        ~Holder() { Reset(nullptr); }
    };

    static inline Holder sHolder;
    static inline std::mutex sCreationMutex;
    static inline std::atomic<bool> sCreated{false};
};

// A singleton that is destroyed when the last Ref goes; the next Ref builds a fresh one.
template <class T>
class CRefCountedSingleton : public CSingleton<T>
{
public:
    // One reference; hold it for as long as the instance is used. Any non-real-time thread.
    class Ref
    {
    public:
        Ref()
        {
            std::lock_guard<std::mutex> lock(sRefMutex);
            if (sRefCount++ == 0)
            {
                try
                {
                    CSingleton<T>::GetInstance();
                }
                catch (...)
                {
                    --sRefCount;   // a failed construction leaves no reference behind
                    throw;
                }
            }
        }
        virtual ~Ref()
        {
            std::lock_guard<std::mutex> lock(sRefMutex);
            if (--sRefCount == 0 && CSingleton<T>::IsCreated())
                CSingleton<T>::DestroyInstance();
        }
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
    };

protected:
    CRefCountedSingleton() = default;
    ~CRefCountedSingleton() = default;

private:
    static inline int64_t sRefCount = 0;
    static inline std::mutex sRefMutex;
};
