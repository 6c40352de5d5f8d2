// Test programs built with ThreadSanitizer (tools/sanitize thread) start
// processes as every other build does. Qt 6.4 starts one through
// clone(CLONE_VM | CLONE_VFORK); clang 14's runtime takes any clone for a
// fork and runs its fork hooks in the child, on the memory it shares with
// the parent, where they fail a check: the child dies before it runs the
// program and the parent's state is left broken. Such a child runs only Qt's
// start-up code and the test's child set-up until it execs, so it goes
// straight to the C library; every other clone goes through the runtime.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)

#include <cstdarg>

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

extern "C" int __interceptor_clone(int (*fn)(void *), void *stack, int flags, void *arg, ...);

// Overrides the runtime's own clone, a weak symbol, for the libraries too.
extern "C" __attribute__((visibility("default"))) int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    pid_t *parentTid = va_arg(rest, pid_t *);
    void *tls = va_arg(rest, void *);
    pid_t *childTid = va_arg(rest, pid_t *);
    va_end(rest);
    if ((flags & CLONE_VM) != 0 && (flags & CLONE_VFORK) != 0) {
        using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
        static const auto libc = reinterpret_cast<Clone>(::dlsym(RTLD_NEXT, "clone"));
        return libc(fn, stack, flags, arg, parentTid, tls, childTid);
    }
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}

#endif
#endif
