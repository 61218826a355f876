// Frames whose body lies in the sender's transfer block, fed straight to a
// decoder: what it takes, and what makes it fail.
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Frame.h"
#include "ProcessHarness.h"

using namespace android::transport;

namespace {

// Page size at run time. A block's first page starts with the state word, and the body begins at
// the next page.
const size_t kPage = size_t(sysconf(_SC_PAGESIZE));
constexpr unsigned kAllSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

// The shifted term makes successive KiB differ, since k * 7 alone repeats every 256 bytes. For gen
// 5, byte 0 is 49 and byte 1024 is 50, so bytes from a wrong offset or generation show up.
uint8_t bodyByte(uint32_t gen, size_t k) { return uint8_t(k * 7 + (k >> 10) + gen * 61); }

// Filled by position in the tables below, so the order of the fields matters.
struct BlockFile {
    bool memfd = true;
    unsigned seals = kAllSeals;
    // Of the whole file, state page included; makeBlock subtracts kPage from it, so it must not be
    // smaller than that.
    size_t size = 0;
    uint32_t state = kBlockBusy;
    uint32_t gen = 0;  // of the body pattern
};

// A block as a sender makes it, the body pattern of `gen` written.
int makeBlock(const BlockFile& b) {
    int fd;
    if (b.memfd) {
        fd = memfd_create("test-block", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    } else {
        char path[] = "/tmp/blockXXXXXX";
        fd = mkstemp(path);
        // The name goes at once; the file lives on through the descriptor.
        unlink(path);
    }
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns an
    // int.
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, off_t(b.size)), 0);
    EXPECT_EQ(pwrite(fd, &b.state, sizeof b.state, 0), ssize_t(sizeof b.state));
    std::vector<uint8_t> body(b.size - kPage);
    for (size_t k = 0; k < body.size(); ++k) body[k] = bodyByte(b.gen, k);
    EXPECT_EQ(pwrite(fd, body.data(), body.size(), off_t(kPage)), ssize_t(body.size()));
    if (b.memfd && b.seals != 0) {
        // Sealing comes last: setting the size above grows the file, which a grow seal would
        // refuse. These seals still allow writes inside the file.
        EXPECT_EQ(fcntl(fd, F_ADD_SEALS, b.seals), 0);
    }
    return fd;
}

uint32_t stateOf(int fd) {
    // Preset so that a failed read returns a fixed value instead of an uninitialized one.
    uint32_t w = 0xffffffffu;
    EXPECT_EQ(pread(fd, &w, sizeof w, 0), ssize_t(sizeof w));
    return w;
}

struct InBlock {
    uint32_t gen = 0;
    uint32_t dataLen = 0;
    uint32_t fdCount = 1;
    uint32_t objCount = 0;
    uint32_t objBytes = 0;
};

FrameHeader headerOf(const InBlock& f) {
    FrameHeader h{};
    h.magic = kFrameMagic;
    h.type = kFrameReply;
    // Two header fields carry the block's part: `reserved` says that the body lies in a block, and
    // `pad` holds the generation.
    h.reserved = kFrameInBlock;
    h.pad = f.gen;
    h.dataLen = f.dataLen;
    h.fdCount = f.fdCount;
    h.objCount = f.objCount;
    h.objBytes = f.objBytes;
    return h;
}

// Feeds the frame with `fds` received alongside.
FrameDecoder::Result feedFrame(FrameDecoder* dec, const InBlock& f, const std::vector<int>& fds,
                               Frame* out) {
    // Descriptors go in before the header that announces them. They are the decoder's from here
    // on, so callers that still need theirs pass a duplicate.
    for (int fd : fds) dec->addFd(fd);
    FrameHeader h = headerOf(f);
    dec->feed(reinterpret_cast<const uint8_t*>(&h), sizeof h);
    // Object records travel in the stream even when the body does not. They are zeros here, enough
    // to see a block frame with objects refused.
    std::vector<uint8_t> records(f.objBytes);
    if (!records.empty()) dec->feed(records.data(), records.size());
    return dec->next(out, true);
}

