// Records that one codec writes and reads (a FieldCodec field list or a
// hand-written lumo::Codec used by proxy and stub alike). A round trip
// through such a codec cannot see two fields swapped, so every record listed
// here needs two rows that check raw words in the protocol's field order,
// all fields distinct:
//   LUMO_RAW_WORDS_TEST(Record, Written) - words the codec put on the wire;
//   LUMO_RAW_WORDS_TEST(Record, Read)    - fields the codec took from words.
// LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("library") in that library's wire
// test binary fails while one of its records lacks a row, and the test
// SharedRecords.EveryRecordCodecIsListed fails while a codec in the sources
// is missing from this list.
#pragma once

#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace lumo::test {

struct SharedRecord {
    const char* library;  // the test binary's library
    const char* record;   // the record type, without namespace or template arguments
};

// clang-format off
inline constexpr SharedRecord kSharedRecords[] = {
    {"tvmanager", "TvTypeInfo"},
    {"tvmanager", "TvUsbUpgradeCfg"},
    {"tvmanager", "DTV_SPECIFIC_PROGINFO"},
    {"tvmanager", "ST_PROFILE_CONTAINER"},
    {"channelmanager", "ProgramInfoQueryCriteria"},
    {"channelmanager", "ChannelInfo"},
    {"channelmanager", "ProgramInfo"},  // one field list for its three orders, not a Codec
    {"scanmanagerimpl", "AtvProgramData"},
    {"scanmanagerimpl", "DtvNetworkRegionInfo"},
    {"scanmanagerimpl", "ST_SI_SGT_BASIC_SERVICE_LIST_INFO"},
    {"subtitlemanager", "MenuSubtitleService"},
    {"subtitlemanager", "DtvSubtitleInfo"},
    {"picturemanager", "PQL_COLOR_TEMP_DATA"},
    {"picturemanager", "PQL_COLOR_TEMPEX_DATA"},
    {"picturemanager", "St_Timing_Info"},
    {"picturemanager", "GET_RGB_DATA"},
    {"picturemanager", "Screen_Pixel_Info"},
    {"picturemanager", "ST_ULTRA_BLACK_WHITE"},
    {"picturemanager", "ST_LUMO_ADVANCED_COLOR_SETTING"},
    {"picturemanager", "ST_LUMO_IRE_SETTING"},
    {"picturemanager", "GAMMA_TABLE"},
    {"audiomanager", "DtvSoundEffect"},
    {"audiomanager", "AdvancedSoundParam"},
    {"audiomanager", "AudioOutParameter"},
    {"pipmanager", "PipVideoWindowType"},
    {"timermanager", "ST_TIME"},
    {"timermanager", "tm"},
    {"timermanager", "TimerOnTimeTvDes"},
    {"timermanager", "EpgFields"},
    {"playerimpl", "stAtvEventScan"},
    {"playerimpl", "stDtvEventScan"},
    {"playerimpl", "stHbbtvEventInfo"},
    {"playerimpl", "VideoArcInfo"},
    {"playerimpl", "VideoInfo"},
    {"playerimpl", "AudioInfo"},
    {"playerimpl", "DtvAudioInfo"},
    {"playerimpl", "RfInfo"},
    {"playerimpl", "DvbMuxInfo"},
    {"playerimpl", "DTV_stCaptionSettingOption_Type"},
    {"playerimpl", "ProgramSignalInfo"},
    {"playerimpl", "KapiPsipEasLocationCode"},
    {"playerimpl", "KapiPsipEasExcetion"},
    {"playerimpl", "MwAtscEasInfo"},
    {"playerimpl", "Dtv_Demod_Version"},
    {"playerimpl", "Dtv_Demod_DVBT_info"},
    {"playerimpl", "Dtv_Demod_DVBC_info"},
    {"playerimpl", "Dtv_DVBS_Satellite_Info"},
    {"playerimpl", "Dtv_DVBS_Transponder_Info"},
    {"playerimpl", "Dtv_DVBS_Location_Info"},
};
// clang-format on

// The raw-word rows this test binary holds, as (record, direction).
std::set<std::pair<std::string, std::string>>& rawWordRows();
bool addRawWordRow(const char* record, const char* direction);

// Fails for every record of `library` that lacks one of its two rows.
void expectRawWordRowsFor(const char* library);

}  // namespace lumo::test

#define LUMO_RAW_WORDS_TEST(Record, Direction)                                             \
    static_assert(sizeof(#Direction) == sizeof("Read") || sizeof(#Direction) == sizeof("Written"), \
                  "direction is Read or Written");                                         \
    [[maybe_unused]] static const bool lumo_raw_words_##Record##_##Direction =             \
        ::lumo::test::addRawWordRow(#Record, #Direction);                                  \
    TEST(RawWords, Record##_##Direction)

#define LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS(library) \
    TEST(RawWords, EverySharedRecordOfTheLibraryHasBothRows) { ::lumo::test::expectRawWordRowsFor(library); }
