// Doubles for the player client's tests: a recording player service built on
// the real stub, its connection service, a relay that records both parcels
// of a transaction, and a connected facade.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <binder/Binder.h>
#include <binder/Parcel.h>
#include <playerimpl/PlayerImpl.h>

#include "PatternTestSupport.h"

namespace player::test {

using android::IBinder;
using android::Parcel;
using android::sp;
using android::status_t;
using android::String8;

// What the service saw of one operation: its name and the values it read.
struct OpCall {
    std::string op;
    std::vector<int64_t> ints;
    std::vector<std::string> strings;
};

// Player service double on the real BnPlayerImpl. Every operation records
// its in-values; arithmetic out-values come from `outInts` in parameter
// order, record out-values from a filler set with setFiller; results from
// `result` (numbers) or `resultString`.
class FakePlayer : public android::BnPlayerImpl {
public:
    void disconnect() override;
#define PLAYER_OP(WIRE, RET, NAME, PARAMS, ARGS, CODE, DEFAULT) FAKE_PLAYER_##WIRE(RET, NAME, PARAMS, ARGS)
#define FAKE_PLAYER_GEN(RET, NAME, PARAMS, ARGS) \
    RET NAME PARAMS override { return handle(#NAME, &IPlayerImpl::NAME, std::forward_as_tuple ARGS); }
#define FAKE_PLAYER_OWN(RET, NAME, PARAMS, ARGS) RET NAME PARAMS override;
#include <playerimpl/PlayerImplOperations.def>
#undef FAKE_PLAYER_GEN
#undef FAKE_PLAYER_OWN

    template <typename T>
    void setFiller(std::function<void(T&)> fill) {
        std::lock_guard<std::mutex> l(mLock);
        mFillers[std::type_index(typeid(T))] = [fill](void* p) { fill(*static_cast<T*>(p)); };
    }

    std::vector<OpCall> calls() const;
    OpCall lastCall() const;
    void clear();

    int64_t result = 0;
    String8 resultString;
    std::vector<int64_t> outInts;
    // What the pass-through operations write into their reply.
    std::function<void(const Parcel& request, Parcel* reply)> passThrough;
    // The caption block, GPIO words, logo and key that the service last saw.
    DTV_stCaptionSettingOption_Type caption{};
    std::vector<uint8_t> bytes;

private:
    void record(OpCall call);
    template <typename T>
    void fill(T& v, size_t& nextInt);

    template <typename T>
    void noteIn(OpCall& c, const T& v) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            c.ints.push_back(static_cast<int64_t>(v));
        } else if constexpr (std::is_same_v<T, String8>) {
            c.strings.emplace_back(v.c_str());
        }
    }

    template <typename R, typename... P, typename... A>
    R handle(const char* name, R (IPlayerImpl::*)(P...), std::tuple<A&...> args) {
        OpCall c{name, {}, {}};
        size_t nextInt = 0;
        std::apply(
            [&](auto&... a) {
                [[maybe_unused]] auto one = [&](auto& arg, auto outRef, auto outPtr) {
                    using T = std::remove_cv_t<std::remove_reference_t<decltype(arg)>>;
                    if constexpr (decltype(outRef)::value) {
                        fill(arg, nextInt);
                    } else if constexpr (decltype(outPtr)::value) {
                        if (arg != nullptr) fill(*arg, nextInt);
                    } else {
                        noteIn<T>(c, arg);
                    }
                };
                (one(a,
                     std::integral_constant<bool, std::is_lvalue_reference_v<P> &&
                                                      !std::is_const_v<std::remove_reference_t<P>>>{},
                     std::integral_constant<bool, std::is_pointer_v<P> &&
                                                      !std::is_const_v<std::remove_pointer_t<P>>>{}),
                 ...);
            },
            args);
        record(c);
        if constexpr (std::is_same_v<R, String8>) {
            return resultString;
        } else if constexpr (!std::is_void_v<R>) {
            return static_cast<R>(result);
        }
    }

    mutable std::mutex mLock;
    std::vector<OpCall> mCalls;
    std::map<std::type_index, std::function<void(void*)>> mFillers;
};

template <typename T>
void FakePlayer::fill(T& v, size_t& nextInt) {
    std::function<void(void*)> filler;
    {
        std::lock_guard<std::mutex> l(mLock);
        auto it = mFillers.find(std::type_index(typeid(T)));
        if (it != mFillers.end()) filler = it->second;
    }
    if (filler) {
        filler(&v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (nextInt < outInts.size()) v = static_cast<T>(outInts[nextInt++]);
    }
}

// Connection service double: hands each client a FakePlayer behind a
// remote stand-in and keeps the client's callback binder.
class FakePlayerService : public android::BnPlayerImplService {
public:
    sp<android::IPlayerImpl> connect(const sp<android::IPlayerImplClient>& client) override;

    bool handOut = true;
    std::vector<sp<android::IPlayerImplClient>> clients;
    std::vector<sp<FakePlayer>> players;
    std::vector<sp<lumo::test::RemoteStandIn>> remotes;
};

// Forwards every transaction to `target`, keeping copies of request and
// reply.
class RelayBinder : public android::BBinder {
public:
    explicit RelayBinder(const sp<IBinder>& target);

    struct Exchange {
        uint32_t code = 0;
        status_t status = 0;
        std::vector<uint8_t> request;
        std::vector<uint8_t> reply;
    };
    std::vector<Exchange> exchanges() const;
    Exchange last() const;

    const android::String16& getInterfaceDescriptor() const override;

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags) override;

private:
    sp<IBinder> mTarget;
    mutable std::mutex mLock;
    std::vector<Exchange> mExchanges;
};

// int32 words of a byte image (a trailing partial word dropped).
std::vector<int32_t> wordsOf(const std::vector<uint8_t>& bytes, size_t fromByte = 0);
// Bytes of the "tarvo.IPlayerImpl" token at the start of a request.
size_t playerTokenSize();

// A proxy whose transactions pass through a relay to a FakePlayer.
struct RelayedPlayer {
    RelayedPlayer();
    sp<FakePlayer> service;
    sp<RelayBinder> relay;
    sp<android::IPlayerImpl> proxy;
};

// Publishes a FakePlayerService under "tarvo.PlayerImpl" through the
// pattern's service finder for the lifetime of the object; kills the
// published stand-in at the end so the facade class forgets it.
class PublishedPlayerService {
public:
    PublishedPlayerService();
    ~PublishedPlayerService();

    sp<FakePlayerService> service;
    sp<lumo::test::RemoteStandIn> published;
    int lookups = 0;
    bool publish = true;
};

}  // namespace player::test
