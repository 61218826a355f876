// One row per TV operation: the arguments a call passes, the request it must
// send after the token, a scripted reply, the results and out-values the
// proxy must give for it, and what the facade answers without a service.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <binder/Parcel.h>
#include <tvmanager/ITvManager.h>

#include "RecordingBinder.h"

namespace tvtest {

struct TvOpRow {
    const char* name;
    uint32_t code;
    std::function<void(android::Parcel&)> request;  // body after the token
    lumo::test::Reply reply;
    std::function<void(android::ITvManager&)> call;  // calls the proxy, checks its results
    std::function<void()> notConnected;  // calls the facade without a service; empty: none
    uint32_t flags = 0;
};

const std::vector<TvOpRow>& tvOpRows();
// Further rows of the operations with several flags (codes of tvOpRows).
const std::vector<TvOpRow>& tvFlagRows();

}  // namespace tvtest
