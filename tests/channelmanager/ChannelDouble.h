// A channel service double on the real stub: records each call as text and
// answers with the values a test puts into it.
#pragma once

#include <string>
#include <vector>

#include <channelmanager/IChannelManager.h>

#include "CallLog.h"

namespace channeltest {

using namespace android;

// Answers each channel operation in two steps: rec first stores the operation's name and arguments
// as text, then the method returns or copies out a public field that the test has set. The bool
// results come from b, the int32_t results from i, a read name from s, and the record reads from
// info or channel. The fields are shared, so setting info once covers every look-up that fills a
// ProgramInfo. Calls can come in directly or through the inherited stub; in the second case the
// text shows the arguments as the stub decoded them.
class ChannelDouble : public BnChannelManager, public lumo::test::CallLog {
public:
    // An untouched double answers false, 0 and an empty name. All bool operations share b, so a
    // test that wants two different answers in a row has to change it between the calls.
    bool b = false;
    int32_t i = 0;
    String8 s;
    ProgramInfo info{};
    ChannelInfo channel{};

    void disconnect() override { rec("disconnect"); }
    void addProgramToFavorite(int32_t a, int32_t c, int16_t d, int32_t e) override {
        rec("addProgramToFavorite", a, c, d, e);
    }
    bool changeToFirstService(int32_t a, int32_t c) override {
        rec("changeToFirstService", a, c);
        return b;
    }
    bool genMixProgList(bool a) override { rec("genMixProgList", a); return b; }
    void deleteProgramFromFavorite(int32_t a, int32_t c, int16_t d, int32_t e) override {
        rec("deleteProgramFromFavorite", a, c, d, e);
    }
    int32_t getCurrChannelNumber() override { rec("getCurrChannelNumber"); return i; }
    bool getProgramAttribute(int32_t a, int32_t c, int8_t d, int16_t e) override {
        rec("getProgramAttribute", a, c, d, e);
        return b;
    }
    int32_t getProgramCount(int32_t a) override { rec("getProgramCount", a); return i; }
    // The criteria are logged one field at a time with type last, so an expected text lists seven
    // values in this order. The caller must pass a real record in out, because it is assigned
    // directly.
    void getProgramInfo(ProgramInfoQueryCriteria& q, int32_t type, ProgramInfo* out) override {
        rec("getProgramInfo", q.number, q.queryIndex, q.serviceType, q.u16Onid, q.u16Tsid, q.u16Sid,
            type);
        *out = info;
    }
    // The name is logged before it is overwritten: with "old" passed in and s set to "new", the
    // text holds "old" and the caller ends up with "new".
    void getProgramName(int32_t a, int16_t c, int16_t d, String8& name) override {
        rec("getProgramName", a, c, d, name);
        name = s;
    }
    void moveProgram(int32_t a, int32_t c) override { rec("moveProgram", a, c); }
    void programDown(int32_t a) override { rec("programDown", a); }
    void programUp(int32_t a) override { rec("programUp", a); }
    void returnToPreviousProgram() override { rec("returnToPreviousProgram"); }
    void selectProgram(int32_t a, int8_t c, int16_t d) override { rec("selectProgram", a, c, d); }
    void setProgramAttribute(int32_t a, int32_t c, int16_t d, int32_t e, bool f) override {
        rec("setProgramAttribute", a, c, d, e, f);
    }
    void setProgramName(int32_t a, int16_t c, int32_t d, String8 name) override {
        rec("setProgramName", a, c, d, name);
    }
    void switchPrograms(int32_t a, int32_t c) override { rec("switchPrograms", a, c); }
    int32_t getNvodReferenceServicesCount() override {
        rec("getNvodReferenceServicesCount");
        return i;
    }
    // Only the number is logged; the record stays as the caller passed it.
    void getNvodReferenceServicesInfo(int32_t a, GetServiceInfos&) override {
        rec("getNvodReferenceServicesInfo", a);
    }
    bool UpdateSscPara() override { rec("UpdateSscPara"); return b; }
    void setDebugMode(bool a) override { rec("setDebugMode", a); }
    // The overloads are logged under names of their own, so that a text tells which one ran even
    // where the arguments look alike. The three-argument form above keeps the plain name.
    bool selectProgram(uint32_t a) override { rec("selectProgramByID", a); return b; }
    bool selectProgram(uint16_t a, uint16_t c) override {
        rec("selectProgramByMajorMinor", a, c);
        return b;
    }
    void setProgramName(uint16_t a, uint16_t c, String8 name) override {
        rec("setProgramNameByMajorMinor", a, c, name);
    }
    void getProgramInfo(int32_t a, ProgramInfo* out) override {
        rec("getProgramInfoByIndex", a);
        *out = info;
    }
    void getCurrentProgramInfo(ProgramInfo* out) override {
        rec("getCurrentProgramInfo");
        *out = info;
    }
    bool changeDtvToManualFirstService(int32_t a) override {
        rec("changeDtvToManualFirstService", a);
        return b;
    }
    bool deleteAllMainList() override { rec("deleteAllMainList"); return b; }
    bool deleteDtvMainList() override { rec("deleteDtvMainList"); return b; }
    bool deleteAtvMainList() override { rec("deleteAtvMainList"); return b; }
    bool deleteChannelInformationByRf(int16_t a) override {
        rec("deleteChannelInformationByRf", a);
        return b;
    }
    void getCurrentChannelInformation(ChannelInfo* out) override {
        rec("getCurrentChannelInformation");
        *out = channel;
    }
    bool changeProgramList() override { rec("changeProgramList"); return b; }
    // This operation gets the parcels themselves. It reads one int32 from where the request
    // stands, so an interface token ahead of it must already have been consumed. The answer
    // travels in the reply: with i at 4, the reply holds the word 4.
    status_t getProgramInfoById(const Parcel& request, Parcel* reply) override {
        rec("getProgramInfoById", request.readInt32());
        reply->writeInt32(i);
        // Being non-zero, this status lets a test tell a stub that passes it on from one that does
        // not.
        return -5;  // dropped by the stub
    }
    bool isRFNumberValid(int8_t a) override { rec("isRFNumberValid", a); return b; }
    bool setTvDirectTuning(uint16_t a, uint16_t c) override {
        rec("setTvDirectTuning", a, c);
        return b;
    }
};

}  // namespace channeltest
