/*
 * Carries channel manager calls across Binder in both directions: the proxy turns a method call
 * into a numbered transaction, and onTransact turns the number back into a call on the
 * implementation. The two halves meet in the code table and agree by hand on the type and order of
 * the arguments, since a Parcel does not describe its contents. Plain calls go out through
 * lumo::call and are answered by lumo::serve. Calls that return a ProgramInfo build the
 * transaction step by step, because its field order on the wire depends on the transaction. A
 * change to a method's arguments therefore has to be made in the proxy and in its case together.
 */
#include <channelmanager/IChannelManager.h>

#include <common/LumoWire.h>

#include "ProgramRecordWire.h"

namespace android {

namespace {
// Values follow from the position in the list, counted from FIRST_CALL_TRANSACTION, which is 1:
// addProgramToFavorite is 2 and GetNvodSrvCount is 18. Client and server understand each other
// only while both use the same numbers, so a new code belongs at the end, after 37.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    CHANNELMANAGER_addProgramToFavorite,
    CHANNELMANAGER_changeToFirstService,
    CHANNELMANAGER_deleteProgramFavorite,
    CHANNELMANAGER_SetProgramName,
    CHANNELMANAGER_GetProgramInfo,
    CHANNELMANAGER_ReturnToPreviousProgram,
    CHANNELMANAGER_SelectProgram,
    CHANNELMANAGER_ProgramsSwitch,
    CHANNELMANAGER_GetCurrChannelNumber,
    CHANNELMANAGER_ProgramUp,
    CHANNELMANAGER_ProgramDown,
    CHANNELMANAGER_SetProgramAttributes,
    CHANNELMANAGER_GetProgramAttributes,
    CHANNELMANAGER_ProgramMove,
    CHANNELMANAGER_GetProgramName,
    CHANNELMANAGER_GetProgramCount,
    CHANNELMANAGER_GetNvodSrvCount,
    // 18 + 2 = 20, so 19 stays unassigned and a transaction with that number falls to the default
    // case of onTransact. SETDEBUGMODE carries on from here with 21.
    CHANNELMANAGER_UpdateSscPara = CHANNELMANAGER_GetNvodSrvCount + 2,
    SETDEBUGMODE,
    CHANNELMANAGER_ATSC_selectProgram,
    CHANNELMANAGER_ATSC_setProgramName,
    CHANNELMANAGER_ATSC_getProgramInfo,
    CHANNELMANAGER_ATSC_getCurrentProgramInfo,
    CHANNELMANAGER_ATSC_changeDtvToFirstService,
    CHANNELMANAGER_ATSC_deleteAllMainList,
    CHANNELMANAGER_ATSC_deleteDtvMainList,
    CHANNELMANAGER_ATSC_deleteAtvMainList,
    CHANNELMANAGER_ATSC_deleteChannelInfoByRf,
    CHANNELMANAGER_ATSC_getCurrentChannelInfo,
    CHANNELMANAGER_ATSC_changeProgramList,
    CHANNELMANAGER_ATSC_getProgramInfoById,
    CHANNELMANAGER_genMixProgList,
    CHANNELMANAGER_ATSC_isRFNumberValid,
    CHANNELMANAGER_ATSC_setTvDirectTuning,
    CHANNELMANAGER_ATSC_selectProgramByID,
};
// Pins two points of the table at compile time. A code inserted before GetNvodSrvCount moves the
// first value to 21, and one inserted later moves the last to 38, so either stops the build. Two
// neighbours that change places keep both values and pass unnoticed.
static_assert(CHANNELMANAGER_UpdateSscPara == 20 && CHANNELMANAGER_ATSC_selectProgramByID == 37,
              "code table");
}  // namespace

// Client half of the interface. It caches nothing: a getter asks the remote side again each time
// it is called, so two calls in a row may give different answers.
class BpChannelManager : public BpInterface<IChannelManager> {
public:
    explicit BpChannelManager(const sp<IBinder>& impl) : BpInterface<IChannelManager>(impl) {}

