// Client of the vendor resource-manager service: asks for hardware
// components and capabilities and gives them back. Grants, pre-emptions and
// the confirmation of a return reach the listener on hardware-binder threads
// of the process, which the host process runs.
#pragma once

#include <cstdint>

#include <utils/RefBase.h>

#include <resclaim/RMClientListener.h>
#include <resclaim/RMRequest.h>
#include <resclaim/RMTypes.h>
#include <resclaim/ValueUpdateListener.h>

namespace android {

class ResourceManagerClientListener;

class RMClient : public RefBase {
public:
    // Registers with the service. Without a service, or when the service
    // refuses or the registration fails, every later call does nothing; the
    // same once a call finds the service gone (logged, state 'loaded').
    RMClient(const sp<RMClientListener>& listener, RMClientPriority priority, RMClientType type);

    // Sends the request; the grant comes later through the listener. A null
    // request sends nothing.
    virtual void requestResourcesAsync(const sp<RMRequest>& request);
    // Returns everything and waits at most one second for the confirmation.
    virtual void returnAllResources();
    // Returns everything without waiting.
    virtual void returnAllResourcesAsync();

protected:
    ~RMClient() override;  // unregisters

private:
    friend struct ResclaimTestPeer;

    // A call failed in transport: the client is left as if refused.
    void serviceGone();


    sp<ResourceManagerClientListener> mCallback;
    sp<ValueUpdateListener<state_type>> mState;
    RMClientPriority mPriority;
    RMClientType mType;
    int32_t mClientId = -1;
};

}  // namespace android
