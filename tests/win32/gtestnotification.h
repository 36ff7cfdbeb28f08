#pragma once

// GoogleTest's own notification between threads, made of a Win32 event: the Windows compilers
// use the Win32 thread model, whose C++ library (GCC 12) has no std::mutex, which GoogleTest's
// version of it needs. Included before every source of the Windows tests.

#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(event_); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    void Notify() { SetEvent(event_); }
    void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

}  // namespace testing::internal
