// Containers and the base interface of the hardware-interface runtime.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include <utils/RefBase.h>

#include <hidl/Status.h>

namespace android {
namespace hardware {

// Vector that crosses a hardware interface by value.
template <typename T>
class hidl_vec {
public:
    hidl_vec() = default;
    hidl_vec(std::initializer_list<T> list) : mItems(list) {}
    hidl_vec(const std::vector<T>& items) : mItems(items) {}  // NOLINT: implicit as in calls
    hidl_vec& operator=(const std::vector<T>& items) {
        mItems = items;
        return *this;
    }

    size_t size() const { return mItems.size(); }
    void resize(size_t size) { mItems.resize(size); }
    T* data() { return mItems.data(); }
    const T* data() const { return mItems.data(); }
    T& operator[](size_t index) { return mItems[index]; }
    const T& operator[](size_t index) const { return mItems[index]; }
    typename std::vector<T>::const_iterator begin() const { return mItems.begin(); }
    typename std::vector<T>::const_iterator end() const { return mItems.end(); }
    operator std::vector<T>() const { return mItems; }

private:
    std::vector<T> mItems;
};

}  // namespace hardware

namespace hidl {
namespace base {
namespace V1_0 {

// Base of every hardware interface; reference-counted.
struct IBase : virtual public RefBase {
    ~IBase() override = default;
};

}  // namespace V1_0
}  // namespace base
}  // namespace hidl
}  // namespace android
