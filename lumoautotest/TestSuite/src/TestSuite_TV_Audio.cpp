/*
 * Checks the audio service by writing a setting through pAudioManager, reading it back and
 * comparing the two. run() drives three cases in order, covering volume, language and sound
 * effect, with a one-second sleep after each. Every case reports its start and its pass or fail
 * through the AT_Case helpers, raises Count by one and returns a bool that run() folds into a 1 or
 * 0 result. The cases change live settings and do not restore the earlier values.
 */
#include "TestSuite_TV_Audio.h"

#include <unistd.h>

#include <cstdio>

#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

namespace {

constexpr int32_t kSoundPath = 1;
// Must stay nonzero: Audio_002_Run starts from language 0, so a value of 0 here would let the case
// pass without a client.
constexpr int32_t kLanguage = 17;
constexpr int32_t kEffectType = 3;

// The audio client's defaults when it holds no interface: volume 0,
// language 0, effect 0.
int8_t volumeOf(int32_t path) { return pAudioManager != nullptr ? pAudioManager->getAudioVolume(path) : 0; }

}  // namespace

TestSuite_TV_Audio::TestSuite_TV_Audio() {
    testSuiteName = "TestSuite_TV_Audio";
}

TestSuite_TV_Audio::~TestSuite_TV_Audio() {}

int32_t TestSuite_TV_Audio::run() {
    puts("Run Audio test\n");
    AT_HAS_SERVICE(pAudioManager, "AudioManager");
    bool all = Audio_001_Run();
    sleep(1);
    // The case call stands left of && so that it runs even after an earlier failure. With all
    // already false, "all && Audio_002_Run()" would short-circuit and skip the case.
    all = Audio_002_Run() && all;
    sleep(1);
    all = Audio_003_Run() && all;
    sleep(1);
    return all ? 1 : 0;
}

bool TestSuite_TV_Audio::Audio_001_Run() {
    AT_CaseStart(testSuiteName, "Audio_001_Run");
    Count += 1;
    puts("[DZU][Audio] Audio_001_Run volume 100 Test Start. ============================== ");
    const char* reason;
    if (pAudioManager != nullptr) pAudioManager->setAudioVolume(kSoundPath, 100);
    // Testing 100 before 0 matters, because volumeOf gives 0 when the pointer is null. A null
    // client fails here (0 != 100) and never reaches the volume 0 check, which it would pass. 100
    // also fits the int8_t that volumeOf returns, whose maximum is 127.
    if (volumeOf(kSoundPath) != 100) {
        printf("[DZU][Audio] Audio_001_Run Test volume 100 fail fail fail . Result=%d ======================= \n\n", 0);
        reason = "volume 100 fail";
    } else {
        AT_CasePass(testSuiteName, "Audio_001_Run");
        printf("[DZU][Audio] Audio_001_Run Test volume 100 End. Result=%d ======================= \n\n", 1);
        printf("[DZU][Audio] Audio_001_Run - Change Volume. ============================================\n");
        puts("[DZU][Audio] Audio_001_Run volume 0 Test Start. ============================== ");
        if (pAudioManager != nullptr) pAudioManager->setAudioVolume(kSoundPath, 0);
        if (volumeOf(kSoundPath) == 0) {
            AT_CasePass(testSuiteName, "Audio_001_Run");
            printf("[DZU][Audio] Audio_001_Run Test volume 0 End. Result=%d ======================= \n\n", 1);
            return true;
        }
        printf("[DZU][Audio] Audio_001_Run Test volume 0 fail fail fail . Result=%d ======================= \n\n", 0);
        reason = "volume 0 fail";
    }
    // Both failing branches meet here, with reason set by whichever check failed.
    AT_CaseFail(testSuiteName, "Audio_001_Run", reason, OwnerName);
    printf("[DZU][Audio] Audio_001_Run Test volume fail fail fail . Result=0 ======================= \n");
    return false;
}

bool TestSuite_TV_Audio::Audio_002_Run() {
    AT_CaseStart(testSuiteName, "Audio_002_Run");
    Count += 1;
    puts("[DZU][Audio] Audio_002_Run Test Start. ============================== ");
    int32_t language = 0;
    if (pAudioManager != nullptr) {
        pAudioManager->setAudioLanguage1(kLanguage);
        language = pAudioManager->getAudioLanguage1();
    }
    if (language == kLanguage) {
        AT_CasePass(testSuiteName, "Audio_002_Run");
        printf("[DZU][Audio] Audio_002_Run Test End. Result=%d ======================= \n\n", 1);
        return true;
    }
    printf("[DZU][Audio] Audio_002_Run Test fail fail fail. Result=%d ======================= \n\n", 0);
    AT_CaseFail(testSuiteName, "Audio_002_Run", "setAudioLanguage1  fail", OwnerName);
    return false;
}

bool TestSuite_TV_Audio::Audio_003_Run() {
    AT_CaseStart(testSuiteName, "Audio_003_Run");
    Count += 1;
    puts("[DZU][Audio] Audio_003_Run Test Start. ============================== ");
    int32_t effect = 0;
    if (pAudioManager != nullptr) {
        pAudioManager->enableBasicSoundEffect(kEffectType, true);
        // The empty braces value-initialise the record, so only balance needs setting before it is
        // sent.
        DtvSoundEffect record{};
        record.balance = 1;
        pAudioManager->setBasicSoundEffect(kEffectType, record);
        effect = pAudioManager->getBasicSoundEffect(kEffectType);
    }
    // The getter's result is compared with the balance of 1 written above; a null client leaves
    // effect at 0 and fails.
    if (effect == 1) {
        AT_CasePass(testSuiteName, "Audio_003_Run");
        printf("[DZU][Audio] Audio_003_Run Test End. Result=%d ======================= \n\n", 1);
        return true;
    }
    printf("[DZU][Audio] Audio_003_Run Test fail fail fail. Result=%d ======================= \n\n", 0);
    AT_CaseFail(testSuiteName, "Audio_003_Run", "getBasicSoundEffect  fail", OwnerName);
    return false;
}
