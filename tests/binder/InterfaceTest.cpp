/*
 * Tests binder interfaces by writing one small interface both ways and following a call across it.
 * A proxy method packs the interface token and then its arguments into a Parcel and passes it to
 * transact; the stub's onTransact checks the token, reads the arguments in the same order, calls
 * the virtual method and puts the result in the reply. The tests run the proxy alone over a
 * recording binder, the stub alone on hand-built parcels, and then the two joined in one process.
 * Token, codes and argument order are the whole contract between the sides.
 */
#include <binder/Binder.h>
#include <binder/IInterface.h>
#include <binder/Parcel.h>

#include <gtest/gtest.h>

#include "RecordingBinder.h"

using namespace android;
using lumo::test::Call;
using lumo::test::isCall;
using lumo::test::ProxyOver;
using lumo::test::RecordingBinder;
using lumo::test::Reply;
using lumo::test::requestBytes;

namespace {

// A small interface written the way the client libraries write theirs.
class IEcho : public IInterface {
public:
    // The macro pastes its argument onto "I" and "Bp", so IEcho and BpEcho have to keep these
    // names.
    DECLARE_META_INTERFACE(Echo);
    virtual int32_t add(int32_t a, int32_t b) = 0;
    virtual String8 greet(const String8& name) = 0;
    virtual void poke(int32_t v) = 0;  // one-way
};

// Proxy and stub share these codes, so reordering them changes both sides together.
enum { ADD = IBinder::FIRST_CALL_TRANSACTION, GREET, POKE };

class BpEcho : public BpInterface<IEcho> {
public:
    explicit BpEcho(const sp<IBinder>& impl) : BpInterface<IEcho>(impl) {}
    // The status of transact is not looked at. A failed call leaves the reply with nothing to
    // read, and readInt32 then gives 0, which ProxyOverRecordingBinder relies on.
    int32_t add(int32_t a, int32_t b) override {
        Parcel data, reply;
        // The token goes first because checkInterface in the stub reads it from the start of the
        // request, before any argument.
        data.writeInterfaceToken(IEcho::descriptor);
        data.writeInt32(a);
        data.writeInt32(b);
        remote()->transact(ADD, data, &reply);
        return reply.readInt32();
    }
    // Works as add does; a failed call comes back as an empty String8.
    String8 greet(const String8& name) override {
        Parcel data, reply;
        data.writeInterfaceToken(IEcho::descriptor);
        data.writeString8(name);
        remote()->transact(GREET, data, &reply);
        return reply.readString8();
    }
    void poke(int32_t v) override {
        Parcel data;
        data.writeInterfaceToken(IEcho::descriptor);
        data.writeInt32(v);
        // A one-way call has no answer, so the reply is null and nothing is read afterwards.
        remote()->transact(POKE, data, nullptr, IBinder::FLAG_ONEWAY);
    }
};

// Stands after BpEcho because the generated asInterface creates a BpEcho and needs the complete
// class. The string becomes IEcho::descriptor, which both the token and the local lookup use.
IMPLEMENT_META_INTERFACE(Echo, "tarvo.IEcho");

class BnEcho : public BnInterface<IEcho> {
protected:
    // Each IEcho branch checks the token before it reads an argument or touches the reply, so a
    // refused request has no effect. Reads must follow the order of the proxy's writes.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags) override {
        switch (code) {
            case ADD: {
                if (!data.checkInterface(this)) return -1;
                // The first argument is read in its own statement because C++ does not fix the
                // order in which function arguments are evaluated; two reads inside one call could
                // swap a and b.
                const int32_t a = data.readInt32();
                reply->writeInt32(add(a, data.readInt32()));
                return NO_ERROR;
            }
            case GREET:
                if (!data.checkInterface(this)) return -1;
                reply->writeString8(greet(data.readString8()));
                return NO_ERROR;
            case POKE:
                if (!data.checkInterface(this)) return -1;
                // The proxy sends POKE with a null reply, so this branch must not write to it.
                poke(data.readInt32());
                return NO_ERROR;
            default:
                // Leaves the codes common to binders to the base class: INTERFACE_TRANSACTION is
                // answered there, and an unknown code gives UNKNOWN_TRANSACTION.
                return BBinder::onTransact(code, data, reply, flags);
        }
    }
};

