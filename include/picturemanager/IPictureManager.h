// Operations interface of the picture service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <picturemanager/PictureManagerTypeDefine.h>

namespace android {

class IPictureManager : public IInterface, public LumoInterfaceWrapper {
public:
    DECLARE_META_INTERFACE(PictureManager);

    virtual void disconnect() = 0;
    virtual void disableOverScan() = 0;
    virtual void disableWindow() = 0;
    virtual void enableOverScan() = 0;
    virtual void enableWindow() = 0;
    virtual bool freezeImage() = 0;
    virtual void getPanelWidthHeight(PanelProperty& property) = 0;
    virtual bool IsImageFreezed() = 0;
    virtual bool isOverscanEnabled() = 0;
    virtual bool scaleWindow() = 0;
    virtual bool selectWindow(int32_t windowId) = 0;
    virtual void setAspectRatio(int32_t enAspectRatioTYpe) = 0;
    virtual int32_t getAspectRatio() = 0;
    virtual void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) = 0;
    virtual void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) = 0;
    virtual void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) = 0;
    virtual void setWindowInvisible() = 0;
    virtual void setWindowVisible() = 0;
    virtual bool unFreezeImage() = 0;
    virtual bool disableOsdWindow(int32_t win) = 0;
    virtual bool disableAllOsdWindow() = 0;
    virtual bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width,
                              uint16_t u16StartY, uint16_t u16Height) = 0;
    virtual bool moveWindow() = 0;
};

class BpPictureManager : public BpInterface<IPictureManager> {
public:
    explicit BpPictureManager(const sp<IBinder>& impl);

    void disconnect() override;
    void disableOverScan() override;
    void disableWindow() override;
    void enableOverScan() override;
    void enableWindow() override;
    bool freezeImage() override;
    void getPanelWidthHeight(PanelProperty& property) override;
    bool IsImageFreezed() override;
    bool isOverscanEnabled() override;
    bool scaleWindow() override;
    bool selectWindow(int32_t windowId) override;
    void setAspectRatio(int32_t enAspectRatioTYpe) override;
    int32_t getAspectRatio() override;
    void setCropWindow(int32_t h, int32_t w, int32_t y, int32_t x) override;
    void setDisplayWindow(int32_t h, int32_t w, int32_t y, int32_t x) override;
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left) override;
    void setWindowInvisible() override;
    void setWindowVisible() override;
    bool unFreezeImage() override;
    bool disableOsdWindow(int32_t win) override;
    bool disableAllOsdWindow() override;
    bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width, uint16_t u16StartY,
                      uint16_t u16Height) override;
    bool moveWindow() override;
};

class BnPictureManager : public BnInterface<IPictureManager> {
public:
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
