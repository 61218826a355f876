/*
 * Fills the simulated TV with its starting state: available inputs, TV type, current program and
 * profile times. It also creates the shared channel store and player service; tuner stays null
 * here.
 */
#include "Model.h"

#include <cstring>

#include "ChannelService.h"
#include "Clock.h"
#include "PlayerService.h"
#include "ScanService.h"

namespace tvsim {

Model::Model() {
    for (int32_t s : {kSourceVga, kSourceAtv, kSourceCvbs, kSourceYpbpr, kSourceHdmi, kSourceHdmi2,
                      kSourceHdmi3, kSourceDtv, kSourceStorage}) {
        // Inputs not listed keep 0, meaning absent.
        tv.sources[s] = 1;
    }
    // An ATSC set with cable and ISDB routes besides.
    tv.info = TvTypeInfo{1, 1, 8, 1, 0, 1, {8, 2, 16, 0}};
    // Index 0 selects the first route, 8.
    tv.dtvRoute = 0;

    DTV_SPECIFIC_PROGINFO& p = tv.program;
    p.m_sServiceName = android::String8("Lumo News HD");
    p.m_u32Number = 1;
    p.m_u16Width = kProgramPicture.width;
    p.m_u16Height = kProgramPicture.height;
    p.m_u16FrameRate = kProgramPicture.frameRate;
    p.m_bInterlace = kProgramPicture.interlaced;
    p.m_eServiceType = 1;
    // Copies the three letters without a terminating zero.
    memcpy(p.aISOLangInfo, "eng", 3);
    p.aISOLangInfo_IsValid = 1;
    p.u16AudPID = 0x44;
    p.u8AudType = 1;
    p.m_eVideoType = 2;  // H.264
    p.m_bHD = true;
    p.m_u8AudioTrackNum = 2;
    p.m_u8SubtitleNum = 1;
    p.m_bCCService = true;
    p.m_enAspectRatio = 1;
    p.m_enGenreType = 2;

    uint32_t now = nowMs();
    tv.profile.m_u32SC_setinputsourcestart = now;
    tv.profile.m_u32SC_unmute = now;
    tv.profile.cur_vpid = 0x41;

    channels = new ChannelStore();
    channels->setSourceKind(ProgramKind::kDtv);
    player = new PlayerService();
}

// Defined here because Model.h only forward-declares the classes its sp members release.
Model::~Model() = default;

}  // namespace tvsim
