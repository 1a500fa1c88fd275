// The IUnknown of a scripted COM object that answers one interface: a reference count that starts
// at 1 (the creator's) and deletion at the last Release.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace enginetest {

template <class Interface>
class CountedObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, __uuidof(Interface))) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = --refs_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    LONG References() const { return refs_; }

protected:
    virtual ~CountedObject() = default;

private:
    LONG refs_ = 1;
};

}  // namespace enginetest
