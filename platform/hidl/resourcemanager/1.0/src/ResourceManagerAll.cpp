// Proxies of the resource-manager interfaces over the in-process transport.
// A client reaches the service through BpHwResourceManager; the service
// reaches a client's callback object through BpHwResourceManagerClientListener,
// whose calls run on hardware-binder threads of the client.
#include <tarvo/hardware/resourcemanager/1.0/IResourceManager.h>

#include <hidl/HwTransport.h>

namespace tarvo {
namespace hardware {
namespace resourcemanager {
namespace V1_0 {

using ::android::sp;
using ::android::hardware::hidl_vec;
using ::android::hardware::Return;
using ::android::hardware::Status;
using ::android::hardware::details::callOnHwBinderThread;
using ::android::hardware::details::HwNode;

// With the service name this string forms the key under which the registry stores a node, so
// registration and lookup have to use the same descriptor.
const char* const IResourceManager::descriptor =
        "tarvo.hardware.resourcemanager@1.0::IResourceManager";
const char* const IResourceManagerClientListener::descriptor =
        "tarvo.hardware.resourcemanager@1.0::IResourceManagerClientListener";

namespace {

// The outcome of a call on a handle whose node is no longer alive. The status converts to a Return
// of whichever type the method has. It counts as a failure the caller has to check, since an
// unchecked failed return aborts when it is destroyed.
Status deadObject() { return Status::fromExceptionCode(Status::EX_TRANSACTION_FAILED); }

// Wraps a client's callback object so that the service can call it like a local one while each
// method body runs on a hardware-binder thread. registerClient makes one for each non-null
// listener it passes on.
class BpHwResourceManagerClientListener : public IResourceManagerClientListener {
public:
    explicit BpHwResourceManagerClientListener(const sp<IResourceManagerClientListener>& remote)
        : mRemote(remote) {}

    Return<void> handleRequestDone() override {
        return call<void>([this] { return mRemote->handleRequestDone(); });
    }
    Return<bool> handleAllResourcePreempted() override {
        return call<bool>([this] { return mRemote->handleAllResourcePreempted(); });
    }
    Return<bool> handleResourcePreempted(RMClientType type) override {
        return call<bool>([this, type] { return mRemote->handleResourcePreempted(type); });
    }
    Return<bool> notifyPreemptor() override {
        return call<bool>([this] { return mRemote->notifyPreemptor(); });
    }
    Return<void> handleAllResourcesReturned() override {
        return call<void>([this] { return mRemote->handleAllResourcesReturned(); });
    }
    Return<void> setResponseResources(ComponentType type, const hidl_vec<int32_t>& ids) override {
        // Capturing ids by reference avoids a copy and is valid because call() does not return
        // before the callback has finished.
        return call<void>([this, type, &ids] { return mRemote->setResponseResources(type, ids); });
    }

private:
    // Runs f through callOnHwBinderThread and blocks until it is done, so the service waits for
    // the client's answer. When the service is itself running on such a thread, f runs inline on
    // it.
    template <typename T, typename F>
    Return<T> call(F f) {
        // The result starts as ok because assigning over an unchecked failure would abort. The
        // callback's own status and value then replace it.
        Return<T> result = Status::ok();
        callOnHwBinderThread([&] { result = f(); });
        return result;
    }

    // A strong reference: the client's callback object lives at least as long as the service keeps
    // this proxy.
    const sp<IResourceManagerClientListener> mRemote;
};

// The handle a client holds. Each method first asks service() whether the node is still alive,
// then calls the service object directly on the caller's thread; only callbacks to the client
// change threads.
class BpHwResourceManager : public IResourceManager {
public:
    explicit BpHwResourceManager(const sp<HwNode>& node) : mNode(node) {}

    // The service's own object behind a handle: a handle sent back to the
    // service arrives there as the object itself.
    static sp<IResourceManager> local(const sp<IResourceManager>& manager) {
        // Null, or an object that is not one of these handles, fails the cast and goes through
        // unchanged.
        auto* proxy = dynamic_cast<BpHwResourceManager*>(manager.get());
        if (proxy == nullptr) return manager;
        return static_cast<IResourceManager*>(proxy->mNode->object.get());
    }

    // Both interface arguments are translated before the service sees them: the listener is
    // wrapped so that its calls change threads, and the manager handle is unwrapped to the object
    // behind it.
    Return<int32_t> registerClient(const sp<IResourceManagerClientListener>& listener,
                                   RMClientPriority priority, RMClientType type,
                                   const sp<IResourceManager>& manager, int32_t pid) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        sp<IResourceManagerClientListener> listenerProxy;
        // A null listener stays null, so the service can tell that there is nobody to call back.
        // Each registration makes a new proxy, so the same listener registered twice reaches the
        // service as two different objects.
        if (listener != nullptr) listenerProxy = new BpHwResourceManagerClientListener(listener);
        return remote->registerClient(listenerProxy, priority, type, local(manager), pid);
    }
    Return<void> requestComponent(int32_t clientId, ComponentType type) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        return remote->requestComponent(clientId, type);
    }
    Return<void> requestCapability(int32_t clientId, RMCapabilityType type,
                                   int32_t value) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        return remote->requestCapability(clientId, type, value);
    }
    // A service may call back before this returns, as SimResourceManager does with its grants.
    // Those callbacks block the call while they run on another thread, so the caller must not hold
    // a lock that its callbacks take.
    Return<void> submitRequest(int32_t clientId) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        return remote->submitRequest(clientId);
    }
    Return<void> returnAll(int32_t clientId) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        return remote->returnAll(clientId);
    }
    Return<void> returnAllAsync(int32_t clientId) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        return remote->returnAllAsync(clientId);
    }
    Return<void> unregisterClient(int32_t clientId, int32_t pid) override {
        sp<IResourceManager> remote = service();
        if (remote == nullptr) return deadObject();
        return remote->unregisterClient(clientId, pid);
    }

private:
    // Asked anew for each call, because killing or replacing the service clears the flag at any
    // time. The strong reference returned keeps the service object in existence until the call in
    // progress ends, even if it is killed meanwhile.
    sp<IResourceManager> service() const {
        if (!mNode->alive) return nullptr;
        // The node stores its object as the base interface. The downcast relies on the node having
        // been looked up under this interface's descriptor.
        return static_cast<IResourceManager*>(mNode->object.get());
    }

    // Keeps the node after the registry has dropped it, so an old handle can still read the
    // cleared flag and fail its calls.
    const sp<HwNode> mNode;
};

}  // namespace

sp<IResourceManager> IResourceManager::getService(const std::string& serviceName,
                                                  bool /*getStub*/) {
    // Does not wait for a service to appear. The handle made from the result stays bound to the
    // node found now, so after the service is registered again a client has to look it up again.
    sp<HwNode> node = ::android::hardware::details::lookupService(descriptor, serviceName);
    if (node == nullptr) return nullptr;
    return new BpHwResourceManager(node);
}

::android::status_t IResourceManager::registerAsService(const std::string& serviceName) {
    // The registry takes a strong reference to this object. A second registration under the same
    // name makes handles to the first one fail.
    return ::android::hardware::details::registerService(descriptor, serviceName, this);
}

}  // namespace V1_0
}  // namespace resourcemanager
}  // namespace hardware
}  // namespace tarvo
