// The TV service "tarvo.TvManager" over the shared model: input sources, TV
// information, profile time stamps, the common commands and stored settings.
#pragma once

#include <memory>

#include <tvmanager/ITvManagerService.h>

namespace tvsim {

struct ServiceContext;
class TvClients;

class TvService : public android::BnTvManagerService {
public:
    explicit TvService(ServiceContext& context);
    ~TvService() override;

    // Each client gets an operations object of its own.
    android::sp<android::ITvManager> connect(const android::sp<android::ITvManagerClient>& client) override;

private:
    ServiceContext& mCtx;
    std::unique_ptr<TvClients> mClients;
};

}  // namespace tvsim
