#include "RunningObjectTableStandIn.h"

#include "CountedObject.h"

namespace enginetest {

class RunningObjectTableStandIn::Table final : public CountedObject<IRunningObjectTable> {
public:
    explicit Table(RunningObjectTableStandIn& owner) : owner_(owner) {}

    HRESULT STDMETHODCALLTYPE Register(DWORD, IUnknown*, IMoniker*, DWORD* cookie) override {
        ++owner_.registrations;
        if (FAILED(owner_.registerResult)) {
            // Written even though the call fails: the caller has to go by the result, not by the
            // cookie.
            if (cookie) *cookie = REFUSED_COOKIE;
            return owner_.registerResult;
        }
        // The running count includes refused calls, so successive registrations get different
        // cookies.
        if (cookie) *cookie = static_cast<DWORD>(owner_.registrations);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Revoke(DWORD) override {
        ++owner_.revocations;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE IsRunning(IMoniker*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetObject(IMoniker*, IUnknown** object) override {
        if (object) *object = nullptr;
        return MK_E_UNAVAILABLE;
    }
    HRESULT STDMETHODCALLTYPE NoteChangeTime(DWORD, FILETIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTimeOfLastChange(IMoniker*, FILETIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumRunning(IEnumMoniker** enumerator) override {
        if (enumerator) *enumerator = nullptr;
        return E_NOTIMPL;
    }

private:
    RunningObjectTableStandIn& owner_;
};

RunningObjectTableStandIn* RunningObjectTableStandIn::current_ = nullptr;

RunningObjectTableStandIn::RunningObjectTableStandIn(HMODULE module)
    : table_(new Table(*this)),
      tables_(module, "ole32.dll", "GetRunningObjectTable", reinterpret_cast<void*>(&GetTable)),
      monikers_(module, "ole32.dll", "CreateItemMoniker", reinterpret_cast<void*>(&CreateMoniker)) {
    current_ = this;
}

RunningObjectTableStandIn::~RunningObjectTableStandIn() {
    // This body runs before the import members are destroyed; a call in between gets E_UNEXPECTED
    // instead of a released table.
    current_ = nullptr;
    for (IMoniker* moniker : madeMonikers_) moniker->Release();
    table_->Release();
}

long RunningObjectTableStandIn::TableReferencesHeld() const { return table_->References() - 1; }

long RunningObjectTableStandIn::MonikerReferencesHeld() const {
    long held = 0;
    for (IMoniker* moniker : madeMonikers_) {
        moniker->AddRef();
        held += static_cast<long>(moniker->Release()) - 1;
    }
    return held;
}

HRESULT STDAPICALLTYPE RunningObjectTableStandIn::GetTable(DWORD, IRunningObjectTable** table) {
    RunningObjectTableStandIn* self = current_;
    if (!table) return E_POINTER;
    *table = nullptr;
    if (!self) return E_UNEXPECTED;
    // Counted before the scripted failure, so refused requests show up as well.
    ++self->tablesAsked;
    if (FAILED(self->tableResult)) return self->tableResult;
    self->table_->AddRef();
    *table = self->table_;
    return S_OK;
}

HRESULT STDAPICALLTYPE RunningObjectTableStandIn::CreateMoniker(LPCOLESTR delimiter, LPCOLESTR item,
                                                                 IMoniker** moniker) {
    RunningObjectTableStandIn* self = current_;
    if (!moniker) return E_POINTER;
    *moniker = nullptr;
    if (!self) return E_UNEXPECTED;
    ++self->monikersAsked;
    if (FAILED(self->monikerResult)) return self->monikerResult;
    using CreateItemMonikerFunction = HRESULT(STDAPICALLTYPE*)(LPCOLESTR, LPCOLESTR, IMoniker**);
    auto system = reinterpret_cast<CreateItemMonikerFunction>(self->monikers_.Original());
    HRESULT hr = system(delimiter, item, moniker);
    if (SUCCEEDED(hr) && *moniker) {
        (*moniker)->AddRef();
        // The extra reference keeps the moniker alive after the module lets go, so its count can
        // still be read; the destructor gives it back.
        self->madeMonikers_.push_back(*moniker);
    }
    return hr;
}

}  // namespace enginetest
