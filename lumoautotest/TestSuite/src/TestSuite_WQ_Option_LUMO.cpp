/*
 * Checks three settings of the TV: the menu language, the signal information and the aspect ratio.
 * run() calls the three cases in turn and returns 1 only when all pass. The language and aspect
 * cases write a setting and judge it by reading it back, while the signal case only reads. Each
 * case reports its start and its pass or fail through the shared AT_Case functions and adds one to
 * Count.
 */
#include "TestSuite_WQ_Option_LUMO.h"

#include <unistd.h>

#include <cstdio>

#include "AT_Print_LUMO.h"
#include "AT_Types_LUMO.h"
#include "ServiceConnection.h"
#include "TestSuite_Common_LUMO.h"

using android::String8;
using android::TvManager;

namespace {

// Tried in this order by wq_option_004_Run, which stops at the first ratio that does not read
// back.
const int aspectRatioType[] = {E_AR_16x9,           E_AR_4x3,          E_AR_16x9_Combind,
                               E_AR_16x9_PillarBox, E_AR_16x9_PanScan, E_AR_4x3_LetterBox};

}  // namespace

TestSuite_WQ_Option_LUMO::TestSuite_WQ_Option_LUMO() {
    testSuiteName = "TestSuite_WQ_Option_LUMO";
    // Each case adds 1, so Count is 6 after the first run(); run() does not reset it.
    Count = 3;
}

TestSuite_WQ_Option_LUMO::~TestSuite_WQ_Option_LUMO() {}

int32_t TestSuite_WQ_Option_LUMO::run() {
    puts("\33[1;33m[KEMT]wq_option_002:\33[1;33m");
    // The results are kept in variables so that a failed case does not stop the later ones.
    const bool language = wq_option_002_Run();
    puts("\33[1;33m[KEMT]wq_option_003:\33[1;33m");
    const bool signal = wq_option_003_Run();
    puts("\33[1;33m[KEMT]wq_option_004:\33[1;33m");
    const bool aspect = wq_option_004_Run();
    if (language && signal && aspect) {
        puts("\33[1;37m[KEMT]==============VerifyTestSuite_WQ_Option_LUMO pass========================\33[1;37m");
        return 1;
    }
    puts("\33[1;37m[KEMT]==============VerifyTestSuite_WQ_Option_LUMO fail========================\33[1;37m");
    return 0;
}

bool TestSuite_WQ_Option_LUMO::wq_option_002_Run() {
    AT_CaseStart(testSuiteName, "wq_option_002_Run");
    Count += 1;
    TvManager::setInputSource(EN_AT_INPUT_SOURCE_DTV);
    sleep(3);

    String8 code("por");
    int language = E_LANGUAGE_PORTUGUESE;
    printf("\33[0;37m[KEMT][wq_option_002_Run]language = %s\33[0;37m\n", code.c_str());
    printf("\33[0;37m[KEMT][wq_option_002_Run]%d ,%d\33[0;37m\n", language,
           TvManager::getCurrentLanguageIndex(code));
    TvManager::setLanguage(language);
    // The index read back decides, not the answer of setLanguage.
    if (TvManager::getCurrentLanguageIndex(code) != E_LANGUAGE_PORTUGUESE) {
        puts("\33[0;35m[KEMT][wq_option_002]FAIL\33[0;35m");
        AT_CaseFail(testSuiteName, "wq_option_002_Run", "set E_LANGUAGE_PORTUGUESE fail", OwnerName);
        return false;
    }

    // English comes second, so a passing case leaves the TV in English; a failure with Portuguese
    // returns before this switch.
    code = "eng";
    language = E_LANGUAGE_ENGLISH;
    TvManager::setLanguage(language);
    printf("\33[0;37m[KEMT][wq_option_002_Run]language = %s\33[0;37m\n", code.c_str());
    printf("\33[0;37m[KEMT][wq_option_002_Run]%d ,%d\33[0;37m\n", language,
           TvManager::getCurrentLanguageIndex(code));
    if (TvManager::getCurrentLanguageIndex(code) != E_LANGUAGE_ENGLISH) {
        puts("\33[0;35m[KEMT][wq_option_002]FAIL\33[0;35m");
        AT_CaseFail(testSuiteName, "wq_option_002_Run", "set E_LANGUAGE_ENGLISH fail", OwnerName);
        return false;
    }
    puts("\33[0;35m[KEMT][wq_option_002]PASS\33[0;35m");
    AT_CasePass(testSuiteName, "wq_option_002_Run");
    return true;
}

