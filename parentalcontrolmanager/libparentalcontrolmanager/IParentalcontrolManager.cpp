/*
 * Carries the parental-control calls across binder. BpParentalcontrolManager turns a method call
 * into a transaction with its own code, and BnParentalcontrolManager::onTransact() decodes that
 * code and calls the matching method of the implementation. Both sides share the enum, the
 * interface descriptor and the argument order, so a change on one side needs the same change on
 * the other. Two calls hand over raw parcels and have their token checked by hand.
 */
#include <parentalcontrolmanager/IParentalcontrolManager.h>

#include <common/LumoWire.h>

namespace android {

// The numbers come from position: DISCONNECT is 1, PARENTALCONTROL_GETPASSWORD is 4 and the last
// code is 13. Inserting or moving an entry renumbers those after it and breaks a peer built with
// the old list.
enum {
    DISCONNECT = IBinder::FIRST_CALL_TRANSACTION,
    PARENTALCONTROL_GETCONTROLRATING,
    PARENTALCONTROL_SETCONTROLRATING,
    PARENTALCONTROL_GETPASSWORD,
    PARENTALCONTROL_SETPASSWORD,
    PARENTALCONTROL_SETSYSTEMLOCK,
    PARENTALCONTROL_ISSYSTEMLOCK,
    PARENTALCONTROL_GETCONTROLCONTENT,
    PARENTALCONTROL_SETCONTROLCONTENT,
    PARENTALCONTROL_CONSTRUCTPARENTALRATINGCOLLECTION,
    PARENTALCONTROL_GETCOUNTRYPARENTALRATINGENUM,
    PARENTALCONTROL_GETAGEBYPARENTALRATING,
    PARENTALCONTROL_GETPARENTALRATINGBYAGE,
};

class BpParentalcontrolManager : public BpInterface<IParentalcontrolManager> {
public:
    explicit BpParentalcontrolManager(const sp<IBinder>& impl)
        : BpInterface<IParentalcontrolManager>(impl) {}

    void disconnect() override { lumo::call(remote(), descriptor, DISCONNECT); }

    int32_t GetParentalControlRating() override {
        // The type argument picks how the reply is decoded and has to equal what the stub's lambda
        // returns.
        return lumo::call<int32_t>(remote(), descriptor, PARENTALCONTROL_GETCONTROLRATING);
    }

    void setParentalControlRating(int32_t rating) override {
        lumo::call(remote(), descriptor, PARENTALCONTROL_SETCONTROLRATING, rating);
    }

    int32_t getParentalObjectiveContent() override {
        return lumo::call<int32_t>(remote(), descriptor, PARENTALCONTROL_GETCONTROLCONTENT);
    }

    void setParentalObjectiveContent(int32_t content) override {
        lumo::call(remote(), descriptor, PARENTALCONTROL_SETCONTROLCONTENT, content);
    }

    int32_t GetParentalPassword() override {
        return lumo::call<int32_t>(remote(), descriptor, PARENTALCONTROL_GETPASSWORD);
    }

    void setParentalPassword(int32_t psw) override {
        lumo::call(remote(), descriptor, PARENTALCONTROL_SETPASSWORD, psw);
    }

    void setSystemLock(bool islocked) override {
        lumo::call(remote(), descriptor, PARENTALCONTROL_SETSYSTEMLOCK, islocked);
    }

    bool isSystemLock() override {
        return lumo::call<bool>(remote(), descriptor, PARENTALCONTROL_ISSYSTEMLOCK);
    }

    // The caller's parcels go through as they are.
    void constructParentalRatingCollection(const Parcel& request, Parcel* reply) override {
        // The request must already start with the interface token, because the stub checks it
        // before passing the parcel on. Flags 0 makes the call wait for the reply, and the
        // transaction status is dropped.
        remote()->transact(PARENTALCONTROL_CONSTRUCTPARENTALRATINGCOLLECTION, request, reply, 0);
    }

