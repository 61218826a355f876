// Client facade of the picture service "tarvo.PictureManager".
#pragma once

#include <binder/IBinder.h>
#include <common/LumoFacade.h>
#include <picturemanager/IPictureManager.h>
#include <picturemanager/IPictureManagerClient.h>
#include <picturemanager/IPictureManagerService.h>
#include <picturemanager/PictureManagerTypeDefine.h>
#include <utils/Mutex.h>
#include <utils/String8.h>

namespace android {

// A video window; the window operations send height, width, y, x.
struct VideoWindowType {
    // The field order differs from the sending order in its last two members, so the struct must
    // be written field by field and not as a block. A window of height 1080 and width 1920 at x
    // 10, y 20 goes out as 1080, 1920, 20, 10.
    int32_t height;
    int32_t width;
    int32_t x;
    int32_t y;
};

// Repeats the seven events of IPictureManagerClient and adds the service-death event, which has no
// counterpart there. RefBase is a virtual base so that an implementer which also reaches it
// through another virtual path keeps a single reference count.
class PictureManagerListener : virtual public RefBase {
public:
    virtual void notify(int32_t msgType, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) = 0;
    virtual void PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) = 0;
};

// Joins both directions of the picture service in one object. Outgoing operations go through the
// per-object mPictureManager interface; incoming events arrive through the inherited callback stub
// and are meant for mListener. The object is also a death recipient, so the loss of the remote
// side reaches it as binderDied. Connection handling is shared with other facades through
// lumo::ClientPattern, which gets at the private state through Pattern. Call connect first:
// without an interface the operations fall back to fixed results instead of reaching the service.
class PictureManager : public BnPictureManagerClient, public IBinder::DeathRecipient {
    // Declared ahead of its definition because the public DeathNotifier alias names it, while the
    // definition further down refers to private members and to that alias.
    struct Pattern;

public:
    using DeathNotifier = lumo::ServiceDeathNotifier<Pattern>;

    // Static because the constructor is private: callers cannot build the object themselves and
    // receive it already held by an sp.
    static sp<PictureManager> connect();
    void disconnect();
    // The listener is kept by a strong reference. If it holds an sp to this PictureManager in
    // turn, the two keep each other alive until one of the references is dropped.
    status_t setListener(const sp<PictureManagerListener>& listener);

