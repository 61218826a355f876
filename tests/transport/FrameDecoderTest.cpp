// Reassembly of frames from a byte stream cut anywhere.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Frame.h"

using namespace android::transport;

namespace {

struct Sample {
    FrameHeader header{};
    std::vector<uint8_t> data;
    std::vector<WireObject> objects;
    std::vector<uint8_t> bytes;  // encoded
};

Sample sample(uint16_t type, size_t dataLen, bool withObjects) {
    Sample s;
    s.data.resize(dataLen);
    for (size_t i = 0; i < dataLen; ++i) s.data[i] = uint8_t(i * 31 + type);
    std::vector<uint8_t> records;
    if (withObjects) {
        WireObject binder;
        binder.kind = 1;
        binder.offset = 0;
        binder.id = 0x1122334455667788ULL;
        binder.owner = "p42-deadbeef";
        WireObject fd;
        fd.kind = 2;
        fd.offset = 8;
        fd.id = 0;
        s.objects = {binder, fd};
        for (const auto& o : s.objects) encodeObject(o, &records);
    }
    FrameHeader& h = s.header;
    h.magic = kFrameMagic;
    h.type = type;
    h.code = 9;
    h.dataLen = uint32_t(dataLen);
    h.objCount = uint32_t(s.objects.size());
    h.objBytes = uint32_t(records.size());
    h.fdCount = withObjects ? 1 : 0;
    s.bytes.resize(sizeof h);
    memcpy(s.bytes.data(), &h, sizeof h);
    s.bytes.insert(s.bytes.end(), s.data.begin(), s.data.end());
    s.bytes.insert(s.bytes.end(), records.begin(), records.end());
    return s;
}

TEST(FrameDecoder, FramesCutAnywhereComeOutWhole) {
    const Sample frames[] = {
        sample(kFrameTransaction, 16, true),
        sample(kFrameReply, 0, false),
        sample(kFrameTransaction, 200 * 1024, false),  // beyond one receive chunk
        sample(kFrameTransaction, 24, true),
    };
    std::vector<uint8_t> stream;
    for (const auto& f : frames) stream.insert(stream.end(), f.bytes.begin(), f.bytes.end());

    for (size_t chunk : {size_t(1), size_t(7), size_t(4096), stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder dec;
        int fdA = open("/dev/null", O_RDONLY | O_CLOEXEC);
        int fdB = open("/dev/null", O_RDONLY | O_CLOEXEC);
        dec.addFd(fdA);
        dec.addFd(fdB);
        std::vector<Frame> out;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            dec.feed(stream.data() + at, std::min(chunk, stream.size() - at));
            Frame f;
            FrameDecoder::Result r;
            while ((r = dec.next(&f)) == FrameDecoder::kGotFrame) out.push_back(std::move(f));
            ASSERT_EQ(r, FrameDecoder::kNeedMore);
        }
        ASSERT_EQ(out.size(), 4u);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].header.type, frames[i].header.type);
            const Frame& got = out[i];
            EXPECT_TRUE(std::vector<uint8_t>(got.data.data(), got.data.data() + got.data.size()) ==
                        frames[i].data);
            ASSERT_EQ(out[i].objects.size(), frames[i].objects.size());
            for (size_t j = 0; j < out[i].objects.size(); ++j) {
                EXPECT_EQ(out[i].objects[j].kind, frames[i].objects[j].kind);
                EXPECT_EQ(out[i].objects[j].id, frames[i].objects[j].id);
                EXPECT_EQ(out[i].objects[j].owner, frames[i].objects[j].owner);
            }
        }
        // Descriptors go to the frames that carry them, in order.
        EXPECT_EQ(out[0].fds, std::vector<int>{fdA});
        EXPECT_EQ(out[3].fds, std::vector<int>{fdB});
        close(fdA);
        close(fdB);
        EXPECT_EQ(dec.buffered(), 0u);
    }
}

TEST(FrameDecoder, AFrameWithoutItsDescriptorsIsBad) {
    Sample s = sample(kFrameTransaction, 16, true);
    FrameDecoder dec;
    dec.feed(s.bytes.data(), s.bytes.size());
    Frame f;
    EXPECT_EQ(dec.next(&f), FrameDecoder::kBad);
    EXPECT_EQ(dec.next(&f), FrameDecoder::kBad);  // for good
}

}  // namespace
