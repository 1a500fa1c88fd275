// A Running Object Table of the test's, handed to a module in place of the system's while the
// stand-in lives (the module's imports of GetRunningObjectTable and CreateItemMoniker are
// replaced): each of the registration's three steps can be made to fail, and the references the
// module takes on the table and on the monikers it makes are counted. One stand-in at a time.
//
// Use:
//   enginetest::RunningObjectTableStandIn rot(GetModuleHandleA("Flickbox.mfx"));
//   ASSERT_TRUE(rot.Active());
//   rot.monikerResult = E_OUTOFMEMORY;       // or tableResult, registerResult
//   ... the module builds a graph and releases it ...
//   EXPECT_EQ(rot.TableReferencesHeld(), 0);  // every table it was given was released
//   EXPECT_EQ(rot.revocations, 0);
#pragma once

#include <windows.h>
#include <objbase.h>

#include <memory>
#include <vector>

#include "ImportReplacement.h"

namespace enginetest {

class RunningObjectTableStandIn {
public:
    explicit RunningObjectTableStandIn(HMODULE module);
    ~RunningObjectTableStandIn();
    RunningObjectTableStandIn(const RunningObjectTableStandIn&) = delete;
    RunningObjectTableStandIn& operator=(const RunningObjectTableStandIn&) = delete;

    bool Active() const { return tables_.Replaced() && monikers_.Replaced(); }

    // ---- script: a failure makes that step fail -------------------------------------------------
    HRESULT tableResult = S_OK;     // GetRunningObjectTable: on failure no table is handed out
    HRESULT monikerResult = S_OK;   // CreateItemMoniker: on failure no moniker (else the system's)
    HRESULT registerResult = S_OK;  // Register: on failure a cookie that names nothing is written

    // ---- what the module did ---------------------------------------------------------------------
    int tablesAsked = 0, monikersAsked = 0, registrations = 0, revocations = 0;
    // References the module still holds: on the table, and on all the monikers it was given.
    long TableReferencesHeld() const;
    long MonikerReferencesHeld() const;

    // The cookie a failing Register writes; a module that keeps it would later revoke it.
    static constexpr DWORD REFUSED_COOKIE = 0xBADC0C1E;

private:
    class Table;
    static HRESULT STDAPICALLTYPE GetTable(DWORD reserved, IRunningObjectTable** table);
    static HRESULT STDAPICALLTYPE CreateMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** moniker);

    static RunningObjectTableStandIn* current_;
    Table* table_;
    std::vector<IMoniker*> madeMonikers_;  // each with one reference of the stand-in's
    ImportReplacement tables_;
    ImportReplacement monikers_;
};

}  // namespace enginetest