class Echo : public BnEcho {
public:
    int32_t add(int32_t a, int32_t b) override { return a + b; }
    String8 greet(const String8& name) override { return String8("hi ") + name; }
    void poke(int32_t v) override { poked = v; }
    // Keeps the last poked value, so a test can tell whether a request reached the object.
    int32_t poked = 0;
};

// Another interface, for a binder whose descriptor is not IEcho's.
class IOther : public IInterface {
public:
    DECLARE_META_INTERFACE(Other);
};
// IOther has no calls, but its IMPLEMENT_META_INTERFACE still needs a proxy class to create.
class BpOther : public BpInterface<IOther> {
public:
    explicit BpOther(const sp<IBinder>& impl) : BpInterface<IOther>(impl) {}
};
IMPLEMENT_META_INTERFACE(Other, "tarvo.IOther");
class Other : public BnInterface<IOther> {};

// The names IMPLEMENT_META_INTERFACE accepts without the opt-out: exactly
// the binder library's own.
static_assert(internal::allowedManualInterface("android.utils.IMemory"));
static_assert(internal::allowedManualInterface("android.utils.IMemoryHeap"));
static_assert(internal::allowedManualInterface("android.os.IServiceManager"));
// One letter short and one letter long must both fail, so the comparison covers the whole name and
// not just a prefix.
static_assert(!internal::allowedManualInterface("android.utils.IMemor"));
static_assert(!internal::allowedManualInterface("android.utils.IMemoryX"));
static_assert(!internal::allowedManualInterface(""));
static_assert(!internal::allowedManualInterface("tarvo.IEcho"));

TEST(InterfaceTest, AsInterfacePicksLocalObjectOrProxy) {
    EXPECT_EQ(nullptr, interface_cast<IEcho>(nullptr));

    sp<Echo> local = new Echo();
    // The object answers the local lookup for its own descriptor, so the caller gets the object
    // itself and its calls skip parcels.
    sp<IEcho> same = interface_cast<IEcho>(sp<IBinder>(local));
    EXPECT_EQ(static_cast<IEcho*>(local.get()), same.get());

    sp<IBinder> remote = new RecordingBinder();
    // This binder offers no local IEcho, so the cast wraps it in a BpEcho, and asBinder later
    // returns the very binder that was wrapped.
    sp<IEcho> proxy = interface_cast<IEcho>(remote);
    ASSERT_NE(nullptr, proxy);
    EXPECT_NE(nullptr, dynamic_cast<BpEcho*>(proxy.get()));
    EXPECT_EQ(remote, IInterface::asBinder(proxy));

    // A local object of another interface is reached through a proxy.
    sp<IBinder> other = new Other();
    EXPECT_EQ(nullptr, other->queryLocalInterface(IEcho::descriptor));
    // IBinder and IOther are separate bases of Other, so the pointer has to go down to Other
    // before it can go up to IOther.
    EXPECT_EQ(static_cast<IOther*>(static_cast<Other*>(other.get())),
              interface_cast<IOther>(other).get());
    sp<IEcho> viaProxy = interface_cast<IEcho>(other);
    EXPECT_NE(nullptr, dynamic_cast<BpEcho*>(viaProxy.get()));
    EXPECT_EQ(other, IInterface::asBinder(viaProxy));
}

