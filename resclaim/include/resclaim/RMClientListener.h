// The application's listener of one RMClient.
#pragma once

#include <utils/RefBase.h>

#include <resclaim/RMRequest.h>
#include <resclaim/RMTypes.h>

namespace android {

class RMClient;

class RMClientListener : public RefBase {
public:
    RMClientListener() = default;

    // The service granted the request; `response` holds every grant so far.
    virtual void handleRequestDone(const sp<RMResponse>& response) = 0;
    // The service took every resource; the answer goes back to the service.
    virtual bool handleAllResourcePreempted() = 0;
    virtual bool handleResourcePreempted(RMClientType type);
    virtual bool notifyPreemptor();
    // The service confirmed that everything was returned.
    virtual void handleAllResourcesReturned() = 0;

    void setClient(const wp<RMClient>& client) { mClient = client; }

protected:
    ~RMClientListener() override;

    wp<RMClient> mClient;
};

}  // namespace android
