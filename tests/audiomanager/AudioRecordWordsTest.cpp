// The audio records that one codec writes and reads, against the words the
// protocol fixes, every field its own value: Written checks the real proxy's
// request, Read what the real stub hands the service from exactly those words.
#include <cstring>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "AudioDoubles.h"
#include "SharedRecords.h"

using namespace android;
using namespace audiotest;
using lumo::test::isCall;
using lumo::test::ProxyOver;

namespace {

// Each int32 field its declaration position, from 1.
template <typename T>
T byPosition() {
    static_assert(sizeof(T) % 4 == 0, "int32 fields only");
    T v;
    int32_t* fields = reinterpret_cast<int32_t*>(&v);
    std::iota(fields, fields + sizeof(T) / 4, 1);
    return v;
}

// The effect's scalar settings in their own order, the five equaliser levels,
// then gain, Gc and Q of the five parametric bands (by declaration position).
std::vector<int32_t> effectWords() {
    std::vector<int32_t> w = {10, 35, 5, 4, 7, 9, 3, 1, 2, 32, 33, 34, 11, 8, 6};
    for (int32_t v = 12; v <= 31; ++v) w.push_back(v);
    return w;
}

std::vector<int32_t> withLead(int32_t lead, std::vector<int32_t> words) {
    words.insert(words.begin(), lead);
    return words;
}

sp<AudioOpsDouble> served(uint32_t code, const std::vector<int32_t>& request) {
    sp<AudioOpsDouble> service = new AudioOpsDouble();
    Parcel data, reply;
    data.writeInterfaceToken(IAudioManager::descriptor);
    for (int32_t w : request) data.writeInt32(w);
    EXPECT_EQ(service->transact(code, data, &reply), NO_ERROR);
    return service;
}

std::vector<int32_t> advancedWords() {
    std::vector<int32_t> w(112);
    std::iota(w.begin(), w.end(), 1);
    return w;
}

}  // namespace

LUMO_EVERY_SHARED_RECORD_HAS_RAW_ROWS("audiomanager")

LUMO_RAW_WORDS_TEST(DtvSoundEffect, Written) {
    ProxyOver<IAudioManager> over;
    DtvSoundEffect ef = byPosition<DtvSoundEffect>();
    over.proxy->setBasicSoundEffect(-3, ef);
    EXPECT_TRUE(isCall(over.binder->lastCall(), 22, IAudioManager::descriptor,
                       withLead(-3, effectWords())));
}
LUMO_RAW_WORDS_TEST(DtvSoundEffect, Read) {
    sp<AudioOpsDouble> service = served(22, withLead(-3, effectWords()));
    const DtvSoundEffect want = byPosition<DtvSoundEffect>();
    EXPECT_EQ(std::memcmp(&service->effect, &want, sizeof want), 0);
    EXPECT_EQ(service->args, std::vector<int32_t>{-3});
}

LUMO_RAW_WORDS_TEST(AdvancedSoundParam, Written) {
    ProxyOver<IAudioManager> over;
    over.proxy->setAdvancedSoundEffect(-4, byPosition<AdvancedSoundParam>());
    EXPECT_TRUE(isCall(over.binder->lastCall(), 34, IAudioManager::descriptor,
                       withLead(-4, advancedWords())));
}
LUMO_RAW_WORDS_TEST(AdvancedSoundParam, Read) {
    sp<AudioOpsDouble> service = served(34, withLead(-4, advancedWords()));
    const AdvancedSoundParam want = byPosition<AdvancedSoundParam>();
    EXPECT_EQ(std::memcmp(&service->advanced, &want, sizeof want), 0);
    EXPECT_EQ(service->op, "setAdvancedSoundEffect(record)");
}

LUMO_RAW_WORDS_TEST(AudioOutParameter, Written) {
    ProxyOver<IAudioManager> over;
    over.proxy->setAudioOutput(-5, {2000000001, -2000000002, 2000000003, -2000000004});
    EXPECT_TRUE(isCall(over.binder->lastCall(), 7, IAudioManager::descriptor,
                       {-5, 2000000001, -2000000002, 2000000003, -2000000004}));
}
LUMO_RAW_WORDS_TEST(AudioOutParameter, Read) {
    EXPECT_EQ(served(7, {-5, 2000000001, -2000000002, 2000000003, -2000000004})->args,
              (std::vector<int32_t>{-5, 2000000001, -2000000002, 2000000003, -2000000004}));
}
