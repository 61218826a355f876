// Operations interface of the parental-control service.
#pragma once

#include <cstdint>

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>

namespace android {

class IParentalcontrolManager : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(ParentalcontrolManager);

    virtual void disconnect() = 0;
    virtual int32_t GetParentalControlRating() = 0;
    virtual void setParentalControlRating(int32_t rating) = 0;
    virtual int32_t getParentalObjectiveContent() = 0;
    virtual void setParentalObjectiveContent(int32_t content) = 0;
    virtual int32_t GetParentalPassword() = 0;
    virtual void setParentalPassword(int32_t psw) = 0;
    virtual void setSystemLock(bool islocked) = 0;
    virtual bool isSystemLock() = 0;
    // These two carry the caller's parcels: `request` begins with the
    // interface token, the service's answer lands in `reply`.
    virtual void constructParentalRatingCollection(const Parcel& request, Parcel* reply) = 0;
    virtual void getCountryParentalRatingEnumeration(const Parcel& request, Parcel* reply) = 0;
    virtual uint8_t getAgebyParentalRating(uint32_t u32ParentalRating) = 0;
    virtual uint32_t getParentalRatingByAge(uint32_t u32Country, uint8_t u8Age,
                                            bool bisSuitable4Eit2Display) = 0;
};

// Service side. For the two caller-parcel operations the implementation
// receives the request positioned after the token and writes the reply
// itself.
class BnParentalcontrolManager : public BnInterface<IParentalcontrolManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
