// The client facade pattern shared by the client libraries: bounded service
// look-up with its death notifier, connect/disconnect of the plain variant,
// the interface pointer behind its own lock, and the listener hand-off.
//
// A facade X names what the pattern needs in a nested struct (see
// common/README.md):
//
//   struct Pattern {
//       using Facade = X;  using Service = IXService;
//       using Interface = IX;  using Listener = XListener;
//       static const lumo::ServiceTexts& texts();
//       static android::Mutex& lock();                       // X::mLock
//       static sp<Service>& service();                       // X::mXService
//       static sp<lumo::ServiceDeathNotifier<Pattern>>& deathNotifier();
//       static lumo::GuardedInterface<Interface>& iface(Facade& x);  // x.mX
//       static sp<Listener>& listener(Facade& x);            // x.mListener
//       static sp<Facade> create();                          // new X()
//   };
#pragma once

#include <functional>

#include <binder/IBinder.h>
#include <binder/IInterface.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <utils/Mutex.h>
#include <utils/RefBase.h>
#include <utils/String16.h>

namespace lumo {

using android::IBinder;
using android::Mutex;
using android::sp;
using android::status_t;
using android::String16;
using android::wp;

// A client's look-up texts, all tagged with the facade's class name.
struct ServiceTexts {
    const char* name;     // published name, e.g. "tarvo.TvManager"
    const char* tag;      // log tag, e.g. "TvManager"
    const char* waiting;  // warning between tries
    const char* missing;  // error after the last try found nothing
    // Optional error-level trace lines of a client whose look-up reports its
    // steps; null writes nothing.
    const char* found = nullptr;     // a binder came back
    const char* linked = nullptr;    // death notifier linked to it
    const char* stored = nullptr;    // handle cached
    const char* notFound = nullptr;  // no binder came back
};

constexpr int kLookupTries = 3;
constexpr unsigned kLookupPauseUs = 500000;

// Asks the service manager for texts.name at most kLookupTries times,
// kLookupPauseUs apart, writing the waiting warning after each empty try but
// the last. Empty when nothing came back (the caller writes `missing`).
sp<IBinder> findService(const ServiceTexts& texts);

// Where findService asks: the service manager by default. Tests install their
// own finder to count and answer requests; an empty finder restores the
// default. Returns the previous finder.
using ServiceFinder = std::function<sp<IBinder>(const String16& name)>;
ServiceFinder setServiceFinder(ServiceFinder finder);

// Links `recipient` to the death of `binder`. A local object cannot die apart
// from this process, so it needs no link and counts as linked.
bool linkDeath(const sp<IBinder>& binder, const sp<IBinder::DeathRecipient>& recipient);
void unlinkDeath(const sp<IBinder>& binder, const wp<IBinder::DeathRecipient>& recipient);

// flushCommands of the calling thread's IPCThreadState (facade destructors).
void flushCommands();
// The same for facades that first ask for the thread's state: without one,
// prints "IPCThreadState has no instance." to standard output and flushes
// nothing.
void flushCommandsOrReport();

void logWarning(const char* tag, const char* text);
void logError(const char* tag, const char* text);

// A facade's operations interface behind its own small lock. The lock only
// covers copying the pointer: callers take a copy and call through it, so it
// is never held across a transaction.
template <typename I>
class GuardedInterface {
public:
    sp<I> get() const {
        Mutex::Autolock _l(mGuard);
        return mInterface;
    }
    void set(const sp<I>& iface) {
        Mutex::Autolock _l(mGuard);
        mInterface = iface;
    }
    // Empties the slot and hands back what it held.
    sp<I> take() {
        Mutex::Autolock _l(mGuard);
        sp<I> old = mInterface;
        mInterface = nullptr;
        return old;
    }
    bool empty() const { return get() == nullptr; }

private:
    mutable Mutex mGuard;
    sp<I> mInterface;
};

// X::DeathNotifier: death recipient of the looked-up service binder.
template <typename P>
class ServiceDeathNotifier : public IBinder::DeathRecipient {
public:
    // Empties the cached connection interface, so the next look-up asks the
    // service manager again.
    void binderDied(const wp<IBinder>& /*who*/) override {
        Mutex::Autolock _l(P::lock());
        P::service() = nullptr;
    }

protected:
    ~ServiceDeathNotifier() override {
        Mutex::Autolock _l(P::lock());
        if (P::service() != nullptr) {
            unlinkDeath(android::LumoInterfaceWrapper::AsBinderWrapper(P::service()), this);
        }
    }
};

template <typename P>
class ClientPattern {
public:
    using Facade = typename P::Facade;
    using Service = typename P::Service;
    using Interface = typename P::Interface;
    using Listener = typename P::Listener;