    // Adds the remote binder and the interface token to a plain call. The argument types are
    // deduced, so the declared parameter types of an override decide what is marshalled: an
    // int16_t parameter reaches lumo::call as an int16_t. R cannot be deduced and has to be named
    // when an answer is wanted; left out, it is void.
    template <typename R = void, typename... A>
    R call(uint32_t code, const A&... args) {
        return lumo::call<R>(remote(), descriptor, code, args...);
    }

    void disconnect() override { call(DISCONNECT); }
    // The four values travel in parameter order, and the lambda of the matching case takes them as
    // int32, int32, int16, int32. deleteProgramFromFavorite uses the same layout, so only the code
    // tells the two requests apart.
    void addProgramToFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                              int32_t programId) override {
        call(CHANNELMANAGER_addProgramToFavorite, favoriteId, programNo, programType, programId);
    }
    bool changeToFirstService(int32_t enInputType, int32_t enServiceType) override {
        return call<bool>(CHANNELMANAGER_changeToFirstService, enInputType, enServiceType);
    }
    bool genMixProgList(bool backup) override {
        return call<bool>(CHANNELMANAGER_genMixProgList, backup);
    }
    void deleteProgramFromFavorite(int32_t favoriteId, int32_t programNo, int16_t programType,
                                   int32_t programId) override {
        call(CHANNELMANAGER_deleteProgramFavorite, favoriteId, programNo, programType, programId);
    }
    int32_t getCurrChannelNumber() override {
        return call<int32_t>(CHANNELMANAGER_GetCurrChannelNumber);
    }
    // Type and id are int8_t and int16_t here but int16_t and int32_t in setProgramAttribute. The
    // case for each code repeats its own widths, so the two signatures can't be exchanged.
    bool getProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int8_t programType,
                             int16_t programId) override {
        return call<bool>(CHANNELMANAGER_GetProgramAttributes, enProgramAttribute, programNo,
                          programType, programId);
    }
    int32_t getProgramCount(int32_t programCountType) override {
        return call<int32_t>(CHANNELMANAGER_GetProgramCount, programCountType);
    }
    // The query is only an input: it is written ahead of programInfoType and never filled from the
    // reply. The answer is read by hand because the generic call has no way to be told which
    // ProgramInfoOrder applies.
    void getProgramInfo(ProgramInfoQueryCriteria& ProgInfoQuery, int32_t programInfoType,
                        ProgramInfo* pResult) override {
        lumo::Transaction t(remote(), descriptor, CHANNELMANAGER_GetProgramInfo);
        t.write(ProgInfoQuery, programInfoType).send();
        // With a null pResult the transaction has still been made, and only its answer is dropped.
        // The order has to be the one the server writes for this code, or the fields would be read
        // from the wrong places.
        if (pResult != nullptr) readProgramInfo(t.reply(), *pResult, ProgramInfoOrder::kByCriteria);
    }
    // progName is an out parameter on this side only. The server sends the name as an ordinary
    // return value, and readInto puts it into the caller's string.
    void getProgramName(int32_t progNo, int16_t progType, int16_t progId,
                        String8& progName) override {
        lumo::Transaction t(remote(), descriptor, CHANNELMANAGER_GetProgramName);
        t.write(progNo, progType, progId).send();
        t.readInto(progName);
    }
    // Source goes before target. Both are int32_t, so the compiler would not notice if one side
    // swapped them; the same holds for switchPrograms.
    void moveProgram(int32_t progSourcePosition, int32_t progTargetPosition) override {
        call(CHANNELMANAGER_ProgramMove, progSourcePosition, progTargetPosition);
    }
    void programDown(int32_t progLoopType) override { call(CHANNELMANAGER_ProgramDown, progLoopType); }
    void programUp(int32_t progLoopType) override { call(CHANNELMANAGER_ProgramUp, progLoopType); }
    void returnToPreviousProgram() override { call(CHANNELMANAGER_ReturnToPreviousProgram); }
    // The parameters are signed whatever their prefixes suggest. The overloads of selectProgram
    // differ in the number of arguments, and each has a code of its own: 8 for this one, 22 for
    // major and minor number, 37 for a single id.
    void selectProgram(int32_t u32ProgNumber, int8_t u8ProgType, int16_t u16ProgID) override {
        call(CHANNELMANAGER_SelectProgram, u32ProgNumber, u8ProgType, u16ProgID);
    }
    void setProgramAttribute(int32_t enProgramAttribute, int32_t programNo, int16_t programType,
                             int32_t programId, bool attributeValue) override {
        call(CHANNELMANAGER_SetProgramAttributes, enProgramAttribute, programNo, programType,
             programId, attributeValue);
    }
    void setProgramName(int32_t programNum, int16_t programType, int32_t programId,
                        String8 porgramName) override {
        call(CHANNELMANAGER_SetProgramName, programNum, programType, programId, porgramName);
    }
    void switchPrograms(int32_t srcProgramId, int32_t destProgramId) override {
        call(CHANNELMANAGER_ProgramsSwitch, srcProgramId, destProgramId);
    }
    int32_t getNvodReferenceServicesCount() override {
        return call<int32_t>(CHANNELMANAGER_GetNvodSrvCount);
    }
    void getNvodReferenceServicesInfo(int32_t /*maxProgNum*/, GetServiceInfos& /*info*/) override {}
    bool UpdateSscPara() override { return call<bool>(CHANNELMANAGER_UpdateSscPara); }
    void setDebugMode(bool mode) override { call(SETDEBUGMODE, mode); }
    // The only selectProgram that takes one argument. Unlike the three-argument form it brings
    // back a bool from the server.
    bool selectProgram(uint32_t u32ProgID) override {
        return call<bool>(CHANNELMANAGER_ATSC_selectProgramByID, u32ProgID);
    }
    bool selectProgram(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override {
        return call<bool>(CHANNELMANAGER_ATSC_selectProgram, u16MajorNumber, u16MinorNumber);
    }
    // Names the program by its major and minor number, where the other setProgramName takes
    // number, type and id. That one uses code 5 and this one 23, so the server never has to guess
    // the form from the data.
    void setProgramName(uint16_t u16MajorNumber, uint16_t u16MinorNumber,
                        String8 porgramName) override {
        call(CHANNELMANAGER_ATSC_setProgramName, u16MajorNumber, u16MinorNumber, porgramName);
    }
    // Sends just the index. The reply has no queryIndex field, so pResult->queryIndex keeps
    // whatever the caller had in it.
    void getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) override {
        lumo::Transaction t(remote(), descriptor, CHANNELMANAGER_ATSC_getProgramInfo);
        t.write(queryIndex).send();
        if (pResult != nullptr) readProgramInfo(t.reply(), *pResult, ProgramInfoOrder::kByIndex);
    }
    // There are no arguments, yet send() must still run before the reply is read. This reply
    // carries the same fields as the by-index one but puts screenMuteStatus before serviceName,
    // hence an order of its own.
    void getCurrentProgramInfo(ProgramInfo* pResult) override {
        lumo::Transaction t(remote(), descriptor, CHANNELMANAGER_ATSC_getCurrentProgramInfo);
        t.send();
        if (pResult != nullptr) readProgramInfo(t.reply(), *pResult, ProgramInfoOrder::kCurrent);
    }
    bool changeDtvToManualFirstService(int32_t u16RfCh) override {
        return call<bool>(CHANNELMANAGER_ATSC_changeDtvToFirstService, u16RfCh);
    }
    bool deleteAllMainList() override { return call<bool>(CHANNELMANAGER_ATSC_deleteAllMainList); }
    bool deleteDtvMainList() override { return call<bool>(CHANNELMANAGER_ATSC_deleteDtvMainList); }
    bool deleteAtvMainList() override { return call<bool>(CHANNELMANAGER_ATSC_deleteAtvMainList); }
    bool deleteChannelInformationByRf(int16_t u8RfCh) override {
        return call<bool>(CHANNELMANAGER_ATSC_deleteChannelInfoByRf, u8RfCh);
    }
    // ChannelInfo has a single wire order, given by its Codec, so readInto needs no order
    // argument. A null pResult skips the reading but not the call.
    void getCurrentChannelInformation(ChannelInfo* pResult) override {
        lumo::Transaction t(remote(), descriptor, CHANNELMANAGER_ATSC_getCurrentChannelInfo);
        t.send();
        if (pResult != nullptr) t.readInto(*pResult);
    }
    bool changeProgramList() override { return call<bool>(CHANNELMANAGER_ATSC_changeProgramList); }
    // The caller's request, token included, goes out as it is.
    status_t getProgramInfoById(const Parcel& request, Parcel* reply) override {
        // Takes the answer when the caller passes no reply, and is thrown away on return.
        Parcel scratch;
        // As nothing is added to the request, the caller must have written the interface token
        // first, or the server's enforceInterface turns it away. Flags of 0 make this a two-way
        // call that waits for the answer, and the transport status goes straight back to the
        // caller.
        return remote()->transact(CHANNELMANAGER_ATSC_getProgramInfoById, request,
                                  reply != nullptr ? reply : &scratch, 0);
    }
    bool isRFNumberValid(int8_t u8RFCh) override {
        return call<bool>(CHANNELMANAGER_ATSC_isRFNumberValid, u8RFCh);
    }
    bool setTvDirectTuning(uint16_t u16MajorNumber, uint16_t u16MinorNumber) override {
        return call<bool>(CHANNELMANAGER_ATSC_setTvDirectTuning, u16MajorNumber, u16MinorNumber);
    }
};