bool isBody(Frame& f, uint32_t gen, size_t n) {
    // The length is compared first, which also keeps the loop inside the frame's bytes.
    if (f.size() != n) return false;
    for (size_t k = 0; k < n; ++k)
        if (f.bytes()[k] != bodyByte(gen, k)) return false;
    return true;
}

// Mappings in this process of the memfds named `name`.
int mappingsOf(const char* name) {
    // Linux lists a memfd mapping under "memfd:" and its name. This matches a prefix, so a longer
    // name that starts the same would count too.
    const std::string tag = std::string("memfd:") + name;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int n = 0;
    while (std::getline(maps, line))
        if (line.find(tag) != std::string::npos) ++n;
    return n;
}

// The blocks made here, and those the layer owns.
int blocksMapped() { return mappingsOf("test-block"); }
int ownBlocksMapped() { return mappingsOf("binder-transfer"); }

constexpr uint32_t k64K = 64 * 1024;

TEST(TransferBlock, AFirstFrameIsTakenOnlyFromASoundBlockOfItsOwn) {
    // One state page and room for a body of exactly 64 KiB. The row that announces k64K + 4 bytes
    // is therefore 4 bytes too long.
    const size_t good = kPage + k64K;
    // Each refused row departs from a sound block or frame in one respect. The second row lacks
    // F_SEAL_SEAL and is still taken, so the shrink and grow seals are the ones required.
    struct Row {
        const char* what;
        BlockFile file;
        InBlock frame;
        int fdsSent;  // descriptors received with the frame
        bool taken;
    } rows[] = {
        {"a sealed memfd holding the body", {true, kAllSeals, good, kBlockBusy, 5}, {5, k64K, 1}, 1, true},
        {"a body shorter than the block", {true, F_SEAL_SHRINK | F_SEAL_GROW, good + 2 * kPage, kBlockBusy, 6}, {6, 1000, 1}, 1, true},
        {"not a memfd", {false, 0, good, kBlockBusy, 7}, {7, k64K, 1}, 1, false},
        {"a memfd without seals", {true, 0, good, kBlockBusy, 8}, {8, k64K, 1}, 1, false},
        {"a memfd that may grow", {true, F_SEAL_SHRINK | F_SEAL_SEAL, good, kBlockBusy, 9}, {9, k64K, 1}, 1, false},
        {"a memfd that may shrink", {true, F_SEAL_GROW | F_SEAL_SEAL, good, kBlockBusy, 10}, {10, k64K, 1}, 1, false},
        {"smaller than the body", {true, kAllSeals, good, kBlockBusy, 11}, {11, k64K + 4, 1}, 1, false},
        {"a size not in pages", {true, kAllSeals, good + 100, kBlockBusy, 12}, {12, k64K, 1}, 1, false},
        {"larger than any body", {true, kAllSeals, 2 * kPage + kMaxFrameData, kBlockBusy, 13}, {13, k64K, 1}, 1, false},
        {"a block marked free", {true, kAllSeals, good, kBlockFree, 14}, {14, k64K, 1}, 1, false},
        {"generation zero", {true, kAllSeals, good, kBlockBusy, 15}, {0, k64K, 1}, 1, false},
        {"with an object", {true, kAllSeals, good, kBlockBusy, 16}, {16, k64K, 1, 1, 20}, 1, false},
        {"with a second descriptor", {true, kAllSeals, good, kBlockBusy, 17}, {17, k64K, 2}, 2, false},
        {"no descriptor and no block yet", {true, kAllSeals, good, kBlockBusy, 18}, {18, k64K, 0}, 0, false},
        {"a descriptor announced that never came", {true, kAllSeals, good, kBlockBusy, 19}, {19, k64K, 1}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int fd = makeBlock(row.file);
        // The decoder consumes `fd`; this duplicate refers to the same file, so the state word can
        // be read afterwards.
        const int seen = fcntl(fd, F_DUPFD_CLOEXEC, 0);  // to look at the block after
        std::vector<int> fds;
        // The first descriptor is the block itself, a second one a duplicate of it. When none is
        // sent, nobody takes `fd` over and it is closed here.
        for (int i = 0; i < row.fdsSent; ++i) fds.push_back(i == 0 ? fd : fcntl(fd, F_DUPFD_CLOEXEC, 0));
        if (fds.empty()) close(fd);
        FrameDecoder dec;
        Frame f;
        ASSERT_EQ(feedFrame(&dec, row.frame, fds, &f), row.taken ? FrameDecoder::kGotFrame : FrameDecoder::kBad);
        if (row.taken) {
            EXPECT_TRUE(isBody(f, row.file.gen, row.frame.dataLen));
            EXPECT_EQ(stateOf(seen), kBlockFree) << "freed once copied";
            EXPECT_TRUE(f.fds.empty()) << "the block is not the consumer's";
            // Or-ing the fields gives zero when all three are zero: the consumer sees an ordinary
            // frame without the marks of the block.
            EXPECT_EQ(f.header.reserved | f.header.fdCount | f.header.pad, 0u);
            EXPECT_EQ(dec.heldFds(), 0u);
        } else {
            EXPECT_TRUE(dec.failed());
            // Compared with the row's own starting state, because one row begins with a free
            // block.
            EXPECT_EQ(stateOf(seen), row.file.state) << "a block refused is not touched";
        }
        close(seen);
    }
}

TEST(TransferBlock, LaterFramesUseTheCurrentBlockUntilANewOneReplacesIt) {
    struct Row {
        const char* what;
        InBlock frame;
        size_t newSize;  // of the block sent with it; 0 for none
        bool taken;
    } rows[] = {
        {"the current block again", {3, k64K - 8, 0}, 0, true},
        {"past the block's capacity", {3, k64K + 4, 0}, 0, false},
        {"another generation without its block", {4, 1000, 0}, 0, false},
        {"its own generation with a block again", {3, 1000, 1}, kPage + k64K, false},
        {"a larger block replacing it", {4, 100000, 1}, kPage + 2 * k64K, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FrameDecoder dec;
        Frame f;
        // Every row starts with a new decoder that has already taken generation 3, so each second
        // frame meets the same current block.
        const int first = makeBlock({true, kAllSeals, kPage + k64K, kBlockBusy, 3});
        ASSERT_EQ(feedFrame(&dec, {3, k64K, 1}, {fcntl(first, F_DUPFD_CLOEXEC, 0)}, &f),
                  FrameDecoder::kGotFrame);
        ASSERT_TRUE(isBody(f, 3, k64K));
        EXPECT_EQ(blocksMapped(), 1);
        // Drops the first frame, so that its bytes cannot satisfy the checks on the second.
        f = Frame();
        // The sender writes the next body into whichever block the frame names.
        int next = first;
        if (row.newSize != 0) {
            next = makeBlock({true, kAllSeals, row.newSize, kBlockBusy, row.frame.gen});
        } else {
            const uint32_t busy = kBlockBusy;
            // The decoder freed the block after the first copy. A sender marks it busy again
            // before announcing the next body, and this write stands in for that.
            ASSERT_EQ(pwrite(first, &busy, sizeof busy, 0), ssize_t(sizeof busy));
        }
        std::vector<int> fds;
        if (row.frame.fdCount == 1) fds.push_back(fcntl(next, F_DUPFD_CLOEXEC, 0));
        ASSERT_EQ(feedFrame(&dec, row.frame, fds, &f),
                  row.taken ? FrameDecoder::kGotFrame : FrameDecoder::kBad);
        if (row.taken) {
            // Without a new block the bytes are still those of generation 3, whatever generation
            // the frame names.
            EXPECT_TRUE(isBody(f, row.newSize != 0 ? row.frame.gen : 3, row.frame.dataLen));
            EXPECT_EQ(stateOf(next), kBlockFree);
            EXPECT_EQ(blocksMapped(), 1) << "the old block is unmapped";
        }
        // `next` may be the same descriptor as `first`, which must be closed once.
        if (next != first) close(next);
        close(first);
    }
    EXPECT_EQ(blocksMapped(), 0) << "the decoder unmaps its block when it goes";
}

TEST(TransferBlock, FramesOfTheBlockAndOfTheSocketInterleave) {
    // A body taken from the block does not disturb the stream around it.
    FrameDecoder dec;
    FrameHeader plain{};
    plain.magic = kFrameMagic;
    plain.type = kFrameTransaction;
    plain.dataLen = 8;
    const uint8_t body[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int block = makeBlock({true, kAllSeals, kPage + k64K, kBlockBusy, 9});
    // The descriptor is queued before any bytes, though it belongs to the second frame. The first
    // announces none, so it must leave this one waiting.
    dec.addFd(fcntl(block, F_DUPFD_CLOEXEC, 0));
    FrameHeader inBlock = headerOf({9, k64K, 1});
    std::vector<uint8_t> stream;
    for (const FrameHeader* h : {&plain, &inBlock, &plain}) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(h);
        stream.insert(stream.end(), p, p + sizeof *h);
        // Told apart by address: a plain header is followed by its 8 bytes, the block's header by
        // nothing. The next header must then be found right behind it.
        if (h == &plain) stream.insert(stream.end(), body, body + sizeof body);
    }
    // All three frames arrive in one piece, so the decoder has to find each boundary itself.
    dec.feed(stream.data(), stream.size());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Frame f;
        ASSERT_EQ(dec.next(&f, true), FrameDecoder::kGotFrame);
        if (i == 1) {
            EXPECT_TRUE(isBody(f, 9, k64K));
        } else {
            ASSERT_EQ(f.size(), sizeof body);
            EXPECT_EQ(memcmp(f.bytes(), body, sizeof body), 0);
        }
    }
    Frame none;
    // Nothing is left over: a body length wrongly skipped in the stream would show here or in the
    // third frame.
    EXPECT_EQ(dec.next(&none, true), FrameDecoder::kNeedMore);
    close(block);
}

TEST(TransferBlock, ABodyIsCopiedOutBeforeTheBlockIsFreed) {
    // A sender that writes the next body, from its end back, the moment the
    // block is free.
    const size_t size = kPage + kMaxFrameData;
    const int fd = makeBlock({true, kAllSeals, size, kBlockBusy, 21});
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* state = static_cast<std::atomic<uint32_t>*>(map);
    uint8_t* body = static_cast<uint8_t*>(map) + kPage;
    // On a CPU of its own, when there are two, so that it runs meanwhile.
    cpu_set_t allowed, mine, its;
    CPU_ZERO(&mine);
    CPU_ZERO(&its);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // The first allowed CPU goes to this thread and the second to the sender: with CPUs 2 and 5
    // allowed, `mine` is {2} and `its` is {5}. With one CPU `its` stays empty and no thread is
    // pinned.
    for (int cpu = 0, found = 0; cpu < CPU_SETSIZE && found < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, found++ == 0 ? &mine : &its);
    }
    const bool two = CPU_COUNT(&its) == 1;
    if (two) sched_setaffinity(0, sizeof mine, &mine);
    std::atomic<bool> done{false};
    // Set once the sender runs, so decoding does not begin before someone is watching for the
    // block to be freed.
    std::atomic<bool> watching{false};
    std::thread sender([&] {
        if (two) sched_setaffinity(0, sizeof its, &its);
        watching = true;
        // `done` ends the wait even if the block is never freed, so a failed decode cannot hang
        // the join.
        while (!done.load() && state->load(std::memory_order_acquire) != kBlockFree) {
        }
        // Starts with the tail, the part a forward copy reaches last, so a block freed too early
        // shows as 0xee in the frame. kMaxFrameData must be a multiple of 4096, or the last step
        // would go below zero.
        for (size_t at = kMaxFrameData; at > 0; at -= 4096) memset(body + at - 4096, 0xee, 4096);
    });
    while (!watching.load()) std::this_thread::yield();
    FrameDecoder dec;
    Frame f;
    // An EXPECT, because leaving the test here would destroy a thread not yet joined and end the
    // process.
    EXPECT_EQ(feedFrame(&dec, {21, uint32_t(kMaxFrameData), 1}, {fcntl(fd, F_DUPFD_CLOEXEC, 0)}, &f),
              FrameDecoder::kGotFrame);
    done = true;
    sender.join();
    // Later tests run on this same thread, so its CPU set is restored.
    if (two) sched_setaffinity(0, sizeof allowed, &allowed);
    EXPECT_TRUE(isBody(f, 21, kMaxFrameData)) << "its own bytes, whatever the sender writes after";
    munmap(map, size);
    close(fd);
}