    void getCountryParentalRatingEnumeration(const Parcel& request, Parcel* reply) override {
        remote()->transact(PARENTALCONTROL_GETCOUNTRYPARENTALRATINGENUM, request, reply, 0);
    }

    // The rating goes out as 32 bits and the age comes back as 8.
    uint8_t getAgebyParentalRating(uint32_t u32ParentalRating) override {
        return lumo::call<uint8_t>(remote(), descriptor, PARENTALCONTROL_GETAGEBYPARENTALRATING,
                                   u32ParentalRating);
    }

    uint32_t getParentalRatingByAge(uint32_t u32Country, uint8_t u8Age,
                                    bool bisSuitable4Eit2Display) override {
        // Country, age and flag are written in this order, which the stub's lambda parameters
        // repeat.
        return lumo::call<uint32_t>(remote(), descriptor, PARENTALCONTROL_GETPARENTALRATINGBYAGE,
                                    u32Country, u8Age, bisSuitable4Eit2Display);
    }
};

// Defines the descriptor string that proxies send and enforceInterface() compares; both processes
// need the same text.
IMPLEMENT_META_INTERFACE(ParentalcontrolManager, "tarvo.IParentalcontrolManager");

status_t BnParentalcontrolManager::onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                                              uint32_t flags) {
    switch (code) {
        case DISCONNECT:
            // serve() takes the request values from the lambda's parameter types and the reply
            // from its return type; a void lambda sends no value back.
            return lumo::serve(descriptor, data, reply, [this]() { disconnect(); });
        case PARENTALCONTROL_GETCONTROLRATING:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return GetParentalControlRating(); });
        case PARENTALCONTROL_SETCONTROLRATING:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t r) { setParentalControlRating(r); });
        case PARENTALCONTROL_GETPASSWORD:
            return lumo::serve(descriptor, data, reply, [this]() { return GetParentalPassword(); });
        case PARENTALCONTROL_SETPASSWORD:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t p) { setParentalPassword(p); });
        case PARENTALCONTROL_SETSYSTEMLOCK:
            return lumo::serve(descriptor, data, reply, [this](bool l) { setSystemLock(l); });
        case PARENTALCONTROL_ISSYSTEMLOCK:
            return lumo::serve(descriptor, data, reply, [this]() { return isSystemLock(); });
        case PARENTALCONTROL_GETCONTROLCONTENT:
            return lumo::serve(descriptor, data, reply,
                               [this]() { return getParentalObjectiveContent(); });
        case PARENTALCONTROL_SETCONTROLCONTENT:
            return lumo::serve(descriptor, data, reply,
                               [this](int32_t c) { setParentalObjectiveContent(c); });
        case PARENTALCONTROL_CONSTRUCTPARENTALRATINGCOLLECTION:
            // enforceInterface() also moves the read position past the token, so the
            // implementation starts reading at the payload.
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            constructParentalRatingCollection(data, reply);
            return NO_ERROR;
        case PARENTALCONTROL_GETCOUNTRYPARENTALRATINGENUM:
            if (!data.enforceInterface(descriptor)) return lumo::kBadToken;
            getCountryParentalRatingEnumeration(data, reply);
            return NO_ERROR;
        case PARENTALCONTROL_GETAGEBYPARENTALRATING:
            return lumo::serve(descriptor, data, reply,
                               [this](uint32_t r) { return getAgebyParentalRating(r); });
        case PARENTALCONTROL_GETPARENTALRATINGBYAGE:
            return lumo::serve(descriptor, data, reply,
                               [this](uint32_t country, uint8_t age, bool suitable) {
                                   return getParentalRatingByAge(country, age, suitable);
                               });
        default:
            // Codes outside the enum, among them binder's own such as dump, go to the base class.
            return BBinder::onTransact(code, data, reply, flags);
    }
}

}  // namespace android