TEST(InterfaceTest, AsBinderAndDescriptors) {
    // The raw pointer form and the sp form must both turn null into null.
    EXPECT_EQ(nullptr, IInterface::asBinder(static_cast<IInterface*>(nullptr)));
    EXPECT_EQ(nullptr, IInterface::asBinder(sp<IInterface>()));
    sp<Echo> local = new Echo();
    EXPECT_EQ(sp<IBinder>(local), IInterface::asBinder(local.get()));
    EXPECT_EQ(sp<IBinder>(local), IInterface::asBinder(sp<IInterface>(local)));

    EXPECT_EQ(String16("tarvo.IEcho"), IEcho::descriptor);
    EXPECT_EQ(IEcho::descriptor, local->getInterfaceDescriptor());
    // The descriptor must be the same whether it is asked for through the stub class or through
    // the interface base.
    EXPECT_EQ(IEcho::descriptor, static_cast<IEcho*>(local.get())->getInterfaceDescriptor());
    EXPECT_EQ(String16(), sp<BBinder>(new BBinder())->getInterfaceDescriptor());
}

TEST(InterfaceTest, BBinderTransactBasics) {
    sp<BBinder> plain = new BBinder();
    Parcel data, reply;
    EXPECT_EQ(UNKNOWN_TRANSACTION, plain->transact(IBinder::FIRST_CALL_TRANSACTION, data, &reply));
    EXPECT_EQ(NO_ERROR, plain->transact(IBinder::PING_TRANSACTION, data, &reply));
    EXPECT_EQ(plain.get(), plain->localBinder());
    EXPECT_EQ(nullptr, plain->remoteBinder());
    EXPECT_TRUE(plain->isBinderAlive());

    struct Recipient : IBinder::DeathRecipient {
        void binderDied(const wp<IBinder>&) override {}
    };
    sp<IBinder::DeathRecipient> r = new Recipient();
    // A local binder lives in the caller's own process, so there is no remote death to watch and
    // the link is refused.
    EXPECT_EQ(INVALID_OPERATION, plain->linkToDeath(r));

    sp<Echo> echo = new Echo();
    // The request carries no token: this code passes through the default branch of BnEcho to
    // BBinder, which writes the descriptor into the reply.
    ASSERT_EQ(NO_ERROR, echo->transact(IBinder::INTERFACE_TRANSACTION, data, &reply));
    EXPECT_EQ(IEcho::descriptor, reply.readString16());
}

// transact rewinds the request before the stub and the reply after it, and
// passes the stub's status through as it is.
TEST(InterfaceTest, TransactRewindsAndPassesStatus) {
    struct Stub : BBinder {
        status_t answer = NO_ERROR;
        // Starts at a value no rewound request can show, so 0 proves that onTransact ran. Writing
        // 21 leaves the position at 4; without the rewind the stub would see 4 and read 0.
        size_t seenPosition = 99;
        status_t onTransact(uint32_t, const Parcel& data, Parcel* reply, uint32_t) override {
            seenPosition = data.dataPosition();
            reply->writeInt32(data.readInt32() * 2);
            return answer;
        }
    };
    for (status_t st : std::vector<status_t>{NO_ERROR, 1, -1, DEAD_OBJECT}) {
        sp<Stub> stub = new Stub();
        stub->answer = st;
        Parcel data, reply;
        data.writeInt32(21);
        EXPECT_EQ(st, stub->transact(7, data, &reply));
        EXPECT_EQ(0u, stub->seenPosition);
        EXPECT_EQ(0u, reply.dataPosition());
        // The reply, 21 * 2 = 42, must be readable even when the stub answered with an error.
        EXPECT_EQ(42, reply.readInt32());
    }
}