TEST(TransferBlock, AProcessOwnsBlocksUpToItsBound) {
    const size_t each = kPage + kMaxBlockBody;
    const size_t before = ownedBlockBytes();  // of the process's connections, if any
    // Whole blocks that still fit under the bound, each counted with its state page; the division
    // drops the rest.
    const size_t room = (kMaxOwnedBlockBytes - before) / each;
    std::vector<std::unique_ptr<OwnBlock>> blocks;
    for (;;) {
        auto b = std::make_unique<OwnBlock>();
        if (b->claim(kMaxBlockBody) == nullptr) break;
        blocks.push_back(std::move(b));
        // Also ends the loop should claim() never refuse.
        ASSERT_LE(blocks.size(), room) << "past the bound";
    }
    EXPECT_EQ(blocks.size(), room);
    EXPECT_EQ(ownedBlockBytes(), before + room * each);
    // A smaller block still fits beside them; one gone makes room for another.
    OwnBlock small;
    // Uses the space the division left over, which has to hold a page and 64 KiB.
    EXPECT_NE(small.claim(k64K), nullptr);
    // Destroying one large block gives its bytes back, which is what the next claim needs.
    blocks.pop_back();
    OwnBlock again;
    EXPECT_NE(again.claim(kMaxBlockBody), nullptr);
    blocks.clear();
    // What remains is `small` and `again`: two state pages, 64 KiB and one largest body.
    EXPECT_EQ(ownedBlockBytes(), before + 2 * kPage + k64K + kMaxBlockBody);
}

