// Operations interface of the subtitle service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <subtitlemanager/SubtitleManagerType.h>

namespace android {

class ISubtitleManager : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(SubtitleManager);

    virtual void disconnect() = 0;
    virtual bool closeSubtitle() = 0;
    // Fills the current index, the on flag, the service count (0 to 24) and
    // that many entries; later entries keep what they held.
    virtual void getSubtitleInfo(DtvSubtitleInfo& DSubtitleInfo) = 0;
    virtual bool openSubtitle(int index) = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual void getSubtitleInfoForUiDisp(DtvSubtitleInfo& DSubtitleInfo) = 0;
};

// Service side. The information reads hand the implementation a zeroed
// record; at most 24 of its entries are sent.
class BnSubtitleManager : public BnInterface<ISubtitleManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