// The proxy's requests, checked on a recording binder; its results come from
// the scripted replies, and a failed call reads zero values.
TEST(InterfaceTest, ProxyOverRecordingBinder) {
    ProxyOver<IEcho> echo;
    // Replies are scripted per code, and setting one again replaces it, as the failing replies
    // further down do.
    echo.binder->setReply(ADD, Reply::int32s({5}));
    echo.binder->setReply(GREET, Reply::with([](Parcel& r) { r.writeString8(String8("yo")); }));

    EXPECT_EQ(5, echo.proxy->add(2, -3));
    EXPECT_TRUE(isCall(echo.binder->lastCall(), ADD, IEcho::descriptor, {2, -3}));

    EXPECT_EQ(String8("yo"), echo.proxy->greet(String8("bob")));
    EXPECT_TRUE(isCall(echo.binder->lastCall(), GREET, requestBytes(IEcho::descriptor, [](Parcel& p) {
                           p.writeString8(String8("bob"));
                       })));

    echo.proxy->poke(9);
    EXPECT_TRUE(isCall(echo.binder->lastCall(), POKE, IEcho::descriptor, {9}, IBinder::FLAG_ONEWAY));
    EXPECT_EQ((std::vector<int32_t>{9}), echo.binder->lastCall().wordsAfterToken());
    // One add, one greet and one poke have gone through.
    EXPECT_EQ(3u, echo.binder->callCount());

    echo.binder->setReply(ADD, Reply::failing(DEAD_OBJECT));
    EXPECT_EQ(0, echo.proxy->add(1, 1));
    echo.binder->setReply(GREET, Reply::failing(DEAD_OBJECT));
    EXPECT_EQ(String8(), echo.proxy->greet(String8("x")));

    // The matcher itself catches a wrong code, flags or argument.
    const Call last = echo.binder->lastCall();
    // Each of the three expectations differs from the greet("x") request in one part: the code,
    // the string, then the flags.
    EXPECT_FALSE(isCall(last, ADD, requestBytes(IEcho::descriptor, [](Parcel& p) {
                            p.writeString8(String8("x"));
                        })));
    EXPECT_FALSE(isCall(last, GREET, requestBytes(IEcho::descriptor, [](Parcel& p) {
                            p.writeString8(String8("y"));
                        })));
    EXPECT_FALSE(isCall(last, GREET, requestBytes(IEcho::descriptor, [](Parcel& p) {
                            p.writeString8(String8("x"));
                        }), IBinder::FLAG_ONEWAY));
    echo.binder->clear();
    EXPECT_EQ(0u, echo.binder->callCount());
}

// The recorded request keeps the binders it carried.
TEST(InterfaceTest, RecordedRequestKeepsObjects) {
    sp<RecordingBinder> rec = new RecordingBinder();
    sp<IBinder> carried = new BBinder();
    Parcel data;
    data.writeInterfaceToken(IEcho::descriptor);
    data.writeStrongBinder(carried);
    rec->transact(1, data, nullptr);
    const Call call = rec->lastCall();
    // Checking the token also moves the read position past it, so the next read lands on the
    // binder.
    ASSERT_TRUE(call.data->enforceInterface(IEcho::descriptor));
    EXPECT_EQ(carried, call.data->readStrongBinder());
}

// Proxy and stub together: the real stub decodes what the proxy sent.
TEST(InterfaceTest, ProxyAndStubAgree) {
    sp<Echo> stub = new Echo();
    // The proxy is created directly because interface_cast would find the local stub and return
    // it, and no parcel would be involved.
    sp<IEcho> proxy = new BpEcho(stub);
    EXPECT_EQ(7, proxy->add(3, 4));
    EXPECT_EQ(String8("hi ann"), proxy->greet(String8("ann")));
    proxy->poke(12);
    EXPECT_EQ(12, stub->poked);

    // A foreign token is refused with -1 and nothing is called.
    Parcel data, reply;
    data.writeInterfaceToken(IOther::descriptor);
    data.writeInt32(5);
    EXPECT_EQ(-1, stub->transact(POKE, data, &reply));
    EXPECT_EQ(12, stub->poked);
    EXPECT_EQ(0u, reply.dataSize());
    // An unknown code reaches the default branch, which does not check the token, so the foreign
    // token makes no difference here.
    EXPECT_EQ(UNKNOWN_TRANSACTION, stub->transact(99, data, &reply));
}

}  // namespace