TEST(TransferBlock, ABusyBlockIsNotWrittenAndAForkedChildHasNone) {
    // Taken first, so that mappings other code in this process may hold do not change the result.
    const int before = ownBlocksMapped();
    OwnBlock block;
    uint8_t* body = block.claim(k64K);
    ASSERT_NE(body, nullptr);
    const uint32_t gen = block.generation();
    block.markBusy();
    EXPECT_EQ(block.claim(1000), nullptr) << "busy until the peer copied";
    EXPECT_EQ(block.claim(2 * k64K), nullptr) << "nor replaced while busy";
    block.markFree();
    // Once free, a request that fits gets the same memory, and the generation stays, since no new
    // block was made.
    EXPECT_EQ(block.claim(k64K), body);
    EXPECT_EQ(block.generation(), gen);
    pid_t child = fork();
    if (child == 0) {
        // The parent's block is not mapped here (qemu-user ignores
        // MADV_DONTFORK) and never written.
        const bool unmapped = lumo::test::underEmulator() || ownBlocksMapped() == 0;
        // The block was not marked busy again before the fork, so a refusal here comes from being
        // in the child and not from the busy state.
        const bool none = unmapped && ownedBlockBytes() == 0 && block.claim(1000) == nullptr;
        // Test failures recorded in the child would not reach the parent, so the exit status
        // carries the result. _exit also skips the exit handlers copied from the parent.
        _exit(none ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child's end leaves the parent's own mapping in place.
    EXPECT_EQ(ownBlocksMapped(), before + 1);
}

}  // namespace