// Defines the descriptor that the proxy sends as token and onTransact checks, so both processes
// need the same string. It has to stand after BpChannelManager, because the asInterface it
// generates constructs one for a remote binder.
IMPLEMENT_META_INTERFACE(ChannelManager, "tarvo.IChannelManager");

// Server half: picks the case by code, unpacks the arguments, calls the virtual method of the
// implementation and packs the result. In the serve cases the lambda's parameter list says which
// values are read and in what order, so it must mirror what the proxy sends for that code.
status_t BnChannelManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                      uint32_t flags) {
    const String16& d = IChannelManager::descriptor;
    switch (code) {
        case DISCONNECT:
            return lumo::serve(d, data, reply, [this]() { disconnect(); });
        case CHANNELMANAGER_addProgramToFavorite:
            return lumo::serve(d, data, reply,
                               [this](int32_t fav, int32_t no, int16_t type, int32_t id) {
                                   addProgramToFavorite(fav, no, type, id);
                               });
        // A lambda that returns a value has it sent back as the answer, which the proxy collects
        // with call<bool>. Without the return statement the code would still compile, but the
        // client would get no result.
        case CHANNELMANAGER_changeToFirstService:
            return lumo::serve(d, data, reply, [this](int32_t input, int32_t service) {
                return changeToFirstService(input, service);
            });
        case CHANNELMANAGER_genMixProgList:
            return lumo::serve(d, data, reply, [this](bool backup) { return genMixProgList(backup); });
        case CHANNELMANAGER_deleteProgramFavorite:
            return lumo::serve(d, data, reply,
                               [this](int32_t fav, int32_t no, int16_t type, int32_t id) {
                                   deleteProgramFromFavorite(fav, no, type, id);
                               });
        case CHANNELMANAGER_GetCurrChannelNumber:
            return lumo::serve(d, data, reply, [this]() { return getCurrChannelNumber(); });
        // The narrow int8_t and int16_t repeat the proxy's getProgramAttribute; copying the list
        // from the SetProgramAttributes case would not match what was sent.
        case CHANNELMANAGER_GetProgramAttributes:
            return lumo::serve(d, data, reply,
                               [this](int32_t attr, int32_t no, int8_t type, int16_t id) {
                                   return getProgramAttribute(attr, no, type, id);
                               });
        case CHANNELMANAGER_GetProgramCount:
            return lumo::serve(d, data, reply,
                               [this](int32_t type) { return getProgramCount(type); });
        // Written out by hand since the reply needs an explicit ProgramInfoOrder. It keeps the
        // sequence of the proxy: token, query, type, then the record.
        case CHANNELMANAGER_GetProgramInfo: {
            // Comes before the other reads because it also moves the read position past the token.
            // On a mismatch the implementation is not called and nothing is written to the reply.
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            ProgramInfoQueryCriteria query{};
            lumo::readInto(data, query);
            int32_t type = lumo::read<int32_t>(data);
            // Value-initialised, so an implementation that fills in only some fields, or none,
            // does not send leftover stack contents to the client.
            ProgramInfo info{};
            getProgramInfo(query, type, &info);
            // The reply may be null, for instance in a one-way transaction; the method has run by
            // then and only its result is dropped.
            if (reply != nullptr) writeProgramInfo(*reply, info, ProgramInfoOrder::kByCriteria);
            return NO_ERROR;
        }
        // Turns the out parameter into a return value, which serve can send. If the implementation
        // leaves name alone, an empty string goes back.
        case CHANNELMANAGER_GetProgramName:
            return lumo::serve(d, data, reply, [this](int32_t no, int16_t type, int16_t id) {
                String8 name;
                getProgramName(no, type, id, name);
                return name;
            });
        case CHANNELMANAGER_ProgramMove:
            return lumo::serve(d, data, reply,
                               [this](int32_t from, int32_t to) { moveProgram(from, to); });
        case CHANNELMANAGER_ProgramDown:
            return lumo::serve(d, data, reply, [this](int32_t loop) { programDown(loop); });
        case CHANNELMANAGER_ProgramUp:
            return lumo::serve(d, data, reply, [this](int32_t loop) { programUp(loop); });
        case CHANNELMANAGER_ReturnToPreviousProgram:
            return lumo::serve(d, data, reply, [this]() { returnToPreviousProgram(); });
        case CHANNELMANAGER_SelectProgram:
            return lumo::serve(d, data, reply, [this](int32_t no, int8_t type, int16_t id) {
                selectProgram(no, type, id);
            });
        case CHANNELMANAGER_SetProgramAttributes:
            return lumo::serve(d, data, reply,
                               [this](int32_t attr, int32_t no, int16_t type, int32_t id, bool v) {
                                   setProgramAttribute(attr, no, type, id, v);
                               });
        case CHANNELMANAGER_SetProgramName:
            return lumo::serve(d, data, reply,
                               [this](int32_t no, int16_t type, int32_t id, String8 name) {
                                   setProgramName(no, type, id, name);
                               });
        case CHANNELMANAGER_ProgramsSwitch:
            return lumo::serve(d, data, reply,
                               [this](int32_t src, int32_t dst) { switchPrograms(src, dst); });
        case CHANNELMANAGER_GetNvodSrvCount:
            return lumo::serve(d, data, reply, [this]() { return getNvodReferenceServicesCount(); });
        case CHANNELMANAGER_UpdateSscPara:
            return lumo::serve(d, data, reply, [this]() { return UpdateSscPara(); });
        case SETDEBUGMODE:
            return lumo::serve(d, data, reply, [this](bool mode) { setDebugMode(mode); });
        // The uint32_t parameter selects the one-argument overload, and the two uint16_t of the
        // next case select the major and minor form. The overload is thus settled here by the
        // lambda's signature, not by the code alone.
        case CHANNELMANAGER_ATSC_selectProgramByID:
            return lumo::serve(d, data, reply, [this](uint32_t id) { return selectProgram(id); });
        case CHANNELMANAGER_ATSC_selectProgram:
            return lumo::serve(d, data, reply, [this](uint16_t major, uint16_t minor) {
                return selectProgram(major, minor);
            });
        case CHANNELMANAGER_ATSC_setProgramName:
            return lumo::serve(d, data, reply, [this](uint16_t major, uint16_t minor, String8 name) {
                setProgramName(major, minor, name);
            });
        // The int32_t index picks the two-argument getProgramInfo. kByIndex leaves queryIndex out
        // of the reply, so a value the implementation stores there does not reach the client.
        case CHANNELMANAGER_ATSC_getProgramInfo: {
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            int32_t index = lumo::read<int32_t>(data);
            ProgramInfo info{};
            getProgramInfo(index, &info);
            if (reply != nullptr) writeProgramInfo(*reply, info, ProgramInfoOrder::kByIndex);
            return NO_ERROR;
        }
        // Only the token is read, as the request has no arguments. kCurrent must stay paired with
        // the proxy's getCurrentProgramInfo: with kByIndex the client would look for an integer
        // where the name begins.
        case CHANNELMANAGER_ATSC_getCurrentProgramInfo: {
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            ProgramInfo info{};
            getCurrentProgramInfo(&info);
            if (reply != nullptr) writeProgramInfo(*reply, info, ProgramInfoOrder::kCurrent);
            return NO_ERROR;
        }
        case CHANNELMANAGER_ATSC_changeDtvToFirstService:
            return lumo::serve(d, data, reply,
                               [this](int32_t rf) { return changeDtvToManualFirstService(rf); });
        case CHANNELMANAGER_ATSC_deleteAllMainList:
            return lumo::serve(d, data, reply, [this]() { return deleteAllMainList(); });
        case CHANNELMANAGER_ATSC_deleteDtvMainList:
            return lumo::serve(d, data, reply, [this]() { return deleteDtvMainList(); });
        case CHANNELMANAGER_ATSC_deleteAtvMainList:
            return lumo::serve(d, data, reply, [this]() { return deleteAtvMainList(); });
        case CHANNELMANAGER_ATSC_deleteChannelInfoByRf:
            return lumo::serve(d, data, reply,
                               [this](int16_t rf) { return deleteChannelInformationByRf(rf); });
        // The local record gives the implementation a pointer that is never null, and returning it
        // lets serve encode it with the ChannelInfo codec as five int32.
        case CHANNELMANAGER_ATSC_getCurrentChannelInfo:
            return lumo::serve(d, data, reply, [this]() {
                ChannelInfo info{};
                getCurrentChannelInformation(&info);
                return info;
            });
        case CHANNELMANAGER_ATSC_changeProgramList:
            return lumo::serve(d, data, reply, [this]() { return changeProgramList(); });
        // The implementation gets the raw parcels. The token has already been consumed, so its
        // first read yields the first value the caller wrote after it, and it fills the reply
        // itself.
        case CHANNELMANAGER_ATSC_getProgramInfoById:
            if (!data.enforceInterface(d)) return lumo::kBadToken;
            getProgramInfoById(data, reply);
            return NO_ERROR;
        case CHANNELMANAGER_ATSC_isRFNumberValid:
            return lumo::serve(d, data, reply, [this](int8_t rf) { return isRFNumberValid(rf); });
        case CHANNELMANAGER_ATSC_setTvDirectTuning:
            return lumo::serve(d, data, reply, [this](uint16_t major, uint16_t minor) {
                return setTvDirectTuning(major, minor);
            });
        // Codes outside the table, 19 among them, go to the base class, which answers Binder's own
        // requests and reports the rest as unknown.
        default:
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
