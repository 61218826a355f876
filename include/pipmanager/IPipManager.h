// Operations interface of the PIP service.
#pragma once

#include <binder/IInterface.h>
#include <binder/Parcel.h>
#include <common/LUMO_InterfaceWrapper.h>
#include <pipmanager/PipManagerType.h>

namespace android {

// Carries PIP, POP and traveling-mode commands between processes over binder. A call on
// BpPipManager is packed into a Parcel and arrives at BnPipManager::onTransact, which unpacks it
// and calls the matching operation; the service implements the operations in a subclass. Results
// come back as return values or through pointer arguments filled from the reply. Events take the
// separate IPipManagerClient interface. Proxy and stub have to agree on transaction codes and
// argument order, so a change to an operation concerns both.
class IPipManager : public IInterface, public LumoInterfaceWrapper {
public:
    // Declares the descriptor and asInterface(), which need a matching IMPLEMENT_META_INTERFACE in
    // one source file. In the service's own process asInterface() gives the local object instead
    // of a proxy, so pointer arguments then reach the implementation directly.
    DECLARE_META_INTERFACE(PipManager);

    virtual void disconnect() = 0;
    virtual bool disablePip(int32_t eWin) = 0;
    virtual bool disablePop(int32_t eWin) = 0;
    virtual bool finalizeTravelingMode(int32_t enEngineType) = 0;
    virtual bool isPipModeEnabled() = 0;
    // parraySize receives the number of entries. A reply count of 101 exceeds
    // kPipMaxSubInputSources, so the proxy stores 0 there and answers false, while a count of 100
    // still passes.
    virtual bool getPipSupportedSubInputSourceList(int32_t pipMode, bool* psubInputSourceList,
                                                   int32_t* parraySize) = 0;
    // The window goes by value and travels as four int32, 16 bytes, in the order x, y, width,
    // height.
    virtual int32_t enablePipMm(int32_t eMainInputSrc, PipVideoWindowType dispWinType) = 0;
    virtual int32_t enablePipTv(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                PipVideoWindowType dispWinType) = 0;
    virtual int32_t enablePopMm(int32_t eMainInputSrc) = 0;
    virtual int32_t enablePopTv(int32_t eMainInputSrc, int32_t eSubInputSrc) = 0;
    // The record crosses as its 56-byte memory image behind a size word, so both processes must be
    // built with the same layout; the asserts in PipManagerType.h stop a build that changes it.
    virtual int32_t initTravelingModeTv(PipTravelingModeInfo* pstTravelConfig,
                                        int32_t enEngineType) = 0;
    virtual bool isPipSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) = 0;
    virtual bool isPopSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) = 0;
    virtual bool isTravelingModeSupported(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                          int32_t enEngineType) = 0;
    virtual bool setPipSubWindow(PipVideoWindowType dispWinType) = 0;
    virtual bool startTravelingMode(int32_t enEngineType) = 0;
    virtual bool stopTravelingMode(int32_t enEngineType) = 0;
    virtual void FrameProcessDone(uint32_t index, int32_t enEngineType) = 0;
    virtual bool setMemoryTravelingConfig(PipMemoryTravelingInfo* pstMemInfo,
                                          int32_t enEngineType) = 0;
    virtual void setPipDisplayFocusWindow(int32_t eWin) = 0;
    virtual int32_t getPipMode() = 0;
    virtual void setDebugMode(bool mode) = 0;
    virtual bool GetTravelingEngineCaps(PipTravelingEngineCaps* pstTravelingCaps,
                                        int32_t enEngineType) = 0;
    virtual void enablePreviewMode() = 0;
    virtual void disablePreviewMode() = 0;
    virtual void setFirstPreviewModeInputSource(int32_t enInputSource) = 0;
};

// Most entries of a sub-input source list on the wire, both ways.
constexpr int32_t kPipMaxSubInputSources = 100;

class BpPipManager : public BpInterface<IPipManager> {
public:
    explicit BpPipManager(const sp<IBinder>& impl);

    void disconnect() override;
    bool disablePip(int32_t eWin) override;
    bool disablePop(int32_t eWin) override;
    bool finalizeTravelingMode(int32_t enEngineType) override;
    bool isPipModeEnabled() override;
    // A reply count outside 0..kPipMaxSubInputSources stores 0 and answers
    // false; null pointers send nothing and answer false.
    bool getPipSupportedSubInputSourceList(int32_t pipMode, bool* psubInputSourceList,
                                           int32_t* parraySize) override;
    int32_t enablePipMm(int32_t eMainInputSrc, PipVideoWindowType dispWinType) override;
    int32_t enablePipTv(int32_t eMainInputSrc, int32_t eSubInputSrc,
                        PipVideoWindowType dispWinType) override;
    int32_t enablePopMm(int32_t eMainInputSrc) override;
    int32_t enablePopTv(int32_t eMainInputSrc, int32_t eSubInputSrc) override;
    int32_t initTravelingModeTv(PipTravelingModeInfo* pstTravelConfig,
                                int32_t enEngineType) override;
    bool isPipSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) override;
    bool isPopSupported(int32_t eMainInputSrc, int32_t eSubInputSrc) override;
    bool isTravelingModeSupported(int32_t eMainInputSrc, int32_t eSubInputSrc,
                                  int32_t enEngineType) override;
    bool setPipSubWindow(PipVideoWindowType dispWinType) override;
    bool startTravelingMode(int32_t enEngineType) override;
    bool stopTravelingMode(int32_t enEngineType) override;
    void FrameProcessDone(uint32_t index, int32_t enEngineType) override;
    bool setMemoryTravelingConfig(PipMemoryTravelingInfo* pstMemInfo,
                                  int32_t enEngineType) override;
    void setPipDisplayFocusWindow(int32_t eWin) override;
    int32_t getPipMode() override;
    void setDebugMode(bool mode) override;
    bool GetTravelingEngineCaps(PipTravelingEngineCaps* pstTravelingCaps,
                                int32_t enEngineType) override;
    void enablePreviewMode() override;
    void disablePreviewMode() override;
    void setFirstPreviewModeInputSource(int32_t enInputSource) override;
};

// Still abstract: it supplies the dispatch, and a service class derives from it to implement the
// operations.
class BnPipManager : public BnInterface<IPipManager> {
public:
    // Remote calls enter here on a binder thread of the service process, possibly several at once,
    // so state shared by the operations needs its own locking.
    status_t onTransact(uint32_t code, const Parcel& data, Parcel* reply,
                        uint32_t flags = 0) override;
};

}  // namespace android
