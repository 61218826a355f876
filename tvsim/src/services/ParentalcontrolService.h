// Simulated parental-control service "tarvo.parentalcontrolmanager": rating,
// objective content, password and system lock kept per service; ages and
// ratings converted by the minimum-age rule (age = rating + 3, ratings 1 to
// 15).
//
// Caller-built parcels (after the interface token):
//   code 10 request: int32 country; reply: int32 n, then n pairs of int32
//           rating and int32 minimum age;
//   code 11 request: int32 country; reply: int32 n, then n String8 labels.
// A country outside MEMBER_COUNTRY, or a request without one, gives n = 0.
// setSystemLock tells the client, from the event worker:
// notify(KSRV_EVENT_INFO, 0x10, locked).
#pragma once

#include <cstdint>

#include <parentalcontrolmanager/IParentalcontrolManager.h>
#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>
#include <parentalcontrolmanager/IParentalcontrolManagerService.h>
#include <utils/Mutex.h>

#include "SimEvents.h"

namespace tvsim {

class ParentalcontrolStore : public android::RefBase {
public:
    static constexpr int32_t kLockNotice = 0x10;

    int32_t rating() const;
    void setRating(int32_t rating);
    int32_t content() const;
    void setContent(int32_t content);
    int32_t password() const;
    void setPassword(int32_t psw);
    bool locked() const;
    void setLocked(bool locked);

private:
    mutable android::Mutex mLock;
    int32_t mRating = 0;
    int32_t mContent = 0;
    int32_t mPassword = 0;
    bool mLocked = false;
};

class ParentalcontrolSession : public android::BnParentalcontrolManager {
public:
    ParentalcontrolSession(const android::sp<ParentalcontrolStore>& store,
                           const android::sp<android::IParentalcontrolManagerClient>& client,
                           PostEvent post, ServiceTrace trace);

    void disconnect() override;
    int32_t GetParentalControlRating() override;
    void setParentalControlRating(int32_t rating) override;
    int32_t getParentalObjectiveContent() override;
    void setParentalObjectiveContent(int32_t content) override;
    int32_t GetParentalPassword() override;
    void setParentalPassword(int32_t psw) override;
    void setSystemLock(bool islocked) override;
    bool isSystemLock() override;
    void constructParentalRatingCollection(const android::Parcel& request,
                                           android::Parcel* reply) override;
    void getCountryParentalRatingEnumeration(const android::Parcel& request,
                                             android::Parcel* reply) override;
    uint8_t getAgebyParentalRating(uint32_t u32ParentalRating) override;
    uint32_t getParentalRatingByAge(uint32_t u32Country, uint8_t u8Age,
                                    bool bisSuitable4Eit2Display) override;

private:
    android::sp<android::IParentalcontrolManagerClient> client();
    android::sp<ParentalcontrolStore> mStore;
    PostEvent mPost;
    ServiceTrace mTrace;
    android::Mutex mLock;
    android::sp<android::IParentalcontrolManagerClient> mClient;  // until disconnect
};

class ParentalcontrolService : public android::BnParentalcontrolManagerService {
public:
    explicit ParentalcontrolService(PostEvent post, ServiceTrace trace = {});
    android::sp<android::IParentalcontrolManager> connect(
        const android::sp<android::IParentalcontrolManagerClient>& client) override;

private:
    android::sp<ParentalcontrolStore> mStore;
    PostEvent mPost;
    ServiceTrace mTrace;
};

}  // namespace tvsim
