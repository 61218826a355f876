// Records of the subtitle client.
#pragma once

#include <cstdint>

// One subtitle service of the current program.
struct MenuSubtitleService {
    uint32_t eLanguage;
    uint32_t enSubtitleType;
    uint8_t u8RefCount;
    unsigned char StringCodes[4];
};

// Subtitle information of the current program: the first
// subtitleServiceNumber entries (at most 24) are valid.
struct DtvSubtitleInfo {
    MenuSubtitleService m_pSubtitle_services[24];
    int32_t currentSubtitleIndex;
    int32_t subtitleServiceNumber;
    bool subtitleOn;
};
