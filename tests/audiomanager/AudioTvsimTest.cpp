// The audio client against the tvsim program, as the audio and ATV suites
// reach it: their settings read back, the shared-memory blocks, the death of
// the program.
#include <vector>

#include <audiomanager/AudioManager.h>
#include <gtest/gtest.h>

#include "TvsimFixture.h"

using namespace android;

namespace {

using AudioTvsim = tvsimtest::TvsimTest;

TEST_F(AudioTvsim, SuiteSettingsReadBackAndBlocksCross) {
    start();
    sp<AudioManager> audio = AudioManager::connect();
    ASSERT_NE(audio, nullptr);

    // The ATV suite steps the volume of path 0 within 0 to 100.
    int8_t volume = audio->getAudioVolume(0);
    EXPECT_GE(volume, 0);
    EXPECT_LE(volume, 100);
    audio->setAudioVolume(0, int8_t(volume + 1));
    EXPECT_EQ(audio->getAudioVolume(0), volume + 1);

    audio->setAudioVolume(1, 100);
    EXPECT_EQ(audio->getAudioVolume(1), 100);
    audio->setAudioVolume(1, 0);
    EXPECT_EQ(audio->getAudioVolume(1), 0);
    audio->setAudioLanguage1(17);
    EXPECT_EQ(audio->getAudioLanguage1(), 17);
    DtvSoundEffect effect{};
    effect.balance = 1;
    audio->enableBasicSoundEffect(3, true);
    audio->setBasicSoundEffect(3, effect);
    EXPECT_EQ(audio->getBasicSoundEffect(3), 1);

    std::vector<uint8_t> params = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(audio->setAdvancedSoundEffectParameter(2, params.data(), 8), 1);
    std::vector<uint8_t> back(8, 0);
    EXPECT_EQ(audio->getAdvancedSoundEffectParameter(2, back.data(), 8), 1);
    EXPECT_EQ(back, params);

    killTvsim();
    EXPECT_TRUE(lumo::test::waitUntil([&] { return audio->checkAtvSoundSystem() == -1; }))
        << "the death notice empties the facade";
    EXPECT_EQ(audio->getAudioVolume(1), 0);
    EXPECT_EQ(audio->getAudioLanguage1(), 0);
    audio->disconnect();
}

}  // namespace
