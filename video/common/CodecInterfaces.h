// Decoder interfaces that a filter of the media graph may expose. Only the method order matters to
// the object; what the decoders do behind them is theirs.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstdint>

// {665A4442-D905-11D0-A30E-444553540000}
inline constexpr GUID IID_IndeoVideoOptions = {
    0x665A4442, 0xD905, 0x11D0, {0xA3, 0x0E, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {178F54B5-CE37-4F13-9BE8-7CEBE51E4206}
inline constexpr GUID IID_IndeoKeyText = {
    0x178F54B5, 0xCE37, 0x4F13, {0x9B, 0xE8, 0x7C, 0xEB, 0xE5, 0x1E, 0x42, 0x06}};
// {D132EE97-3E38-4030-8B17-59163B30A1F5}
inline constexpr GUID IID_DivxSettings = {
    0xD132EE97, 0x3E38, 0x4030, {0x8B, 0x17, 0x59, 0x16, 0x3B, 0x30, 0xA1, 0xF5}};

// A method's position here is its vtable slot, after the three of IUnknown: ReadSequenceOptions is
// slot 6, counted from 0. The unused entries keep the later ones in place; removing or moving one
// would send calls to the wrong method.
struct IIndeoVideoOptions : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Unused1() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    // The pointer is untyped, so the caller must match block to method: the sequence block here,
    // the frame block for the frame methods.
    virtual HRESULT STDMETHODCALLTYPE ReadSequenceOptions(void* block) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReadFrameOptions(void* block) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteSequenceOptions(void* block) = 0;
    virtual HRESULT STDMETHODCALLTYPE WriteFrameOptions(void* block) = 0;
};

struct IIndeoKeyText : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetKeyText(const char* text) = 0;
    // Takes no length, so the caller must provide ample room.
    virtual HRESULT STDMETHODCALLTYPE GetKeyText(char* buffer) = 0;
};

// Sizes the caller's array and must equal the number of ReadSettings outputs.
constexpr int DIVX_SETTING_COUNT = 17;

struct IDivxSettings : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Unused1() = 0;
    // ReadDivxSettings takes v3, v4 and v5 as brightness, contrast and saturation.
    virtual HRESULT STDMETHODCALLTYPE ReadSettings(int32_t* v1, int32_t* v2, int32_t* v3,
                                                   int32_t* v4, int32_t* v5, int32_t* v6,
                                                   int32_t* v7, int32_t* v8, int32_t* v9,
                                                   int32_t* v10, int32_t* v11, int32_t* v12,
                                                   int32_t* v13, int32_t* v14, int32_t* v15,
                                                   int32_t* v16, int32_t* v17) = 0;
};
