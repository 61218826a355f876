/*
 * Serves parental-control settings from one store shared by a service's sessions, and answers
 * rating questions from two constant tables and a fixed offset between rating and age. Getters and
 * setters pass straight through to the store, which locks around each single field. Changing the
 * system lock also posts a notice to the session's own client through the supplied post function.
 * The two country queries share one lookup, so their replies list the same rows in the same order.
 */
#include "ParentalcontrolService.h"

#include <iterator>
#include <utility>

#include <common/LUMO_Client.h>
#include <parentalcontrolmanager/ParentalcontrolManagerType.h>

namespace tvsim {

using android::Mutex;
using android::Parcel;
using android::sp;
using android::String8;

namespace {

struct Rating {
    int32_t rating;
    int32_t age;
    const char* label;
};

// Beyond the first row, age is rating + 3 in both tables, as in getAgebyParentalRating: 7 gives 10
// and 15 gives 18. New rows should keep to this.
const Rating kBrazil[] = {{0, 0, "L"},   {7, 10, "10"}, {9, 12, "12"},
                          {11, 14, "14"}, {13, 16, "16"}, {15, 18, "18"}};
const Rating kOthers[] = {{0, 0, "G"}, {5, 8, "PG"}, {9, 12, "12"}, {15, 18, "18"}};

// The table of the country in `request`; false for none.
bool table(const Parcel& request, const Rating** rows, size_t* n) {
    // On failure rows and n are left alone, so the callers set n to 0 themselves.
    int32_t country = -1;
    if (request.readInt32(&country) != android::NO_ERROR || country < 0 ||
        country >= E_COUNTRY_NUM) {
        return false;
    }
    // The tables differ in length, six rows against four, so the count has to travel with the
    // pointer.
    if (country == E_BRAZIL) {
        *rows = kBrazil;
        *n = std::size(kBrazil);
    } else {
        *rows = kOthers;
        *n = std::size(kOthers);
    }
    return true;
}

}  // namespace

// Each accessor locks for one field only; reading a value and then setting it is two steps, and
// another session can get in between.
int32_t ParentalcontrolStore::rating() const {
    Mutex::Autolock l(mLock);
    return mRating;
}
void ParentalcontrolStore::setRating(int32_t rating) {
    Mutex::Autolock l(mLock);
    mRating = rating;
}
int32_t ParentalcontrolStore::content() const {
    Mutex::Autolock l(mLock);
    return mContent;
}
void ParentalcontrolStore::setContent(int32_t content) {
    Mutex::Autolock l(mLock);
    mContent = content;
}
int32_t ParentalcontrolStore::password() const {
    Mutex::Autolock l(mLock);
    return mPassword;
}
void ParentalcontrolStore::setPassword(int32_t psw) {
    Mutex::Autolock l(mLock);
    mPassword = psw;
}
bool ParentalcontrolStore::locked() const {
    Mutex::Autolock l(mLock);
    return mLocked;
}
void ParentalcontrolStore::setLocked(bool locked) {
    Mutex::Autolock l(mLock);
    mLocked = locked;
}

ParentalcontrolSession::ParentalcontrolSession(
    const sp<ParentalcontrolStore>& store,
    const sp<android::IParentalcontrolManagerClient>& client, PostEvent post,
    ServiceTrace trace)
    : mStore(store), mPost(std::move(post)), mTrace(std::move(trace)), mClient(client) {}

sp<android::IParentalcontrolManagerClient> ParentalcontrolSession::client() {
    // Returns a strong reference copied under the lock, so the caller can go on using the client
    // after a concurrent disconnect clears mClient.
    Mutex::Autolock l(mLock);
    return mClient;
}

void ParentalcontrolSession::disconnect() {
    {
        // The inner scope releases the lock before the trace callback runs.
        Mutex::Autolock l(mLock);
        mClient = nullptr;
    }
    if (mTrace) mTrace("ParentalcontrolManager DISCONNECT");
}

int32_t ParentalcontrolSession::GetParentalControlRating() { return mStore->rating(); }

void ParentalcontrolSession::setParentalControlRating(int32_t rating) { mStore->setRating(rating); }

int32_t ParentalcontrolSession::getParentalObjectiveContent() { return mStore->content(); }

void ParentalcontrolSession::setParentalObjectiveContent(int32_t content) {
    mStore->setContent(content);
}

int32_t ParentalcontrolSession::GetParentalPassword() { return mStore->password(); }

void ParentalcontrolSession::setParentalPassword(int32_t psw) { mStore->setPassword(psw); }

void ParentalcontrolSession::setSystemLock(bool islocked) {
    // Stored before the notice is posted, so a client that asks isSystemLock on receiving it does
    // not see the value from before this call. After disconnect the lock still changes, but no
    // notice goes out.
    mStore->setLocked(islocked);
    sp<android::IParentalcontrolManagerClient> c = client();
    if (c == nullptr) return;
    // The job holds its own client reference and value, so it does not need this session to live
    // on. Whether the client is alive is tested when the job runs, and a later disconnect does not
    // cancel it.
    mPost([c, islocked] {
        if (clientAlive(c)) {
            c->notify(android::KSRV_EVENT_INFO, ParentalcontrolStore::kLockNotice, islocked ? 1 : 0);
        }
    });
}

bool ParentalcontrolSession::isSystemLock() { return mStore->locked(); }

void ParentalcontrolSession::constructParentalRatingCollection(const Parcel& request,
                                                               Parcel* reply) {
    if (reply == nullptr) return;
    const Rating* rows = nullptr;
    size_t n = 0;
    if (!table(request, &rows, &n)) n = 0;
    // Written even when it is 0, so a reader can always start with the count. Brazil gives 6 and
    // then twelve numbers.
    reply->writeInt32(static_cast<int32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        reply->writeInt32(rows[i].rating);
        reply->writeInt32(rows[i].age);
    }
}

void ParentalcontrolSession::getCountryParentalRatingEnumeration(const Parcel& request,
                                                                 Parcel* reply) {
    if (reply == nullptr) return;
    const Rating* rows = nullptr;
    size_t n = 0;
    if (!table(request, &rows, &n)) n = 0;
    reply->writeInt32(static_cast<int32_t>(n));
    // Entry i here names the rating that is pair i in constructParentalRatingCollection for the
    // same country.
    for (size_t i = 0; i < n; ++i) reply->writeString8(String8(rows[i].label));
}

uint8_t ParentalcontrolSession::getAgebyParentalRating(uint32_t rating) {
    // Rating 1 gives 4 and 15 gives 18; 0 and anything above 15 give 0. The range test comes
    // before the narrowing, so a large rating cannot wrap into a plausible age.
    return (rating >= 1 && rating <= 15) ? static_cast<uint8_t>(rating + 3) : 0;
}

uint32_t ParentalcontrolSession::getParentalRatingByAge(uint32_t /*u32Country*/, uint8_t u8Age,
                                                        bool /*bisSuitable4Eit2Display*/) {
    // The inverse of getAgebyParentalRating: age 12 gives 9, while 3 and 19 give 0. The country
    // and the flag do not affect the result.
    return (u8Age >= 4 && u8Age <= 18) ? static_cast<uint32_t>(u8Age - 3) : 0;
}

ParentalcontrolService::ParentalcontrolService(PostEvent post, ServiceTrace trace)
    : mStore(new ParentalcontrolStore()), mPost(std::move(post)), mTrace(std::move(trace)) {}

sp<android::IParentalcontrolManager> ParentalcontrolService::connect(
    const sp<android::IParentalcontrolManagerClient>& client) {
    if (mTrace) mTrace("ParentalcontrolManager CONNECT");
    return new ParentalcontrolSession(mStore, client, mPost, mTrace);
}

}  // namespace tvsim
