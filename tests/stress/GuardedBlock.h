// A block of memory whose last byte is followed by an inaccessible page, so that a read or write
// past its end ends the program at once. The bytes before it, up to the start of their page, are
// filled with a pattern that a test can check afterwards for writes in front of the block.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class GuardedBlock {
public:
    static constexpr uint8_t FRONT_PATTERN = 0xA5;

    explicit GuardedBlock(std::size_t size) : size_(size) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        pages_ = (size + page_ - 1) / page_;
        if (pages_ == 0) pages_ = 1;
        base_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, (pages_ + 1) * page_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + pages_ * page_, page_, PAGE_NOACCESS, &old);
        for (uint8_t* p = base_; p < data(); ++p) *p = FRONT_PATTERN;
    }
    ~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    uint8_t* data() { return base_ + pages_ * page_ - size_; }
    std::size_t size() const { return size_; }

    // Bytes in front of the block that no longer hold the pattern.
    std::size_t FrontBytesWritten() {
        std::size_t written = 0;
        for (uint8_t* p = base_; p < data(); ++p) written += *p != FRONT_PATTERN;
        return written;
    }

private:
    std::size_t size_;
    std::size_t page_ = 0;
    std::size_t pages_ = 0;
    uint8_t* base_ = nullptr;
};
