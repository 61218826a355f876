/*
 * Keeps an analogue and a digital program list in memory and answers channel requests from them.
 * ChannelService::connect gives each client a ChannelSession; the sessions share one ChannelStore,
 * so a selection by one client is seen by the others. Selections in the store go through
 * makeCurrentLocked under mLock, which sets position and source kind together, and then notify
 * runs the hook once the lock is released. A program's queryIndex must equal its position in its
 * list, because lookups use it as a vector index; edits that shift positions therefore call
 * reindexLocked before unlocking.
 */
#include "ChannelService.h"

#include <algorithm>

#include "CallLog.h"

namespace tvsim {

using android::ChannelInfo;
using android::Mutex;
using android::Parcel;
using android::ProgramInfo;
using android::ProgramInfoQueryCriteria;
using android::sp;
using android::String8;

// CallLog files this service's calls under this exact text, so a reader has to pass the same name
// to CallLog::calls.
constexpr const char* kService = "ChannelManager";

namespace {

// EN_PROGRAM_COUNT_TYPE
enum : int32_t {
    kCountAtvDtv = 0, kCountAtv, kCountDtv, kCountDtvTv, kCountDtvRadio, kCountDtvData,
};
// EN_PROG_LOOP_TYPE
enum : int32_t {
    kLoopAll = 0, kLoopAtv, kLoopDtv, kLoopDtvTv, kLoopDtvRadio, kLoopDtvData,
    kLoopAllNoCycle, kLoopAtvNoCycle, kLoopDtvNoCycle,
};
// EN_PROG_INFO_TYPE
enum : int32_t {
    // Requests carry these as plain int32_t numbers, so the order is part of the interface:
    // kInfoDatabaseIndex is 3 and kInfoByTriplet is 7, and a new entry in the middle would shift
    // those after it.
    kInfoCurrent = 0, kInfoPrevious, kInfoNext, kInfoDatabaseIndex, kInfoProgramNumber,
    kInfoPreviousByNumber, kInfoNextByNumber, kInfoByTriplet,
};
// EN_FIRST_SERVICE_INPUT_TYPE
enum : int32_t { kFirstAll = 0, kFirstDtv, kFirstAtv };
// Attributes of getProgramAttribute / setProgramAttribute.
enum : int32_t { kAttrLock = 0, kAttrSkip, kAttrHide, kAttrDelete, kAttrVisible };

// Maps an attribute number to the matching flag inside `info`, so one switch serves both reading
// and writing. The pointer lives only as long as `info` does, and an unknown number gives nullptr,
// which callers must check.
bool* attributeField(ProgramInfo& info, int32_t attr) {
    switch (attr) {
        case kAttrLock: return &info.isLock;
        case kAttrSkip: return &info.isSkip;
        case kAttrHide: return &info.isHide;
        case kAttrDelete: return &info.isDelete;
        case kAttrVisible: return &info.isVisible;
        default: return nullptr;
    }
}

}  // namespace

ChannelStore::ChannelStore() = default;

// Replacing the hook does not stop a call already under way: notify works on its own copy, so the
// old hook may still run once after this returns.
void ChannelStore::setSelectHook(SelectHook hook) {
    Mutex::Autolock l(mLock);
    mHook = std::move(hook);
}

// Only changes which list the unqualified operations address. Each list keeps its own current
// position, and the select hook is not called.
void ChannelStore::setSourceKind(ProgramKind kind) {
    Mutex::Autolock l(mLock);
    mKind = kind;
}

ProgramKind ChannelStore::sourceKind() const {
    Mutex::Autolock l(mLock);
    return mKind;
}

// Assigning a fresh List also resets current and previous to -1, so no position outlives the
// programs it pointed to. The source kind stays as it was, even if its list is now empty.
void ChannelStore::clear(ProgramKind kind) {
    Mutex::Autolock l(mLock);
    listOf(kind) = List();
}

// `program` is a by-value copy, so setting queryIndex does not touch the caller's object. The
// first program becomes current without a hook call, and the source kind does not change.
void ChannelStore::add(ProgramKind kind, SimProgram program) {
    Mutex::Autolock l(mLock);
    List& list = listOf(kind);
    program.info.queryIndex = int32_t(list.programs.size());
    list.programs.push_back(program);
    if (list.current < 0) list.current = 0;
}

// Returns a copy, so the caller can walk it without the lock while other threads edit the store.
std::vector<SimProgram> ChannelStore::list(ProgramKind kind) const {
    Mutex::Autolock l(mLock);
    return listOf(kind).programs;
}

bool ChannelStore::current(SimProgram* out) const {
    Mutex::Autolock l(mLock);
    const List& list = listOf(mKind);
    // Covers an empty list, where current is -1; `out` is then left as the caller had it.
    if (list.current < 0 || list.current >= int32_t(list.programs.size())) return false;
    *out = list.programs[list.current];
    return true;
}

int32_t ChannelStore::count(int32_t countType) const {
    Mutex::Autolock l(mLock);
    int32_t atv = int32_t(mAtv.programs.size());
    int32_t dtv = int32_t(mDtv.programs.size());
    // Digital programs with serviceType 1 count as TV: of 10 digital programs with 7 of that type,
    // kCountDtvTv gives 7 and kCountDtv gives 10. Radio and data are answered with a fixed 0.
    int32_t tv = int32_t(std::count_if(mDtv.programs.begin(), mDtv.programs.end(),
                                       [](const SimProgram& p) { return p.info.serviceType == 1; }));
    // An unrecognised type is answered like kCountAtvDtv, with the total of both lists.
    switch (countType) {
        case kCountAtv: return atv;
        case kCountDtv: return dtv;
        case kCountDtvTv: return tv;
        case kCountDtvRadio:
        case kCountDtvData: return 0;
        case kCountAtvDtv:
        default: return atv + dtv;
    }
}

// current() takes mLock itself, so this must not be called with the lock held. With no current
// program the number is 0.
int32_t ChannelStore::currentNumber() const {
    SimProgram p;
    return current(&p) ? p.info.number : 0;
}

void ChannelStore::notify(const SimProgram& p) {
    SelectHook hook;
    {
        // The hook is copied under the lock and called after it is released, so it can read the
        // store or even select another program without deadlocking on mLock. Callers must likewise
        // have left their own locked block before calling notify.
        Mutex::Autolock l(mLock);
        hook = mHook;
    }
    if (hook) hook(p);
}

// The caller holds mLock and has checked that `index` is within the list. The result is a copy, so
// it stays usable for notify after unlocking, when the vector may already have changed.
SimProgram ChannelStore::makeCurrentLocked(ProgramKind kind, int32_t index) {
    List& list = listOf(kind);
    // Selecting the program that is already current must not overwrite previous, or
    // returnToPrevious would lose its target. Going from position 2 to 5 sets previous to 2;
    // selecting 5 again leaves it at 2.
    if (list.current != index) list.previous = list.current;
    list.current = index;
    // Selecting a program also switches the source kind, so after a digital selection count-free
    // queries such as current() read the digital list.
    mKind = kind;
    return list.programs[index];
}

void ChannelStore::step(int32_t loopType, bool up) {
    ProgramKind kind;
    switch (loopType) {
        case kLoopAtv:
        case kLoopAtvNoCycle: kind = ProgramKind::kAtv; break;
        case kLoopDtv:
        case kLoopDtvTv:
        case kLoopDtvRadio:
        case kLoopDtvData:
        case kLoopDtvNoCycle: kind = ProgramKind::kDtv; break;
        // The other loop types stay within the current source kind. sourceKind() locks mLock,
        // which is not recursive, so the kind has to be settled before the locked block below.
        default: kind = sourceKind(); break;
    }
    SimProgram selected;
    {
        Mutex::Autolock l(mLock);
        List& list = listOf(kind);
        int32_t n = int32_t(list.programs.size());
        // Guards the modulo below against a zero divisor. It also leaves the source kind unchanged
        // and skips the hook when the requested list is empty.
        if (n == 0) return;
        int32_t from = list.current < 0 ? 0 : list.current;
        // C++ keeps the sign of the dividend in %, so n is added before the second modulo. With n
        // = 5, down from 0 gives -1 % 5 = -1, then -1 + 5 = 4, the last program; up from 4 gives 5
        // % 5 = 0.
        int32_t to = ((up ? from + 1 : from - 1) % n + n) % n;
        selected = makeCurrentLocked(kind, to);
    }
    notify(selected);
}

// Returns the first program with this number in one list. The pointer goes into the vector, so it
// is valid only while the caller holds mLock and does not add, remove or reorder programs.
SimProgram* ChannelStore::findLocked(ProgramKind kind, int32_t number) {
    for (SimProgram& p : listOf(kind).programs) {
        if (p.info.number == number) return &p;
    }
    return nullptr;
}

bool ChannelStore::selectByNumber(int32_t number, int32_t serviceType) {
    ProgramKind kind = kindOf(serviceType);
    SimProgram selected;
    {
        Mutex::Autolock l(mLock);
        SimProgram* p = findLocked(kind, number);
        if (p == nullptr) return false;
        // queryIndex serves directly as the vector position here, which is why it must be kept in
        // step with the list order.
        selected = makeCurrentLocked(kind, p->info.queryIndex);
    }
    notify(selected);
    return true;
}

// Searches the digital list only, whatever the source kind is; a match makes digital the source
// kind, and a miss changes nothing.
bool ChannelStore::selectByMajorMinor(uint16_t major, uint16_t minor) {
    SimProgram selected;
    {
        Mutex::Autolock l(mLock);
        const auto& programs = mDtv.programs;
        auto it = std::find_if(programs.begin(), programs.end(), [&](const SimProgram& p) {
            return p.info.majorNum == major && p.info.minorNum == minor;
        });
        if (it == programs.end()) return false;
        selected = makeCurrentLocked(ProgramKind::kDtv, int32_t(it - programs.begin()));
    }
    notify(selected);
    return true;
}

// Looks through both lists, analogue first, so if an id occurs in both, the analogue program is
// chosen.
bool ChannelStore::selectById(uint32_t progId) {
    SimProgram selected;
    {
        Mutex::Autolock l(mLock);
        bool found = false;
        for (ProgramKind kind : {ProgramKind::kAtv, ProgramKind::kDtv}) {
            for (const SimProgram& p : listOf(kind).programs) {
                if (uint32_t(p.info.progId) == progId) {
                    selected = makeCurrentLocked(kind, p.info.queryIndex);
                    found = true;
                    break;
                }
            }
            // The inner break leaves only the inner loop. Without this second one the search would
            // go on into the digital list and could replace the selection just made.
            if (found) break;
        }
        if (!found) return false;
    }
    notify(selected);
    return true;
}

bool ChannelStore::selectFirst(int32_t inputType) {
    SimProgram selected;
    {
        Mutex::Autolock l(mLock);
        // kFirstAll, like any other unlisted value, stays with the current source kind instead of
        // searching both lists.
        ProgramKind kind = inputType == kFirstAtv   ? ProgramKind::kAtv
                           : inputType == kFirstDtv ? ProgramKind::kDtv
                                                    : mKind;
        if (listOf(kind).programs.empty()) return false;
        selected = makeCurrentLocked(kind, 0);
    }
    notify(selected);
    return true;
}

// Works within the current source kind's list, since each list remembers its own previous
// position; it does not jump back across kinds.
bool ChannelStore::returnToPrevious() {
    SimProgram selected;
    {
        Mutex::Autolock l(mLock);
        List& list = listOf(mKind);
        if (list.previous < 0 || list.previous >= int32_t(list.programs.size())) return false;
        // The position is passed by value, so makeCurrentLocked can overwrite list.previous
        // safely. It stores the position being left: with current 5 and previous 2 the call swaps
        // them, and a second call goes back to 5.
        selected = makeCurrentLocked(mKind, list.previous);
    }
    notify(selected);
    return true;
}

bool ChannelStore::query(const ProgramInfoQueryCriteria& q, int32_t type, ProgramInfo* out) const {
    Mutex::Autolock l(mLock);
    // A program number or triplet is looked up in the list named by the request's serviceType; the
    // other types use the current source kind and ignore serviceType.
    const List& list = listOf(type == kInfoProgramNumber || type == kInfoByTriplet
                                  ? kindOf(q.serviceType)
                                  : mKind);
    int32_t n = int32_t(list.programs.size());
    // Database indexes address the mixed list: the current kind's programs,
    // then the other kind's.
    if (type == kInfoDatabaseIndex && q.queryIndex >= n) {
        // With 3 programs in the current kind, index 4 gives k = 4 - 3 = 1, the second program of
        // the other list. This comes before the empty-list check so that the other list can be
        // reached when the current one is empty.
        const List& other = listOf(mKind == ProgramKind::kAtv ? ProgramKind::kDtv : ProgramKind::kAtv);
        const int64_t k = int64_t(q.queryIndex) - n;
        if (k >= int64_t(other.programs.size())) return false;
        *out = other.programs[size_t(k)].info;
        // The stored queryIndex is relative to its own list (1 in that case), so the copy gets the
        // mixed index the caller asked for (4).
        out->queryIndex = q.queryIndex;
        return true;
    }
    // The previous and next cases below divide by n, so an empty list has to leave here.
    if (n == 0) return false;
    int32_t cur = list.current < 0 ? 0 : list.current;
    int32_t index = -1;
    switch (type) {
        case kInfoCurrent: index = cur; break;
        case kInfoPrevious:
        // Adding n before subtracting keeps the dividend from going negative: with n = 5 and cur =
        // 0 this is 4 % 5 = 4, the last program.
        case kInfoPreviousByNumber: index = (cur + n - 1) % n; break;
        case kInfoNext:
        case kInfoNextByNumber: index = (cur + 1) % n; break;
        case kInfoDatabaseIndex: index = q.queryIndex; break;
        case kInfoProgramNumber:
            for (const SimProgram& p : list.programs) {
                if (p.info.number == q.number) index = p.info.queryIndex;
            }
            break;
        case kInfoByTriplet:
            for (const SimProgram& p : list.programs) {
                // The stored ids are narrowed to int16_t before the comparison, so an id of 40000
                // would be compared as -25536. Only the transport stream and service ids take part
                // in the match.
                if (int16_t(p.info.transportStreamId) == q.u16Tsid &&
                    int16_t(p.info.serviceId) == q.u16Sid) {
                    index = p.info.queryIndex;
                }
            }
            break;
        default: break;
    }
    // Catches lookups without a match, unknown types and a negative database index, before `out`
    // is written.
    if (index < 0 || index >= n) return false;
    *out = list.programs[index].info;
    return true;
}

// The criteria start zeroed and only queryIndex is filled in, as it is the one field a
// database-index query reads. Indexes therefore run over the mixed list, not just the current
// kind.
bool ChannelStore::atIndex(int32_t index, ProgramInfo* out) const {
    ProgramInfoQueryCriteria q{};
    q.queryIndex = index;
    return query(q, kInfoDatabaseIndex, out);
}

// Searches both lists regardless of source kind. The queryIndex in the result is the position in
// the program's own list, not the mixed index that atIndex takes.
bool ChannelStore::byId(int32_t progId, ProgramInfo* out) const {
    Mutex::Autolock l(mLock);
    for (const List* list : {&mAtv, &mDtv}) {
        for (const SimProgram& p : list->programs) {
            if (p.info.progId == progId) {
                *out = p.info;
                return true;
            }
        }
    }
    return false;
}

// Restores the match between queryIndex and position after an erase, insert or swap. The caller
// holds mLock.
void ChannelStore::reindexLocked(List& list) {
    for (size_t k = 0; k < list.programs.size(); ++k) list.programs[k].info.queryIndex = int32_t(k);
}

void ChannelStore::move(int32_t from, int32_t to) {
    Mutex::Autolock l(mLock);
    List& list = listOf(mKind);
    int32_t n = int32_t(list.programs.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    // Positions shift during the move, so the current program is remembered by progId and looked
    // up again afterwards. This way the same program stays current.
    int32_t currentId = list.current >= 0 ? list.programs[list.current].info.progId : -1;
    SimProgram p = list.programs[from];
    list.programs.erase(list.programs.begin() + from);
    // `to` is the final position, counted after the removal: moving 0 to 2 in A B C D first leaves
    // B C D and then gives B C A D. Since `to` is below n, it is at most the end of the shortened
    // list.
    list.programs.insert(list.programs.begin() + to, p);
    reindexLocked(list);
    for (const SimProgram& q : list.programs) {
        if (q.info.progId == currentId) list.current = q.info.queryIndex;
    }
    // The old previous position may now hold a different program, so it is dropped;
    // returnToPrevious then returns false until another selection is made.
    list.previous = -1;
}

void ChannelStore::swapById(int32_t a, int32_t b) {
    Mutex::Autolock l(mLock);
    List& list = listOf(mKind);
    int32_t ia = -1, ib = -1;
    for (const SimProgram& p : list.programs) {
        if (p.info.progId == a) ia = p.info.queryIndex;
        if (p.info.progId == b) ib = p.info.queryIndex;
    }
    // Both ids must be in the current source kind's list; otherwise nothing is swapped.
    if (ia < 0 || ib < 0) return;
    std::swap(list.programs[ia], list.programs[ib]);
    reindexLocked(list);
}

void ChannelStore::rename(int32_t number, int32_t serviceType, const String8& name) {
    Mutex::Autolock l(mLock);
    if (SimProgram* p = findLocked(kindOf(serviceType), number)) p->info.serviceName = name;
}

// Renames every digital program with this major and minor number, whereas rename stops at the
// first match.
void ChannelStore::renameMajorMinor(uint16_t major, uint16_t minor, const String8& name) {
    Mutex::Autolock l(mLock);
    for (SimProgram& p : mDtv.programs) {
        if (p.info.majorNum == major && p.info.minorNum == minor) p.info.serviceName = name;
    }
}

bool ChannelStore::attribute(int32_t attr, int32_t number, int32_t serviceType) const {
    Mutex::Autolock l(mLock);
    for (const SimProgram& p : listOf(kindOf(serviceType)).programs) {
        if (p.info.number != number) continue;
        // attributeField needs a non-const ProgramInfo, while this method is const, so the flag is
        // read from a copy.
        ProgramInfo copy = p.info;
        bool* field = attributeField(copy, attr);
        // An unknown attribute reads as false, the same answer as for a program that is not found.
        return field != nullptr && *field;
    }
    return false;
}

// Writes into the stored program through the pointer, so the lock must be held for the whole
// chain. Unknown programs and attributes are ignored. Setting kAttrDelete only raises the flag;
// the program stays in its list.
void ChannelStore::setAttribute(int32_t attr, int32_t number, int32_t serviceType, bool value) {
    Mutex::Autolock l(mLock);
    if (SimProgram* p = findLocked(kindOf(serviceType), number)) {
        if (bool* field = attributeField(p->info, attr)) *field = value;
    }
}

void ChannelStore::setFavorite(int32_t number, int32_t serviceType, int16_t favorite) {
    Mutex::Autolock l(mLock);
    if (SimProgram* p = findLocked(kindOf(serviceType), number)) p->info.favorite = favorite;
}

// Removes the channel's programs from both lists and reports whether there were any. No hook is
// called, although the current program may change.
bool ChannelStore::deleteByRf(int16_t rf) {
    Mutex::Autolock l(mLock);
    bool removed = false;
    for (List* list : {&mAtv, &mDtv}) {
        auto& v = list->programs;
        // remove_if only shifts the kept programs forward and returns their new end; the erase
        // below is what shortens the vector.
        auto end = std::remove_if(v.begin(), v.end(),
                                  [rf](const SimProgram& p) { return p.rfChannel == rf; });
        if (end != v.end()) {
            removed = true;
            v.erase(end, v.end());
            reindexLocked(*list);
            // The old positions no longer fit, so the first remaining program becomes current, or
            // none if the list is now empty. A list without a match skips this block and keeps its
            // positions.
            list->current = v.empty() ? -1 : 0;
            list->previous = -1;
        }
    }
    return removed;
}

// ---- ChannelSession ----

ChannelSession::ChannelSession(const sp<ChannelStore>& store,
                               const sp<android::IChannelManagerClient>& client,
                               const ServiceTrace& trace)
    : mStore(store), mClient(client), mTrace(trace) {}

// Clearing mClient makes a repeated call skip the trace line, so a disconnect is traced once at
// most. The trace callback runs with this session's mLock held.
void ChannelSession::disconnect() {
    Mutex::Autolock l(mLock);
    if (mClient != nullptr && mTrace) mTrace("ChannelManager DISCONNECT");
    mClient.clear();
}

void ChannelSession::addProgramToFavorite(int32_t favoriteId, int32_t programNo,
                                          int16_t programType, int32_t /*programId*/) {
    // Stored one higher than the id, because 0 is what deleteProgramFromFavorite writes for no
    // favorite: id 0 becomes 1, id 3 becomes 4.
    mStore->setFavorite(programNo, programType, int16_t(favoriteId + 1));
}

bool ChannelSession::changeToFirstService(int32_t enInputType, int32_t enServiceType) {
    logCall(kService, "changeToFirstService", enInputType, enServiceType);
    return mStore->selectFirst(enInputType);
}

// There is nothing to build, since ChannelStore::query works out the mixed order anew for each
// database-index lookup.
bool ChannelSession::genMixProgList(bool backup) {
    logCall(kService, "genMixProgList", backup);
    return true;
}

void ChannelSession::deleteProgramFromFavorite(int32_t /*favoriteId*/, int32_t programNo,
                                               int16_t programType, int32_t /*programId*/) {
    mStore->setFavorite(programNo, programType, 0);
}

int32_t ChannelSession::getCurrChannelNumber() {
    logCall(kService, "getCurrChannelNumber");
    return mStore->currentNumber();
}

bool ChannelSession::getProgramAttribute(int32_t enProgramAttribute, int32_t programNo,
                                         int8_t programType, int16_t /*programId*/) {
    return mStore->attribute(enProgramAttribute, programNo, programType);
}

int32_t ChannelSession::getProgramCount(int32_t programCountType) {
    logCall(kService, "getProgramCount", programCountType);
    return mStore->count(programCountType);
}

// The store's result is not passed on: when nothing matches, pResult keeps what the caller put
// there, so callers should initialise it.
void ChannelSession::getProgramInfo(ProgramInfoQueryCriteria& q, int32_t type,
                                    ProgramInfo* pResult) {
                                        logCall(kService, "getProgramInfo", type, q.number, q.queryIndex, q.serviceType);
    mStore->query(q, type, pResult);
}

void ChannelSession::getProgramName(int32_t progNo, int16_t progType, int16_t /*progId*/,
                                    String8& progName) {
    ProgramInfoQueryCriteria q{};
    q.number = progNo;
    q.serviceType = progType;
    ProgramInfo info{};
    // progName is assigned only on a match, so an unknown number leaves the caller's text in
    // place.
    if (mStore->query(q, kInfoProgramNumber, &info)) progName = info.serviceName;
}

void ChannelSession::moveProgram(int32_t from, int32_t to) { mStore->move(from, to); }
void ChannelSession::programDown(int32_t loop) {
    logCall(kService, "programDown", loop);
    mStore->step(loop, false);
}
void ChannelSession::programUp(int32_t loop) {
    logCall(kService, "programUp", loop);
    mStore->step(loop, true);
}
void ChannelSession::returnToPreviousProgram() { mStore->returnToPrevious(); }

// The lookup uses number and type; id is only logged. The three selectProgram overloads share one
// name in the log and differ by argument count: three here, one for a program id, two for major
// and minor.
void ChannelSession::selectProgram(int32_t number, int8_t type, int16_t id) {
    logCall(kService, "selectProgram", number, type, id);
    mStore->selectByNumber(number, type);
}

void ChannelSession::setProgramAttribute(int32_t attr, int32_t programNo, int16_t programType,
                                         int32_t /*programId*/, bool value) {
    mStore->setAttribute(attr, programNo, programType, value);
}

void ChannelSession::setProgramName(int32_t programNum, int16_t programType, int32_t /*programId*/,
                                    String8 porgramName) {
    mStore->rename(programNum, programType, porgramName);
}

void ChannelSession::switchPrograms(int32_t src, int32_t dst) { mStore->swapById(src, dst); }
int32_t ChannelSession::getNvodReferenceServicesCount() { return 0; }
void ChannelSession::getNvodReferenceServicesInfo(int32_t, android::GetServiceInfos&) {}
bool ChannelSession::UpdateSscPara() { return true; }
void ChannelSession::setDebugMode(bool) {}
bool ChannelSession::selectProgram(uint32_t progId) {
    logCall(kService, "selectProgram", progId);
    return mStore->selectById(progId);
}

bool ChannelSession::selectProgram(uint16_t major, uint16_t minor) {
    logCall(kService, "selectProgram", major, minor);
    return mStore->selectByMajorMinor(major, minor);
}

void ChannelSession::setProgramName(uint16_t major, uint16_t minor, String8 porgramName) {
    mStore->renameMajorMinor(major, minor, porgramName);
}

void ChannelSession::getProgramInfo(int32_t queryIndex, ProgramInfo* pResult) {
    logCall(kService, "getProgramInfo", queryIndex);
    mStore->atIndex(queryIndex, pResult);
}

// Leaves pResult untouched when the current source kind has no program.
void ChannelSession::getCurrentProgramInfo(ProgramInfo* pResult) {
    logCall(kService, "getCurrentProgramInfo");
    SimProgram p;
    if (mStore->current(&p)) *pResult = p.info;
}

bool ChannelSession::changeDtvToManualFirstService(int32_t /*u16RfCh*/) {
    return mStore->selectFirst(kFirstDtv);
}

bool ChannelSession::deleteAllMainList() {
    logCall(kService, "deleteAllMainList");
    mStore->clear(ProgramKind::kAtv);
    mStore->clear(ProgramKind::kDtv);
    return true;
}

bool ChannelSession::deleteDtvMainList() {
    mStore->clear(ProgramKind::kDtv);
    return true;
}

bool ChannelSession::deleteAtvMainList() {
    mStore->clear(ProgramKind::kAtv);
    return true;
}

bool ChannelSession::deleteChannelInformationByRf(int16_t rf) { return mStore->deleteByRf(rf); }

void ChannelSession::getCurrentChannelInformation(ChannelInfo* pResult) {
    SimProgram p;
    if (!mStore->current(&p)) return;
    pResult->major_num = p.info.majorNum;
    pResult->minor_num = p.info.minorNum;
    pResult->m_u8RFCh = p.rfChannel;
    pResult->m_u32ProgID = p.info.progId;
    // This is the position in the program's own list, so it can change after a move or deletion,
    // unlike the progId above.
    pResult->m_u32ID = p.info.queryIndex;
}

bool ChannelSession::changeProgramList() {
    logCall(kService, "changeProgramList");
    return true;
}

// Request after the token: int32 progId. Reply: int32 found, then the
// program's number and name when found.
android::status_t ChannelSession::getProgramInfoById(const Parcel& request, Parcel* reply) {
    ProgramInfo info{};
    bool found = mStore->byId(request.readInt32(), &info);
    reply->writeInt32(found ? 1 : 0);
    if (found) {
        reply->writeInt32(info.number);
        reply->writeString8(info.serviceName);
    }
    // A missing program is still a successful transaction; the caller learns of it from the found
    // flag, not from the status.
    return android::NO_ERROR;
}

bool ChannelSession::isRFNumberValid(int8_t rf) { return rf >= 2 && rf <= 69; }

// Selects a program already in the digital list and returns false if there is none; nothing is
// added to the list.
bool ChannelSession::setTvDirectTuning(uint16_t major, uint16_t minor) {
    return mStore->selectByMajorMinor(major, minor);
}

// ---- ChannelService ----

ChannelService::ChannelService(const sp<ChannelStore>& store, ServiceTrace trace)
    : mStore(store), mTrace(std::move(trace)) {}

sp<android::IChannelManager> ChannelService::connect(
    const sp<android::IChannelManagerClient>& channelManagerClient) {
    if (mTrace) mTrace("ChannelManager CONNECT");
    // Each connection gets its own session object, while the program lists and the current
    // selection stay in the shared store and outlast the session.
    return new ChannelSession(mStore, channelManagerClient, mTrace);
}

}  // namespace tvsim
