// Property values exchanged with the host's property list. The host calls their operations through
// the table pointer in the object's first word, in the layout its own compiler gives such objects:
// one slot for the destroying operation, then Release, Clone, Equals and ClassTag, all thiscall.
// A C++ virtual destructor would take two slots here, so the first slot is a plain operation.
// Objects and their byte blocks come from the library's own allocator (local memory), so only
// Release, run inside the library, may end them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

constexpr uint32_t PROPERTY_TAG_DWORD = 0x44575244;  // 'DWRD'
constexpr uint32_t PROPERTY_TAG_DATA = 0x44415441;   // 'DATA'

// The library's allocators: objects and byte blocks both from local memory.
void* AllocatePropertyObject(std::size_t size);
void FreePropertyObject(void* object);
void* AllocatePropertyBytes(std::size_t size);
void FreePropertyBytes(void* bytes);

class PropertyValue {
public:
    // Slot 0: ends the value's content and, when flags has bit 0, the object itself.
    virtual void* Destroy(unsigned int flags) = 0;
    virtual void Release() = 0;
    virtual PropertyValue* Clone() = 0;
    virtual BOOL Equals(PropertyValue* other) = 0;
    virtual uint32_t ClassTag() = 0;

    static void* operator new(std::size_t size) noexcept { return AllocatePropertyObject(size); }
    static void operator delete(void* object) noexcept { FreePropertyObject(object); }

protected:
    PropertyValue() = default;
    // Not virtual on purpose (see above); values end through Destroy or Release.
    ~PropertyValue() = default;
};

class DwordPropertyValue final : public PropertyValue {
public:
    explicit DwordPropertyValue(uint32_t v) : value(v) {}
    // Null when out of memory.
    static DwordPropertyValue* Make(uint32_t v) { return new DwordPropertyValue(v); }

    void* Destroy(unsigned int flags) override;
    void Release() override;
    PropertyValue* Clone() override;
    BOOL Equals(PropertyValue* other) override;
    uint32_t ClassTag() override { return PROPERTY_TAG_DWORD; }

    uint32_t value;
};

class DataPropertyValue final : public PropertyValue {
public:
    // size bytes, copied from source when given; size 0 when they cannot be had.
    DataPropertyValue(uint32_t size, const void* source);
    static DataPropertyValue* Make(uint32_t size, const void* source) {
        return new DataPropertyValue(size, source);
    }

    void* Destroy(unsigned int flags) override;
    void Release() override;
    PropertyValue* Clone() override;
    BOOL Equals(PropertyValue* other) override;
    uint32_t ClassTag() override { return PROPERTY_TAG_DATA; }

    uint32_t size;
    uint8_t* bytes;
};

static_assert(sizeof(DwordPropertyValue) == 8);
static_assert(sizeof(DataPropertyValue) == 12);
