/*
 * Builds one binder request headed by its interface token, sends it at most once per send call,
 * and keeps the status and reply; a null remote yields DEAD_OBJECT without a call.
 */
#include <common/LumoWire.h>

#include <log/log.h>
#include <lumo/Log.h>

namespace lumo {

Transaction::Transaction(IBinder* remote, const String16& descriptor, uint32_t code,
                         uint32_t flags)
    : mRemote(remote), mCode(code), mFlags(flags) {
    mData.writeInterfaceToken(descriptor);
}

status_t Transaction::send() {
    mStatus = (mRemote != nullptr) ? mRemote->transact(mCode, mData, &mReply, mFlags)
                                   : android::DEAD_OBJECT;
    // Reading then begins at the first value of the reply.
    mReply.setDataPosition(0);
    return mStatus;
}

void warnUnknownCode(const char* tag, uint32_t code) {
    logPrint(ANDROID_LOG_WARN, tag, "Receive unknown code(%08x)\n", code);
}

}  // namespace lumo
