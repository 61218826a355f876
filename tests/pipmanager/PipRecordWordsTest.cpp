// The PIP window record, which one codec writes and reads: x, y, width and
// height as four int32, each its own value, from the real proxy and into the
// real stub.
#include <vector>

#include <gtest/gtest.h>

#include "PipDoubles.h"
#include "SharedRecords.h"

using namespace android;
using namespace piptest;
using lumo::test::isCall;
using lumo::test::ProxyOver;

namespace {

const PipVideoWindowType kWindow = {-2000000001, 2000000002, -2000000003, 2000000004};

std::vector<int32_t> servedArgs(uint32_t code, const std::vector<int32_t>& request) {
    sp<PipOpsDouble> service = new PipOpsDouble();
    Parcel data, reply;
    data.writeInterfaceToken(IPipManager::descriptor);
    for (int32_t w : request) data.writeInt32(w);
    EXPECT_EQ(service->transact(code, data, &reply), NO_ERROR);
    return service->args;
}

}  // namespace

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("pipmanager")

LUMO_RAW_WORDS_TEST(PipVideoWindowType, Written) {
    ProxyOver<IPipManager> over;
    over.proxy->enablePipMm(5, kWindow);
    EXPECT_TRUE(isCall(over.binder->lastCall(), 5, IPipManager::descriptor,
                       {5, -2000000001, 2000000002, -2000000003, 2000000004}));
    over.proxy->enablePipTv(6, 7, kWindow);
    EXPECT_TRUE(isCall(over.binder->lastCall(), 6, IPipManager::descriptor,
                       {6, 7, -2000000001, 2000000002, -2000000003, 2000000004}));
}
LUMO_RAW_WORDS_TEST(PipVideoWindowType, Read) {
    EXPECT_EQ(servedArgs(5, {5, -2000000001, 2000000002, -2000000003, 2000000004}),
              (std::vector<int32_t>{5, -2000000001, 2000000002, -2000000003, 2000000004}));
    EXPECT_EQ(servedArgs(6, {6, 7, -2000000001, 2000000002, -2000000003, 2000000004}),
              (std::vector<int32_t>{6, 7, -2000000001, 2000000002, -2000000003, 2000000004}));
}
