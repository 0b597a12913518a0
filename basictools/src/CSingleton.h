#pragma once

#include <atomic>
#include <mutex>

/** Gives T one process-wide instance, created on first use.

    T derives from CSingleton<T>. The instance is built with the mutex held (so
    its constructor may use other singletons but never its own getInstance()),
    published with a release store, and read lock-free afterwards. It lives
    until the module is unloaded, unless destroyInstance() ends it earlier (the
    logger is torn down when the last plug-in instance goes away). */
template <class T>
class CSingleton
{
public:
    static T* getInstance()
    {
        if (T* existing = m_pSingleton.instance.load (std::memory_order_acquire))
            return existing;

        std::lock_guard<std::mutex> lock (mMutex);
        T* instance = m_pSingleton.instance.load (std::memory_order_relaxed);
        if (instance == nullptr)
        {
            instance = new T();
            m_pSingleton.instance.store (instance, std::memory_order_release);
        }
        return instance;
    }

    /** The instance if it exists, without creating it. */
    static T* getExistingInstance() { return m_pSingleton.instance.load (std::memory_order_acquire); }

    /** Takes the instance out and destroys it with the creation mutex held; the
        next getInstance() builds a new one. Callers guarantee that no other
        thread is still using the instance. */
    static void destroyInstance()
    {
        std::lock_guard<std::mutex> lock (mMutex);
        T* instance = m_pSingleton.instance.exchange (nullptr, std::memory_order_acq_rel);
        delete instance;
    }

    /** Serialises creation and early destruction. */
    static std::mutex& getMutex() { return mMutex; }

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    CSingleton (const CSingleton&) = delete;
    CSingleton& operator= (const CSingleton&) = delete;

    /** Owns the instance and destroys whatever it still holds at module unload. */
    struct Owner
    {
        std::atomic<T*> instance{nullptr};
        ~Owner() { delete instance.exchange (nullptr); }
    };

    static inline Owner m_pSingleton;
    static inline std::mutex mMutex;
};