    // Events from the service (callback stub, binder thread).
    void notify(int32_t msgType, int32_t ext1, int32_t ext2) override;
    void PostEvent_Template(int32_t nEvt, int32_t ext1, int32_t ext2) override;
    void PostEvent_SetAspectratio(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisablePip(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisablePop(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisableDualview(int32_t ext1, int32_t ext2) override;
    void PostEvent_4K2KPhotoDisableTravelingmode(int32_t ext1, int32_t ext2) override;
    // Raised by binderDied; never travels.
    void PostEvent_WqServiceDeadth(int32_t nEvt, int32_t ext1, int32_t ext2);
    // Binder keeps only a weak reference to a death recipient, so somebody must hold an sp to this
    // object for the call to arrive. `who` is weak as well, since the remote object it names is
    // already gone.
    void binderDied(const wp<IBinder>& who) override;

    // Windows, overscan, freeze and aspect ratio. Without an interface each
    // returns at once: false, nothing, or -1 for getAspectRatio.
    void disableWindow();
    void enableWindow();
    bool scaleWindow();
    bool selectWindow(int32_t windowId);
    bool moveWindow();
    void setWindowInvisible();
    void setWindowVisible();
    void setCropWindow(VideoWindowType videoWindowType);
    void setDisplayWindow(VideoWindowType videoWindowType);
    void disableOverScan();
    void enableOverScan();
    // False stands both for disabled overscan and for a missing interface, so the result cannot
    // serve as a connection test.
    bool isOverscanEnabled();
    // The order is bottom, top, right, left, and all four share one type, so the compiler will not
    // notice swapped arguments.
    void setOverscan(int32_t bottom, int32_t top, int32_t right, int32_t left);
    void setAspectRatio(int32_t enAspectRatioTYpe);
    int32_t getAspectRatio();
    bool freezeImage();
    bool unFreezeImage();
    bool IsImageFreezed();
    // Leaves `property` as it was without an interface.
    void getPanelWidthHeight(PanelProperty& property);
    // False covers a missing interface too, so it does not prove that the service refused the
    // request.
    bool disableOsdWindow(int32_t win);
    bool disableAllOsdWindow();
    // Each start is followed by its extent, not x, y, width, height. A 1280 by 720 window at x
    // 100, y 50 is setOsdWindow(win, 100, 1280, 50, 720).
    bool setOsdWindow(int32_t win, uint16_t u16StartX, uint16_t u16Width, uint16_t u16StartY,
                      uint16_t u16Height);

    // The operations below return, without an interface, false or 0 (-1 for
    // the three backlight getters and the two DLC histogram bounds) and leave
    // out-parameters, buffers and parcels as they were. setBacklight prints
    // its trace line either way.
    // Picture-mode values, colour and HDMI colour.
    void setPictureModeBrightness(int16_t value);
    void setPictureModeBrightness(int32_t setLocationType, int32_t value);
    // Check the result before using *value: without an interface the variable keeps whatever it
    // held, so an uninitialised one stays so. The same holds for the other picture-mode getters.
    bool GetPictureModeBrightness(int16_t* value);
    void setPictureModeColor(int16_t value);
    bool GetPictureModeSaturation(int16_t* value);
    void setPictureModeContrast(int16_t value);
    bool GetPictureModeContrast(int16_t* value);
    void setPictureModeSharpness(int16_t value);
    bool GetPictureModeSharpness(int16_t* value);
    void setPictureModeTint(int16_t value);
    bool GetPictureModeHue(int16_t* value);
    void setPictureModeInputSource(int32_t inputSource);
    void setColorTemperature(PQL_COLOR_TEMP_DATA& pstColorTemp);
    // Use this form for values above 255: a gain of 1024 fits these 16-bit fields, but stored in
    // the 8-bit fields of PQL_COLOR_TEMP_DATA it would become 0.
    void setColorTemperatureEX(PQL_COLOR_TEMPEX_DATA& pstColorTemp);
    void setColorRange(bool colorRange0_255);
    bool autoHDMIColorRange();
    int32_t getHDMIColorFormat();
    bool setHdmiPc(bool bEn);
    bool getHdmiPc();
    int32_t getCustomerPqRuleNumber();
    int32_t getStatusNumberByCustomerPqRule(int32_t ruleType);
    bool setStatusByCustomerPqRule(int32_t ruleType, int32_t ruleStatus);

    // Backlight, dynamic contrast, noise reduction and test output.
    int32_t getBacklight();
    // Test for -1 before scaling with the range. Without an interface the maximum and minimum are
    // both -1, so max - min is 0 and cannot be used as a divisor.
    int32_t getBacklightMaxValue();
    int32_t getBacklightMinValue();
    void setBacklight(int32_t value);
    void enableBacklight();
    void disableBacklight();
    void disableDlc();
    void enableDlc();
    int16_t getDlcAverageLuma();
    // Fills 32 values; false without an interface, like a failed read.
    bool getDynamicContrastCurve(int32_t* outCurve);
    void setDynamicContrastCurve(int32_t* normalCurve, int32_t* lightCurve, int32_t* darkCurve);
    void setFilm(int32_t filmMode);
    void setMfc(EN_MFC_MODE enMode);
    bool setMpegNoiseReduction(int32_t enMNRMode);
    bool setNoiseReduction(int32_t nr);
    int32_t getDemoMode();
    void setDemoMode(int32_t demoModeType);
    void setOutputPattern(bool bEnable, int16_t u16Red, int16_t u16Green, int16_t u16Blue);
    void setDebugMode(bool mode);

    // Output modes, timing and panel.
    void setResolution(int8_t resolution);
    int8_t getResolution();
    void setReproduceRate(int32_t rate);
    int32_t getReproduceRate();
    bool enter4K2KMode(bool bEnable);
    void lock4K2KMode(bool bLock);
    int32_t get4K2KMode();
    bool set4K2KMode(int32_t enOutPutTimming, int32_t enVexaMode);
    bool is4K2KMode(bool bEnable);
    bool is3DTVPlugedIn();
    bool keepScalerOutput4k2k(bool bEnable);
    bool panelInitial(String8 panelIniName);
    bool setOsdResolution(int32_t width, int32_t height);
    bool lockOutputTiming(int32_t eOutputTiming);
    bool unlockOutputTiming();
    // Stores at most u16ListSize entries and returns how many; a size of 0 or
    // below asks for the count alone.
    int16_t GetSupportedTimingList(St_Timing_Info* pTimingInfoList, int16_t u16ListSize);
    // Serves to size the array for GetSupportedTimingList. With 12 timings and a list size of 8,
    // that call stores 8 entries and returns 8. Its size parameter is signed in spite of the
    // prefix: 40000 would arrive as -25536 and ask for the count alone.
    int16_t GetSupportedTimingListCount();
    uint16_t getCurrentTimingId();

    // Video path, motion and panel signal.
    bool setSwingLevel(int16_t swingLevel);
    bool forceFreerun(bool bEnable, bool b3D);
    bool setLocalDimmingMode(int16_t localDimingMode);
    bool setLocalDimmingBrightLevel(int16_t localDimingBrightLevel);
    bool turnOffLocalDimmingBacklight(bool bTurnOffLDBL);
    bool setUltraClear(bool bEnable);
    bool disableAllDualWinMode();
    void EnableVideoOut(bool bEnable);
    // u16Delta is unsigned, so the direction has to be given by bSign; a delta of -5 would turn
    // into 65531.
    bool setHLinearScaling(bool bEnable, bool bSign, uint16_t u16Delta);
    bool setMEMCMode(String8 cmd);
    bool enableXvyccCompensation(bool bEnable, int32_t eWin);
    uint8_t getScalerMotion();
    bool isSupportedZoom();
    bool setxvYCCEnable(bool bEnable, int8_t u8xvYCCmode);
    bool GetMfcDemoMode(int8_t* u8DemoMode, bool* bReverse);
    bool SetMfcDemoMode(int8_t u8DemoMode, bool bReverse);
    int8_t GetMfcLevel();
    bool SetMfcLevel(int8_t u8MfcLevel);

    // Luma statistics, pixel probe and test pattern.
    void generateTestPattern(TEST_PATTERN_MODE ePatternMode, uint32_t u32Length, void* para);
    void getDlcLumArray(int32_t* pArray, int32_t arrayLen);
    int32_t getDlcLumAverageTemporary();
    int32_t getDlcLumTotalCount();
    void getPixelRgb(int32_t eStage, int16_t x, int16_t y, int32_t eWindow, GET_RGB_DATA& rgbData);
    bool getPixelInfo(Screen_Pixel_Info* pPixInfo);
    bool switchDlcCurve(int16_t dlcCurveIndex);
    // The bounds use -1 for a missing interface, whereas the luma average and total count above
    // use 0, which could also be a measured value.
    int16_t getDlcHistogramMax();
    int16_t getDlcHistogramMin();

    // Scaler gamma and Fac settings.
    void setScalerGammaByIndex(int8_t u8Index);
    bool setGammaParameter(int32_t index, int32_t value);
    bool calGammaTable(GAMMA_TABLE* rgbData, int32_t MapMode);
    // The table is sent as a raw memory image of three 386-byte channels, 1158 bytes, and a parcel
    // pads to a multiple of four. Reordering or resizing the channels would therefore change what
    // the service receives.
    bool setScalerGammaTable(GAMMA_TABLE* gammaTable);
    void SetGammaOnOff(bool bEnable);
    bool GetGammaOnOff();
    int32_t GetCurrentFacGammaIndex();
    void SetFacGammaTableByIndex(int8_t u8Index);
    int32_t GetCurrentFacDLCCurveIndex();
    void SetFacDLCCurveByIndex(int8_t u8Index);
    bool GetDLCOnOff();
    int32_t GetDither();
    void SetDither(int8_t u8Dither);
    void setFacTestPatternColor(int8_t u8MuteColor);
    void GetFacColorSpaceRegValue(int32_t* u32ColorSpaceSetting, bool bEnable);
    void SetFacColorSpace_Brightness(int32_t* u32ColorSpaceBrightness);
    void SetFacColorSpace_Hue(int32_t* u32ColorSpaceHue);
    void SetFacColorSpace_Saturation(int32_t* u32ColorSpaceSaturation);

    // HDR, ultra black and white, and SWDR.
    bool getHdrLevel(E_HDR_LEVEL* pLevel, int32_t eWin);
    bool setHdrLevel(E_HDR_LEVEL enlevel, int32_t eWin);
    bool getAutoDetectHdrLevel(int32_t eWin);
    bool setAutoDetectHdrLevel(bool bAuto, int32_t eWin);
    bool IsHdrEnable(int32_t eWin);
    // The caller's request (token first) goes unchanged; the answer lands in
    // `reply`. True only when the transaction went through.
    bool getHdrAttributes(const Parcel& data, Parcel* reply);
    // The result speaks for the transport alone; the service's own answer has to be read from
    // `reply`. No token is added on the way, so the caller must write it before any argument.
    bool setHdrAttributes(const Parcel& data, Parcel* reply);
    ST_ULTRA_BLACK_WHITE getUltraBlackWhite();
    bool setUltraBlackWhite(ST_ULTRA_BLACK_WHITE stUltraBlackWhite);
    uint16_t getPQDelayTime(int32_t eWin);
    bool getSwdrInfo(uint16_t* pu16SwdrIndex, uint16_t* pu16SupportedCount, int32_t enWin);
    bool setSwdrLevel(uint16_t u16SwdrIndex, int32_t enWin);
    bool getSwdrLevel(uint16_t* pu16SwdrIndex, int32_t enWin);

    // PQ model, advance colour and gamma IRE.
    bool getPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t* pu8Status);
    bool setPqStatus(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId, uint8_t u8Status);
    bool resetPq(EN_LUMO_PQ_TYPE enType, uint32_t u32WinId);
    // The structure is both query and answer. Before the call, set the model, window and length
    // and point ps32Min and ps32Max at arrays of that length: for u8Length 7, two arrays of seven
    // int32_t each.
    bool getPqRange(ST_LUMO_PQ_RANGE_INFO* pstInfo);
    bool setPqValue(EN_LUMO_PQ_MODEL enModel, EN_LUMO_PQ_MODELITEM enModelItem, uint32_t u32WinId,
                    int32_t s32Value);
    // The length is eight bits wide, so 255 is the largest that can be passed; 256 would arrive as
    // 0.
    bool getPqValue(EN_LUMO_PQ_MODEL enModel, uint32_t u32WinId, int32_t* ps32Value,
                    uint8_t u8Length);
    bool setAdvanceColor(uint8_t u8Value, EN_LUMO_ADVANCE_COLOR_TYPE enColorType,
                         EN_LUMO_HSB_TYPE enHsbType);
    bool setAdvanceColorEnable(bool bEnable);
    // Values are set as 8 bits but read back as 16, so the buffer must consist of uint16_t
    // elements. getGamma differs from setGamma in the same way.
    bool getAdvanceColor(uint16_t* pu16advColor, uint8_t u8Length, EN_LUMO_HSB_TYPE enHsbType);
    bool getAdvanceColorEnable(bool* pbEnable);
    bool getAdvanceColorIniSetting(ST_LUMO_ADVANCED_COLOR_SETTING* pstColorSetting);
    bool resetAdvanceColor();
    bool setGamma(uint8_t u8Value, EN_LUMO_GAMMATABLE_TYPE enColor);
    // The steps run from 0 to 9, with 50 IRE as 4, but the off value is 65535. Check for it before
    // using the enumerator as an index, and keep it wider than a signed 16-bit value.
    bool setIrePattern(EN_LUMO_GAMMA_IRE_TYPE enIre);
    bool setGammaEnable(bool bEnable);
    bool getGamma(uint16_t* pu16GammaFactor, uint8_t u8Length, EN_LUMO_GAMMATABLE_TYPE enColor);
    bool getGammaEnable(bool* pbEnable);
    bool getGammaIniSetting(ST_LUMO_IRE_SETTING* pstIreSetting);
    bool resetGamma();

    ~PictureManager() override;

private:
    // Private so that objects come from Pattern::create, which puts them under reference counting
    // from the start.
    PictureManager() = default;

    // The lock, the service reference and the death notifier are static, hence common to all
    // PictureManager objects in the process. Resetting the service reference for one object
    // affects the others.
    static Mutex mLock;
    static sp<IPictureManagerService> mPictureManagerService;
    static sp<DeathNotifier> mDeathNotifier;
    // Belongs to one object, unlike the static service reference: each facade has its own
    // operations interface and its own listener.
    lumo::GuardedInterface<IPictureManager> mPictureManager;
    sp<PictureManagerListener> mListener;

    // Adapter that tells the shared lumo templates which types and storage to use. As a nested
    // struct it may reach the private members of PictureManager, so these need not be made public.
    struct Pattern {
        using Facade = PictureManager;
        using Service = IPictureManagerService;
        using Interface = IPictureManager;
        using Listener = PictureManagerListener;
        static const lumo::ServiceTexts& texts();
        // The accessors here return references, not copies, so that the templates lock the one
        // real mutex and can replace the stored pointers in place.
        static Mutex& lock() { return mLock; }
        static sp<Service>& service() { return mPictureManagerService; }
        static sp<DeathNotifier>& deathNotifier() { return mDeathNotifier; }
        static lumo::GuardedInterface<Interface>& iface(Facade& x) { return x.mPictureManager; }
        static sp<Listener>& listener(Facade& x) { return x.mListener; }
        // The new object goes straight into an sp, whose count then governs its lifetime; it must
        // not be deleted by hand.
        static sp<Facade> create() { return new PictureManager(); }
    };
    using Client = lumo::ClientPattern<Pattern>;
};

}  // namespace android
