#pragma once

// A read-write mutex that lets a waiting writer in before new readers. The
// standard shared mutex on glibc prefers readers, so steady reading (a quote
// list repainting on the main thread) can hold a writer (the push worker) back
// for as long as the reading goes on. Meets the SharedMutex requirements, so
// std::shared_lock and std::unique_lock work with it. Not recursive: a thread
// holding it in either mode must not lock it again.
//
// Readers of the caches hold it for a lookup only, so a writer first tries
// for a moment before it blocks: a blocked writer sleeps and pays a wake-up,
// which under steady reading costs far more than the wait itself.

#include <pthread.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

class ZRSharedMutex
{
public:
    ZRSharedMutex()
    {
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&m_lock, &attr);
        pthread_rwlockattr_destroy(&attr);
    }
    ~ZRSharedMutex() { pthread_rwlock_destroy(&m_lock); }
    ZRSharedMutex(const ZRSharedMutex &) = delete;
    ZRSharedMutex &operator=(const ZRSharedMutex &) = delete;

    void lock()
    {
        for (int i = 0; i < kWriterSpins; ++i) {
            if (pthread_rwlock_trywrlock(&m_lock) == 0)
                return;
            relax();
        }
        pthread_rwlock_wrlock(&m_lock);
    }
    bool try_lock() { return pthread_rwlock_trywrlock(&m_lock) == 0; }
    void unlock() { pthread_rwlock_unlock(&m_lock); }
    void lock_shared() { pthread_rwlock_rdlock(&m_lock); }
    bool try_lock_shared() { return pthread_rwlock_tryrdlock(&m_lock) == 0; }
    void unlock_shared() { pthread_rwlock_unlock(&m_lock); }

private:
    static constexpr int kWriterSpins = 64;

    static void relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }

    pthread_rwlock_t m_lock;
};
