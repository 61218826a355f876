// Service-side doubles of the parental-control protocol: an operations object
// that records what its real stub hands it, and a connection service that
// gives each client one behind a remote stand-in.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <parentalcontrolmanager/IParentalcontrolManager.h>
#include <parentalcontrolmanager/IParentalcontrolManagerClient.h>
#include <parentalcontrolmanager/IParentalcontrolManagerService.h>

#include "PatternTestSupport.h"

namespace pctest {

using android::Parcel;
using android::sp;

// The real stub base unpacks a transaction and calls these overrides. Each one writes its name and
// decoded arguments as text into one ordered list, and those with a result return a preset field.
// Tests compare the list with the calls they made, which covers both the marshalling and the
// order. The lock guards only the list, so the preset answers should be set before calls arrive.
class OpsDouble : public android::BnParentalcontrolManager {
public:
    void disconnect() override { record("disconnect()"); }
    int32_t GetParentalControlRating() override {
        record("GetParentalControlRating()");
        return answer;
    }
    void setParentalControlRating(int32_t r) override {
        record("setParentalControlRating(" + std::to_string(r) + ")");
    }
    int32_t getParentalObjectiveContent() override {
        record("getParentalObjectiveContent()");
        return answer;
    }
    void setParentalObjectiveContent(int32_t c) override {
        record("setParentalObjectiveContent(" + std::to_string(c) + ")");
    }
    int32_t GetParentalPassword() override {
        record("GetParentalPassword()");
        return answer;
    }
    void setParentalPassword(int32_t p) override {
        record("setParentalPassword(" + std::to_string(p) + ")");
    }
    void setSystemLock(bool l) override {
        // The flag is written as a word because std::to_string would turn a bool into 1 or 0.
        record(std::string("setSystemLock(") + (l ? "true" : "false") + ")");
    }
    bool isSystemLock() override {
        record("isSystemLock()");
        return locked;
    }
    // Records the int32 words after the token; answers with `parcelAnswer`.
    void constructParentalRatingCollection(const Parcel& request, Parcel* reply) override {
        passThrough("constructParentalRatingCollection", request, reply);
    }
    void getCountryParentalRatingEnumeration(const Parcel& request, Parcel* reply) override {
        passThrough("getCountryParentalRatingEnumeration", request, reply);
    }
    uint8_t getAgebyParentalRating(uint32_t r) override {
        record("getAgebyParentalRating(" + std::to_string(r) + ")");
        return age;
    }
    uint32_t getParentalRatingByAge(uint32_t country, uint8_t a, bool suitable) override {
        // The 8-bit age is promoted to int by std::to_string, so 10 is recorded as "10" and not as
        // a control character.
        record("getParentalRatingByAge(" + std::to_string(country) + "," + std::to_string(a) +
               "," + (suitable ? "true" : "false") + ")");
        return ratingByAge;
    }

    // Returns a copy made under the lock, so the caller can compare it while further calls are
    // being recorded.
    std::vector<std::string> seen() const {
        std::lock_guard<std::mutex> g(mLock);
        return mSeen;
    }
    void clear() {
        std::lock_guard<std::mutex> g(mLock);
        mSeen.clear();
    }

    // These answers differ from the 0 and false that the facade gives without an interface, so a
    // test can tell a forwarded call from a default. The negative and high-bit values also show a
    // lost sign or a cut width.
    int32_t answer = -7;
    bool locked = true;
    uint8_t age = 0xfe;
    uint32_t ratingByAge = 0xfffffff0u;
    // Two int32 words, so an answered reply grows by 8 bytes.
    std::vector<int32_t> parcelAnswer = {3, -1};

private:
    // Reads words until the parcel runs out, which moves the request's read position to its end.
    // Words 3 and 4 are recorded as "op(3,4)", and an empty rest as "op()". The reply may be null,
    // in which case only the recording takes place.
    void passThrough(const std::string& op, const Parcel& request, Parcel* reply) {
        std::string s = op + "(";
        int32_t w;
        for (bool first = true; request.readInt32(&w) == android::NO_ERROR; first = false) {
            s += (first ? "" : ",") + std::to_string(w);
        }
        record(s + ")");
        if (reply != nullptr) {
            for (int32_t v : parcelAnswer) reply->writeInt32(v);
        }
    }
    void record(std::string s) {
        std::lock_guard<std::mutex> g(mLock);
        mSeen.push_back(std::move(s));
    }
    // Mutable so that the const method seen() can take it.
    mutable std::mutex mLock;
    std::vector<std::string> mSeen;
};

using ServiceDouble = lumo::test::OpsHandingService<android::BnParentalcontrolManagerService,
                                                    android::IParentalcontrolManager,
                                                    android::IParentalcontrolManagerClient, OpsDouble>;

}  // namespace pctest
