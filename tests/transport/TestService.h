// The service that the transport tests run in a child process, and the
// roles of this test binary.
#pragma once

#include <atomic>
#include <mutex>

#include <binder/Binder.h>
#include <binder/Parcel.h>

namespace transporttest {

enum Code : uint32_t {
    ECHO = android::IBinder::FIRST_CALL_TRANSACTION,  // reply = the request, objects included
    STATUS,         // int32 s: writes 77, returns s
    CALL_BACK,      // binder cb, int32 n: calls cb (CB_ADD, n), replies its answer + 1
    KEEP,           // binder: held by the service
    DROP,           // releases what KEEP held
    NOTIFY_KEPT,    // one-way CB_EVENT to the held binder
    GET_OPS,        // replies the service's second object
    IS_OPS,         // binder: replies 1 when it is that object
    SLOW_DOUBLE,    // int32 v: sleeps 20 ms, replies 2v
    MAX_PARALLEL,   // replies the most SLOW_DOUBLE calls seen at once
    CALLER,         // replies calling pid and uid
    ONEWAY_BUMP,    // counts (sent one-way)
    BUMPS,          // replies the count
    READ_FD,        // fd: replies its content as String8
    FLOOD,          // binder cb: one-way CB_EVENTs to it from a thread, until it dies
    SHM_TOUCH,      // IMemory: adds 1 to each byte, replies size and offset seen
    SHM_MAKE,       // replies an IMemory of its own (100 bytes of 0x5a), kept
    SHM_SUM,        // replies the sum of the bytes of the kept IMemory
    SHM_SPAN,       // IMemory a, b: replies int64 pointer(b) - pointer(a)
    SHM_TWICE,      // IMemory: SHM_TOUCH through two interfaces in turn, replies size
    SLOW_IN_ORDER,  // int32 i (sent one-way): sleeps 50 us, counts i when it is the next
    IN_ORDER,       // replies how many SLOW_IN_ORDER came in order, and how many not
    SHM_HEAP,       // IMemory: its heap through getMemory; replies int64 pointer - base,
                    // uint64 heap size, uint32 heap flags
    CALL_KEPT_ECHO, // int32 n, int32 len, bytes: n CB_ECHO calls of len bytes to the held
                    // binder, then replies the request
    GROW_BUMP,      // int32 v (sent one-way): writes 77 past the end of its own request,
                    // counts a bump when it reads back v and 77
    SHM_KEEP_HEAP,  // IMemory: keeps its heap (through getMemory), lets the block go;
                    // replies int64 pointer - base
    SHM_HEAP_BYTE,  // int64 at: replies the kept heap's byte there (int32), lets it go
    REPLY_BUMP,     // int32 v (sent one-way): counts a bump when its reply is as new and the
                    // binder it wrote into the last one is gone, then writes v, a new binder
                    // and a read past the end into the reply
    COMPLEMENT,     // replies the request's bytes, each complemented
    PATTERN_IN_ORDER,  // int32 i, then patternByte(i, k) up to the parcel's end (sent one-way):
                       // counts i in order (IN_ORDER) when it is the next and every byte is so
    DROP_APART,     // releases what KEEP held on a thread of its own, serving no call
    FD_BACK,        // fd: replies it, named by the reply without a copy
};

// Byte k of pattern `seed`: patterns of different seeds differ in most bytes.
inline uint8_t patternByte(int32_t seed, size_t k) {
    return uint8_t((k * 131 + (k >> 12)) ^ (uint32_t(seed) * 0x9e3779b1u >> 13));
}

enum CallbackCode : uint32_t {
    CB_ADD = 100,   // int32 n: replies n + 1000
    CB_EVENT = 101, // one-way
    CB_ECHO = 102,  // replies the request
};

extern const char* const kServiceName;

}  // namespace transporttest