    // Look-up under the class mutex (plain facades).
    static sp<Service> getService() {
        Mutex::Autolock _l(P::lock());
        return getServiceLocked();
    }

    // Look-up for a caller that already holds the class mutex. Returns the
    // cached connection interface by value, so a death notice emptying the
    // cache cannot pull it from under the caller.
    static sp<Service> getServiceLocked() {
        if (P::service() != nullptr) return P::service();
        const ServiceTexts& texts = P::texts();
        sp<IBinder> binder = findService(texts);
        if (binder != nullptr) {
            trace(texts.tag, texts.found);
            if (P::deathNotifier() == nullptr) {
                P::deathNotifier() = new ServiceDeathNotifier<P>();
            }
            // A handle that died before the link would never be noticed:
            // cache nothing then.
            if (linkDeath(binder, P::deathNotifier())) {
                trace(texts.tag, texts.linked);
                P::service() = android::interface_cast<Service>(binder);
                trace(texts.tag, texts.stored);
            }
        } else {
            trace(texts.tag, texts.notFound);
        }
        if (P::service() == nullptr) logError(texts.tag, texts.missing);
        return P::service();
    }

    // Asks `service` for an operations interface for `facade` and links the
    // facade to its death. False (and nothing held) when none came or the
    // link failed.
    static bool attach(const sp<Facade>& facade, const sp<Service>& service) {
        if (service == nullptr) return false;
        sp<Interface> iface = service->connect(facade);
        if (iface == nullptr) return false;
        sp<IBinder> binder = android::LumoInterfaceWrapper::AsBinderWrapper(iface);
        if (!linkDeath(binder, facade)) return false;
        P::iface(*facade).set(iface);
        return true;
    }

    // connect() of the plain variant: a new facade with an interface of its
    // own, or empty.
    static sp<Facade> connect() {
        sp<Facade> facade = P::create();
        if (!attach(facade, getService())) return nullptr;
        return facade;
    }

    // disconnect(): sends the interface's disconnect once, unlinks and drops
    // it; nothing when the facade holds none.
    static void disconnect(Facade& x) {
        sp<Interface> iface = P::iface(x).take();
        if (iface == nullptr) return;
        iface->disconnect();
        unlinkDeath(android::LumoInterfaceWrapper::AsBinderWrapper(iface), wp<Facade>(&x));
    }

    static status_t setListener(Facade& x, const sp<Listener>& listener) {
        Mutex::Autolock _l(P::lock());
        P::listener(x) = listener;
        return android::NO_ERROR;
    }

    // The listener, copied under the class mutex.
    static sp<Listener> listener(Facade& x) {
        Mutex::Autolock _l(P::lock());
        return P::listener(x);
    }

    // Event hand-off: copy the listener under the class mutex, call it
    // outside; drop the event when there is none.
    //
    //   void X::PostEvent_Foo(int32_t a, int32_t b, int32_t c) {
    //       Client::post(*this, &XListener::PostEvent_Foo, a, b, c);
    //   }
    template <typename R, typename... Params, typename... Args>
    static void post(Facade& x, R (Listener::*event)(Params...), Args&&... args) {
        sp<Listener> l = listener(x);
        if (l != nullptr) ((*l).*event)(std::forward<Args>(args)...);
    }

    // The operations interface, copied under its lock (empty when none).
    static sp<Interface> interface(Facade& x) { return P::iface(x).get(); }

    // First step of binderDied: the interface is gone.
    static void dropInterface(Facade& x) { P::iface(x).take(); }

private:
    static void trace(const char* tag, const char* text) {
        if (text != nullptr) logError(tag, text);
    }
};

}  // namespace lumo
