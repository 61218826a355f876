// tvsim registers again a name its service manager dropped without dying.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include <binder/Binder.h>
#include <binder/IPCThreadState.h>
#include <binder/IServiceManager.h>
#include <binder/Parcel.h>
#include <binder/ProcessState.h>
#include <gtest/gtest.h>

#include "ProcessHarness.h"

using namespace android;
using lumo::test::ChildProcess;
using lumo::test::waitUntil;

namespace {

// A registry that can forget a name, served as the context object.
class ForgetfulManager : public BBinder {
public:
    // Answers with the same descriptor that the served transactions below demand as their
    // interface token.
    const String16& getInterfaceDescriptor() const override { return IServiceManager::descriptor; }

    // The lock is needed because pool threads change the map while the child's main thread polls
    // this.
    size_t size() {
        std::lock_guard<std::mutex> g(mLock);
        return mServices.size();
    }
    // Looking up a name that was never added inserts a count of 0. The count outlives forgetFirst,
    // so a name added, forgotten and added again reads 2.
    int adds(const String16& name) {
        std::lock_guard<std::mutex> g(mLock);
        return mAdds[name];
    }
    bool has(const String16& name) {
        std::lock_guard<std::mutex> g(mLock);
        return mServices.count(name) == 1;
    }
    // Drops the first name in map order, so the choice is repeatable for the same set of names.
    // The map must not be empty; the child calls this after it has seen eleven names.
    String16 forgetFirst() {
        std::lock_guard<std::mutex> g(mLock);
        String16 name = mServices.begin()->first;
        mServices.erase(mServices.begin());
        return name;
    }

protected:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply, uint32_t flags) override {
        switch (code) {
            case IServiceManager::GET_SERVICE_TRANSACTION:
            // Both lookups answer at once; an absent name gives a null binder, with no waiting on
            // this side.
            case IServiceManager::CHECK_SERVICE_TRANSACTION: {
                if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
                String16 name = data.readString16();
                std::lock_guard<std::mutex> g(mLock);
                auto it = mServices.find(name);
                return reply->writeStrongBinder(it == mServices.end() ? nullptr : it->second);
            }
            case IServiceManager::ADD_SERVICE_TRANSACTION: {
                if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
                String16 name = data.readString16();
                sp<IBinder> service = data.readStrongBinder();
                std::lock_guard<std::mutex> g(mLock);
                // A repeated name replaces its binder and leaves size() as it was, so a second
                // registration shows in mAdds alone.
                mServices[name] = service;
                mAdds[name]++;
                return reply->writeInt32(OK);
            }
            case IServiceManager::LIST_SERVICES_TRANSACTION: {
                if (!data.enforceInterface(IServiceManager::descriptor)) return PERMISSION_DENIED;
                std::lock_guard<std::mutex> g(mLock);
                // The count goes first because the reader uses it to know how many names follow.
                reply->writeInt32(int32_t(mServices.size()));
                for (const auto& e : mServices) reply->writeString16(e.first);
                return reply->writeInt32(0);  // no further page
            }
            default:
                return BBinder::onTransact(code, data, reply, flags);
        }
    }

private:
    // Guards both maps. It is not recursive, so code that holds it must not call size, adds, has
    // or forgetFirst.
    std::mutex mLock;
    std::map<String16, sp<IBinder>> mServices;
    std::map<String16, int> mAdds;
};

}  // namespace

// Child: the service manager of a socket directory of its own (argv[1]) for
// a tvsim it starts; once tvsim registered its eleven names, one of them is
// forgotten. 0 when tvsim registered that one again within 3 s and no
// other twice; 1 when it did not come back, 2 when another came again, 3
// when tvsim never registered all.
LUMO_CHILD_ROLE(forgetful_manager) {
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0700);
    // Set before the first use of ProcessState and before tvsim starts, so that both processes use
    // this directory.
    setenv("LUMO_BINDER_DIR", dir.c_str(), 1);
    sp<ForgetfulManager> manager = new ForgetfulManager;
    // The context object has to be in place before tvsim looks for it. Status 4 means that this
    // process could not take that part.
    if (!ProcessState::self()->becomeContextManager(manager)) return 4;
    // The pool threads serve tvsim's calls while this thread polls and sleeps.
    ProcessState::self()->startThreadPool();
    auto sim = ChildProcess::exec(TVSIM_PATH, {"--trace"}, {{}, dir + "/trace", ""});
    // size() counts different names, so a name added twice cannot make up for one still missing.
    if (!waitUntil([&] { return manager->size() == 11; }, 10000)) return 3;
    usleep(200 * 1000);  // tvsim's own round of registrations is over
    std::map<String16, int> before;
    {
        // The manager is local, so this call runs onTransact on this thread. The handler has
        // released its lock by the time adds() takes it in the loop below.
        Parcel data, reply;
        data.writeInterfaceToken(IServiceManager::descriptor);
        data.writeString16(String16());
        manager->transact(IServiceManager::LIST_SERVICES_TRANSACTION, data, &reply);
        for (int32_t i = reply.readInt32(); i > 0; --i) {
            String16 n = reply.readString16();
            before[n] = manager->adds(n);
        }
    }
    const String16 forgotten = manager->forgetFirst();
    if (!waitUntil([&] { return manager->has(forgotten); }, 3000)) return 1;
    usleep(1200 * 1000);  // another round of checks
    for (const auto& [name, adds] : before)
        if (name != forgotten && manager->adds(name) != adds) return 2;
    // Exactly one more is wanted: a count of 1 before must now be 2, while 3 would mean that tvsim
    // kept registering a name already back.
    return manager->adds(forgotten) == before[forgotten] + 1 ? 0 : 2;
}

TEST(TvsimPublisher, ANameTheServiceManagerDroppedIsRegisteredAgain) {
    char tmpl[] = "/tmp/lumo-forgetful-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Copied after mkdtemp, which writes the real name over the X characters in place.
    const std::string dir = tmpl;
    auto manager = ChildProcess::startRole("forgetful_manager", {dir + "/binder"});
    // The child's own waits add up to at most about 10000 + 200 + 3000 + 1200 = 14400 ms, so it
    // can report its own status before this limit ends the wait.
    EXPECT_EQ(manager->wait(20000), 0);
    std::ifstream trace(dir + "/binder/trace");
    std::string line, again;
    while (std::getline(trace, line))
        if (line.find(" again") != std::string::npos) again += line + "\n";
    // Which name was dropped depends on map order, so just the common prefix is looked for.
    EXPECT_NE(again.find("tvsim: registered tarvo."), std::string::npos) << again;
    // The child is let go before the directory it worked in is removed.
    manager.reset();
    if (system(("rm -rf '" + dir + "'").c_str()) != 0) perror("rm");
}
