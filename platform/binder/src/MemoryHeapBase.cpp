/*
 * Backs a shared memory heap with a file descriptor, either a fresh memfd or a duplicate of one
 * the caller passes in. Both constructors end in mapFd, which records descriptor, size and offset
 * and maps the range shared unless DONT_MAP_LOCALLY is set. Failures are not thrown: a constructor
 * returns early and the getters show what was set by then. The destructor unmaps and closes what
 * mapFd recorded.
 */
#include <binder/MemoryHeapBase.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include <log/log.h>
#include <lumo/Log.h>

namespace android {

MemoryHeapBase::MemoryHeapBase(size_t size, uint32_t flags, const char* name) : mFlags(flags) {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounding up past the largest whole page would wrap to a small heap.
    if (size > SIZE_MAX - (page - 1)) {
        lumo::logPrint(ANDROID_LOG_ERROR, "MemoryHeapBase", "cannot create a heap of %zu bytes",
                       size);
        return;
    }
    // With 4096-byte pages, 5000 becomes 8192; zero stays zero here and gets one page below.
    size = (size + page - 1) / page * page;
    if (size == 0) size = page;
    int fd = memfd_create(name != nullptr ? name : "MemoryHeapBase", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0) {
        lumo::logPrint(ANDROID_LOG_ERROR, "MemoryHeapBase", "cannot create a heap of %zu bytes",
                       size);
        if (fd >= 0) close(fd);
        return;
    }
    mInFile = true;
    mapFd(fd, size, 0);
}

MemoryHeapBase::MemoryHeapBase(int fd, size_t size, uint32_t flags, off_t offset)
    : mFlags(flags) {
    // The heap closes its own duplicate, so the caller keeps fd and still has to close it.
    int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return;
    // Checked once here: its blocks then go to other processes with a
    // layout they need not check themselves.
    struct stat st;
    // The offset is compared first so that the subtraction cannot go negative. A range that does
    // not fit clears mInFile but still goes to mapFd.
    mInFile = offset >= 0 && fstat(own, &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_size >= offset && uint64_t(st.st_size - offset) >= size;
    mapFd(own, size, offset);
}

void MemoryHeapBase::mapFd(int fd, size_t size, off_t offset) {
    mFd = fd;
    mSize = size;
    mOffset = offset;
    if (!(mFlags & DONT_MAP_LOCALLY)) {
        void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
        if (base == MAP_FAILED) {
            lumo::logPrint(ANDROID_LOG_ERROR, "MemoryHeapBase", "cannot map %zu bytes", size);
            return;
        }
        mBase = base;
    }
}

MemoryHeapBase::~MemoryHeapBase() {
    if (mBase != MAP_FAILED) munmap(mBase, mSize);
    if (mFd >= 0) close(mFd);
}

int MemoryHeapBase::getHeapID() const { return mFd; }
void* MemoryHeapBase::getBase() const { return mBase; }
size_t MemoryHeapBase::getSize() const { return mSize; }
uint32_t MemoryHeapBase::getFlags() const { return mFlags; }
off_t MemoryHeapBase::getOffset() const { return mOffset; }
const char* MemoryHeapBase::getDevice() const { return "memfd"; }

}  // namespace android
