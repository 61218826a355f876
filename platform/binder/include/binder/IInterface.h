// Typed interfaces over binder objects: IInterface, BnInterface, BpInterface,
// interface_cast and the declare/implement helpers.
#pragma once

#include <binder/Binder.h>

namespace android {

class IInterface : public virtual RefBase {
public:
    IInterface();
    // Null-safe: the local object, or the remote binder of a proxy.
    static sp<IBinder> asBinder(const IInterface* iface);
    static sp<IBinder> asBinder(const sp<IInterface>& iface);

protected:
    ~IInterface() override;
    // The stub template returns itself and the proxy template its remote binder. The raw pointer
    // carries no reference of its own.
    virtual IBinder* onAsBinder() = 0;
};

// A null obj gives a null result, because the generated asInterface checks for it. INTERFACE must
// have the members that DECLARE_META_INTERFACE adds.
template <typename INTERFACE>
inline sp<INTERFACE> interface_cast(const sp<IBinder>& obj) {
    return INTERFACE::asInterface(obj);
}

// Joins the interface and the local binder in one object, so a caller in the same process can get
// this very object and call it without marshalling.
template <typename INTERFACE>
class BnInterface : public INTERFACE, public BBinder {
public:
    sp<IInterface> queryLocalInterface(const String16& descriptor) override {
        // The descriptor match is what lets asInterface use a static_cast on the result: equal
        // descriptors stand for the same INTERFACE type.
        if (descriptor == INTERFACE::descriptor) return sp<IInterface>(this);
        return nullptr;
    }
    const String16& getInterfaceDescriptor() const override {
        return INTERFACE::descriptor;
    }

protected:
    ~BnInterface() override = default;
    IBinder* onAsBinder() override { return this; }
};

template <typename INTERFACE>
class BpInterface : public INTERFACE, public BpRefBase {
public:
    // BpRefBase keeps a strong reference, so the remote binder object lives at least as long as
    // this proxy.
    explicit BpInterface(const sp<IBinder>& remote) : BpRefBase(remote) {}

protected:
    ~BpInterface() override = default;
    IBinder* onAsBinder() override { return remote(); }
};

namespace internal {

// Interfaces written by hand in the binder library itself. IMPLEMENT_META_INTERFACE
// refuses any other name unless DO_NOT_CHECK_MANUAL_BINDER_INTERFACES is
// defined: hand-written marshalling is meant to be the exception.
constexpr const char* const kManualBinderInterfaces[] = {
        "android.os.IServiceManager",
        "android.utils.IMemory",
        "android.utils.IMemoryHeap",
};

constexpr bool sameName(const char* a, const char* b) {
    // Stops at the first difference or at the end of a. Comparing "ab" with "abc" stops at NUL
    // against 'c', so the final test gives false; it is true only when both strings end together.
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Must stay constexpr, since the static_assert below evaluates it at compile time. The whole name
// has to match, not a prefix.
constexpr bool allowedManualInterface(const char* name) {
    for (const char* allowed : kManualBinderInterfaces) {
        if (sameName(allowed, name)) return true;
    }
    return false;
}

}  // namespace internal
}  // namespace android

// INTERFACE is given without its leading I: PipManagerService yields IPipManagerService. The macro
// leaves the access level at public for whatever follows it in the class.
#define DECLARE_META_INTERFACE(INTERFACE)                                        \
public:                                                                          \
    static const ::android::String16 descriptor;                                 \
    static ::android::sp<I##INTERFACE> asInterface(                              \
        const ::android::sp<::android::IBinder>& obj);                           \
    virtual const ::android::String16& getInterfaceDescriptor() const;           \
    I##INTERFACE();                                                              \
    virtual ~I##INTERFACE();

#ifdef DO_NOT_CHECK_MANUAL_BINDER_INTERFACES
#define IMPLEMENT_META_INTERFACE(INTERFACE, NAME) IMPLEMENT_META_INTERFACE_UNCHECKED(INTERFACE, NAME)
#else
// NAME must be a string literal, as it is pasted into the message. A name such as
// tarvo.IPipManagerService is not listed, so it builds only with the define set before this header
// is included.
#define IMPLEMENT_META_INTERFACE(INTERFACE, NAME)                                \
    static_assert(::android::internal::allowedManualInterface(NAME),             \
                  "manually written binder interface " NAME " is not on the "    \
                  "list of the binder library; define "                          \
                  "DO_NOT_CHECK_MANUAL_BINDER_INTERFACES to build it");          \
    IMPLEMENT_META_INTERFACE_UNCHECKED(INTERFACE, NAME)
#endif

// A local object comes back as itself; otherwise a new Bp proxy is made on each call, so two
// proxies of one remote differ as pointers, and their asBinder results are what to compare. The Bp
// class needs a constructor taking the binder. The descriptor is a namespace-scope object, so
// static initializers in other source files cannot count on it being ready.
#define IMPLEMENT_META_INTERFACE_UNCHECKED(INTERFACE, NAME)                      \
    const ::android::String16 I##INTERFACE::descriptor(NAME);                    \
    const ::android::String16& I##INTERFACE::getInterfaceDescriptor() const {    \
        return I##INTERFACE::descriptor;                                         \
    }                                                                            \
    ::android::sp<I##INTERFACE> I##INTERFACE::asInterface(                       \
        const ::android::sp<::android::IBinder>& obj) {                          \
        ::android::sp<I##INTERFACE> intr;                                        \
        if (obj != nullptr) {                                                    \
            intr = static_cast<I##INTERFACE*>(                                   \
                obj->queryLocalInterface(I##INTERFACE::descriptor).get());       \
            if (intr == nullptr) intr = new Bp##INTERFACE(obj);                  \
        }                                                                        \
        return intr;                                                             \
    }                                                                            \
    I##INTERFACE::I##INTERFACE() {}                                              \
    I##INTERFACE::~I##INTERFACE() {}
