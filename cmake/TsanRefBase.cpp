// ThreadSanitizer builds: the reference counts of RefBase live in libutils,
// which is not instrumented, so the sanitizer does not see that the last
// decStrong of an object comes after every other thread's (an atomic
// decrement orders them) and takes the delete that follows for a race with
// those threads' earlier uses. These definitions take the place of
// libutils' own for the calls from our code: each announces the order to the
// sanitizer, then goes on to libutils.
#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

#include <cstdio>
#include <cstdlib>

#include <utils/RefBase.h>

namespace {

template <typename Fn>
Fn next(const char* symbol) {
    void* f = dlsym(RTLD_NEXT, symbol);
    if (f == nullptr) {
        fprintf(stderr, "tsan: %s not found\n", symbol);
        abort();
    }
    return reinterpret_cast<Fn>(f);
}

// Acquire then release on the counter's address: a decrement sees the
// decrements before it, and the one that frees sees them all. (Stronger
// than the real order, where only the last decrement acquires: a race
// between two holders that each drop a reference in between goes unseen.)
void ordered(const void* counter) {
    __tsan_acquire(const_cast<void*>(counter));
    __tsan_release(const_cast<void*>(counter));
}

}  // namespace

namespace android {

void RefBase::decStrong(const void* id) const {
    using Fn = void (*)(const RefBase*, const void*);
    static const Fn real = next<Fn>("_ZNK7android7RefBase9decStrongEPKv");
    ordered(this);
    real(this, id);
}

void RefBase::weakref_type::decWeak(const void* id) {
    using Fn = void (*)(weakref_type*, const void*);
    static const Fn real = next<Fn>("_ZN7android7RefBase12weakref_type7decWeakEPKv");
    ordered(this);
    real(this, id);
}

}  // namespace android
