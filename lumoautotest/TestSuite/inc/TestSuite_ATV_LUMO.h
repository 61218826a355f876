// ATV suite: auto and manual tuning for the UK, the US and Brazil, clearing
// the list, direct tuning, zapping, volume steps and test frequencies (not
// registered; run calls four of the cases).
#pragma once

#include <cstdint>
#include <vector>

#include "TestSuite_Base_LUMO.h"

class TestSuite_ATV_LUMO : public TestSuite_Base_LUMO {
public:
    TestSuite_ATV_LUMO();
    ~TestSuite_ATV_LUMO() override;

    int32_t run() override;

    // Auto tuning, waited for by polling the scan service (bounded); with
    // clearAll it is started and ended at once.
    void startATVAutoTuning(bool clearAll, int country);
    void startATVManualTuning(int freq, int country);
    // Prints the first serviceCnt programs; the number of analogue ones.
    int getATVServiceCountInList(int serviceCnt);
    std::vector<int32_t> getChannelNumberList();

    bool UK_ATV_001_Run();
    bool UK_ATV_002_Run();
    bool UK_ATV_003_Run();
    bool US_ATV_001_Run();
    bool US_ATV_002_Run();
    bool US_ATV_003_Run();
    bool US_ATV_004_Run();
    bool US_ATV_005_Run();
    bool US_ATV_006_Run();
    bool ATV_001_003_Run();
    bool ATV_006_007_008_009_010_Run();
    bool ATV_012_013_014_015_Run();

private:
    void caseStart(const char* caseName);
    void caseEnd(const char* caseName, int result);
    // changeToFirstService(2, 4) and the two count notices; the ATV count.
    int32_t counts(int32_t* dtvCount = nullptr);
    // Both frequency-presence cases.
    bool frequencyPresence(const char* caseName, const int32_t* freqs, const char* const* subCases,
                           int nFreqs, const char* soundSubCase, bool failLineOnSource, bool goOnWithoutPrograms);
};
