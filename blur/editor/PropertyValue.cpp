/*
 * Implements the two kinds of property value on LocalAlloc memory. Release calls Destroy with bit
 * 0 set, which ends the content and then frees the object. Clone builds a separate object through
 * Make, and Equals compares class tags before it casts. A data value also owns a byte block, which
 * Destroy frees before the object.
 */
#include "PropertyValue.h"

#include <cstring>

void* AllocatePropertyObject(std::size_t size) { return LocalAlloc(LMEM_FIXED, size); }
void FreePropertyObject(void* object) {
    if (object) LocalFree(object);
}
void* AllocatePropertyBytes(std::size_t size) { return LocalAlloc(LMEM_FIXED, size); }
void FreePropertyBytes(void* bytes) {
    if (bytes) LocalFree(bytes);
}

// ---- DwordPropertyValue --------------------------------------------------------------------------

void* DwordPropertyValue::Destroy(unsigned int flags) {
    this->~DwordPropertyValue();
    // The destructor has already run, so this call only gives back the storage.
    if (flags & 1) operator delete(this);
    return this;
}

void DwordPropertyValue::Release() { Destroy(1); }

PropertyValue* DwordPropertyValue::Clone() { return Make(value); }

BOOL DwordPropertyValue::Equals(PropertyValue* other) {
    // A value of another class is never equal, whatever its fields hold.
    if (!other || other->ClassTag() != PROPERTY_TAG_DWORD) return FALSE;
    return static_cast<DwordPropertyValue*>(other)->value == value;
}

// ---- DataPropertyValue ---------------------------------------------------------------------------

DataPropertyValue::DataPropertyValue(uint32_t n, const void* source) : size(n), bytes(nullptr) {
    if (size == 0) return;
    bytes = static_cast<uint8_t*>(AllocatePropertyBytes(size));
    if (!bytes) {
        // Size 0 with null bytes marks the failure, since a constructor cannot return one; Clone
        // relies on it.
        size = 0;
        return;
    }
    // Without a source the block keeps whatever the memory held.
    if (source) std::memcpy(bytes, source, size);
}

void* DataPropertyValue::Destroy(unsigned int flags) {
    // The destructor does not free the block, so it has to go here, while the pointer can still be
    // read.
    FreePropertyBytes(bytes);
    bytes = nullptr;
    size = 0;
    this->~DataPropertyValue();
    if (flags & 1) operator delete(this);
    return this;
}

void DataPropertyValue::Release() { Destroy(1); }

PropertyValue* DataPropertyValue::Clone() {
    DataPropertyValue* copy = Make(size, bytes);
    if (copy && size != 0 && copy->size != size) {  // the bytes could not be had
        copy->Release();
        return nullptr;
    }
    return copy;
}

BOOL DataPropertyValue::Equals(PropertyValue* other) {
    if (!other || other->ClassTag() != PROPERTY_TAG_DATA) return FALSE;
    auto* that = static_cast<DataPropertyValue*>(other);
    if (that->size != size) return FALSE;
    // Two empty values are equal although both have null bytes, so this comes before the pointer
    // test.
    if (size == 0) return TRUE;
    if (!bytes || !that->bytes) return FALSE;
    return std::memcmp(bytes, that->bytes, size) == 0 ? TRUE : FALSE;
}
