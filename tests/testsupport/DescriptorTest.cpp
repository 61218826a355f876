// Each interface's descriptor, pinned to its literal: the library's symbol and
// the token a real proxy writes in front of a request.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <audiomanager/IAudioManagerService.h>
#include <channelmanager/IChannelManagerService.h>
#include <databasemanager/IDatabaseManagerService.h>
#include <parentalcontrolmanager/IParentalcontrolManagerService.h>
#include <picturemanager/IPictureManagerService.h>
#include <pipmanager/IPipManagerService.h>
#include <playerimpl/IPlayerImplService.h>
#include <scanmanagerimpl/IScanManagerImplService.h>
#include <subtitlemanager/ISubtitleManagerService.h>
#include <timermanager/ITimerManagerService.h>
#include <tvmanager/ITvManagerService.h>

#include "Descriptors.h"
#include "RecordingBinder.h"
#include "StdoutCapture.h"

using namespace android;
namespace d = lumo::test::descriptor;

namespace {

// One interface under test: the expected text, the descriptor the library exports, and a call that
// makes a proxy send a request.
struct Row {
    const char* literal;
    String16 symbol;
    // Type-erased, since each row works on a different interface type. The binder is a parameter
    // so that the test can pass a new recorder for each row.
    std::function<void(const sp<IBinder>&)> call;  // one operation through a real proxy
};

template <typename I, typename F>
Row row(const char* literal, F op) {
    // interface_cast builds a proxy when the binder offers no local implementation of I, and the
    // temporary strong pointer keeps that proxy alive until op returns. op is captured by value
    // because the row outlives this function.
    return {literal, I::descriptor, [op](const sp<IBinder>& b) { op(*interface_cast<I>(b)); }};
}

// Built on first use, so the copies of I::descriptor do not depend on the order of static
// initialization.
const std::vector<Row>& rows() {
    // Each service has three rows: connection, callback and service interface. An operation chosen
    // here must send exactly one transaction. Its arguments are free, because only the token at
    // the front of the request is compared.
    static const std::vector<Row> all = {
        row<ITvManager>(d::kTvManager, [](auto& i) { i.disconnect(); }),
        row<ITvManagerClient>(d::kTvManagerClient, [](auto& i) { i.notify(1, 2, 3); }),
        row<ITvManagerService>(d::kTvManagerService, [](auto& i) { i.connect(nullptr); }),
        row<IChannelManager>(d::kChannelManager, [](auto& i) { i.disconnect(); }),
        row<IChannelManagerClient>(d::kChannelManagerClient,
                                   [](auto& i) { i.PostEvent_Template(1, 2, 3); }),
        row<IChannelManagerService>(d::kChannelManagerService, [](auto& i) { i.connect(nullptr); }),
        row<IScanManagerImpl>(d::kScanManagerImpl, [](auto& i) { i.disconnect(); }),
        row<IScanManagerImplClient>(d::kScanManagerImplClient,
                                    [](auto& i) { i.PostEvent_Template(1, 2, 3); }),
        row<IScanManagerImplService>(d::kScanManagerImplService, [](auto& i) { i.connect(nullptr); }),
        row<IDatabaseManager>(d::kDatabaseManager, [](auto& i) { i.disconnect(); }),
        row<IDatabaseManagerClient>(d::kDatabaseManagerClient, [](auto& i) { i.notify(1, 2, 3); }),
        row<IDatabaseManagerService>(d::kDatabaseManagerService, [](auto& i) { i.connect(nullptr); }),
        row<ISubtitleManager>(d::kSubtitleManager, [](auto& i) { i.disconnect(); }),
        row<ISubtitleManagerClient>(d::kSubtitleManagerClient, [](auto& i) { i.notify(1, 2, 3); }),
        row<ISubtitleManagerService>(d::kSubtitleManagerService, [](auto& i) { i.connect(nullptr); }),
        row<IParentalcontrolManager>(d::kParentalcontrolManager, [](auto& i) { i.disconnect(); }),
        row<IParentalcontrolManagerClient>(d::kParentalcontrolManagerClient,
                                           [](auto& i) { i.notify(1, 2, 3); }),
        row<IParentalcontrolManagerService>(d::kParentalcontrolManagerService,
                                            [](auto& i) { i.connect(nullptr); }),
        row<IPlayerImpl>(d::kPlayerImpl, [](auto& i) { i.disconnect(); }),
        row<IPlayerImplClient>(d::kPlayerImplClient, [](auto& i) { i.notifyCB(1, 2, 3, nullptr); }),
        row<IPlayerImplService>(d::kPlayerImplService, [](auto& i) { i.connect(nullptr); }),
        row<IPictureManager>(d::kPictureManager, [](auto& i) { i.disconnect(); }),
        row<IPictureManagerClient>(d::kPictureManagerClient, [](auto& i) { i.notify(1, 2, 3); }),
        row<IPictureManagerService>(d::kPictureManagerService, [](auto& i) { i.connect(nullptr); }),
        row<IAudioManager>(d::kAudioManager, [](auto& i) { i.disconnect(); }),
        row<IAudioManagerClient>(d::kAudioManagerClient,
                                 [](auto& i) { i.PostEvent_Template(1, 2, 3); }),
        row<IAudioManagerService>(d::kAudioManagerService, [](auto& i) { i.connect(nullptr); }),
        row<IPipManager>(d::kPipManager, [](auto& i) { i.disconnect(); }),
        row<IPipManagerClient>(d::kPipManagerClient, [](auto& i) { i.notify(1, 2, 3); }),
        row<IPipManagerService>(d::kPipManagerService, [](auto& i) { i.connect(nullptr); }),
        row<ITimerManager>(d::kTimerManager, [](auto& i) { i.disconnect(); }),
        row<ITimerManagerClient>(d::kTimerManagerClient,
                                 [](auto& i) { i.PostEvent_DestroyCountDown(1, 2, 3); }),
        row<ITimerManagerService>(d::kTimerManagerService, [](auto& i) { i.connect(nullptr); }),
    };
    return all;
}

TEST(Descriptors, EveryInterfaceWritesItsLiteralAsTheToken) {
    // The loop below cannot notice a row that is absent, so the count is pinned: 11 services with
    // 3 interfaces each make 33.
    ASSERT_EQ(rows().size(), 33u) << "eleven services, each with its connection and callback";
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.literal);
        // The descriptor is UTF-16, so it is converted to UTF-8 before it is compared with the
        // literal.
        EXPECT_EQ(std::string(String8(r.symbol).c_str()), r.literal);
        // A new recorder for each row, so the call count below covers this row's operation alone.
        sp<lumo::test::RecordingBinder> binder = new lumo::test::RecordingBinder(String16(r.literal));
        // The captured text is dropped; the capture just keeps trace output out of the test log.
        lumo::test::capturedStdout([&] { r.call(binder); });  // some proxies trace
        ASSERT_EQ(binder->callCount(), 1u);
        std::vector<uint8_t> sent = binder->lastCall().bytes();
        // Built from the literal and not from r.symbol, so the wire check stands apart from the
        // symbol check above. With no arguments written, these bytes are the token and whatever
        // header the platform puts before it.
        std::vector<uint8_t> token = lumo::test::requestBytes(String16(r.literal));
        // Must hold before the next check, which forms an iterator token.size() bytes into sent.
        ASSERT_GE(sent.size(), token.size());
        // Only the prefix is compared, as the operation's own arguments follow it.
        EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + token.size()), token)
            << "the request does not start with the token " << r.literal;
    }
}

}  // namespace