bool TestSuite_WQ_Option_LUMO::wq_option_003_Run() {
    AT_CaseStart(testSuiteName, "wq_option_003_Run");
    Count += 1;
    // Without a reading the record says "no signal information".
    ProgramSignalInfo info{};
    // Value initialisation leaves rfNumber at 0, which would pass the test below, so -1 is set to
    // mark a missing reading.
    info.rfNumber = -1;
    if (AT_HAS_SERVICE(pPlayerImpl, "PlayerImpl")) pPlayerImpl->getCurrentSignalInformation(info);

    printf("\33[0;37m[KEMT][wq_option_003] rfNumber= %d \33[0;37m\n", info.rfNumber);
    printf("\33[0;37m[KEMT][wq_option_003] modulationMode= %d \33[0;37m\n", info.modulationMode);
    printf("\33[0;37m[KEMT][wq_option_003] amMode= %d \33[0;37m\n", info.amMode);
    printf("\33[0;37m[KEMT][wq_option_003] quality= %d \33[0;37m\n", info.quality);
    printf("\33[0;37m[KEMT][wq_option_003] strength= %d \33[0;37m\n", info.strength);
    printf("\33[0;37m[KEMT][wq_option_003] symbolRate= %d \33[0;37m\n", info.symbolRate);
    printf("\33[0;37m[KEMT][wq_option_003] networkName=\"%s\"\33[0;37m\n", info.networkName.c_str());

    if (info.rfNumber == -1) {
        puts("\33[0;35m[KEMT][wq_option_003]FAIL\33[0;35m");
        AT_CaseFail(testSuiteName, "wq_option_003_Run", "get Signal Information fail", OwnerName);
        return false;
    }
    puts("\33[0;35m[KEMT][wq_option_003]PASS\33[0;35m");
    AT_CasePass(testSuiteName, "wq_option_003_Run");
    return true;
}

bool TestSuite_WQ_Option_LUMO::wq_option_004_Run() {
    AT_CaseStart(testSuiteName, "wq_option_004_Run");
    Count += 1;
    puts(testSuiteName);
    // Without the picture service every read gives the facade's default, -1.
    const bool held = AT_HAS_SERVICE(pPictureManager, "PictureManager");
    for (int ratio : aspectRatioType) {
        if (held) pPictureManager->setAspectRatio(ratio);
        printf("aspect Ratio:%d %s %s %d\n", ratio, __FILE__,
               "bool TestSuite_WQ_Option_LUMO::wq_option_004_Run()", __LINE__);
        sleep(1);
        const int32_t read = held ? pPictureManager->getAspectRatio() : -1;
        // One mismatch ends the case: if the third ratio does not read back, the remaining three
        // are not tried.
        if (read != ratio) {
            puts("\33[0;35m[KEMT][wq_option_004]FAIL\33[0;35m");
            AT_CaseFail(testSuiteName, "wq_option_004_Run", "Check AspectRatio fail", OwnerName);
            return false;
        }
        // Goes back to the default after each match, so the next ratio is set from the same state.
        // A mismatch returns earlier and skips this reset.
        pPictureManager->setAspectRatio(E_AR_DEFAULT);
    }
    puts("\33[0;35m[KEMT][wq_option_004]PASS\33[0;35m");
    AT_CasePass(testSuiteName, "wq_option_004_Run");
    return true;
}
