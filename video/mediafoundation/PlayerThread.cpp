/*
 * Hands a heap-held closure and a module reference to a new thread, which frees the one and drops
 * the other as it ends; if the thread can't be made, the starter does both itself.
 */
#include "mediafoundation/PlayerThread.h"

#include <memory>
#include <new>

namespace {

struct Start {
    std::function<void()> body;
    HMODULE module = nullptr;
};

DWORD WINAPI ThreadEntry(void* parameter) {
    HMODULE module = nullptr;
    {
        std::unique_ptr<Start> start(static_cast<Start*>(parameter));
        module = start->module;
        start->body();
    }
    // The scope above has already destroyed the closure, whose code may lie in this module. This
    // call doesn't return, so no destructor could run after it.
    FreeLibraryAndExitThread(module, 0);
}

}  // namespace

HANDLE StartPlayerThread(std::function<void()> body) {
    std::unique_ptr<Start> start(new (std::nothrow) Start);
    if (!start) return nullptr;
    start->body = std::move(body);
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&ThreadEntry)), &start->module))
        return nullptr;
    HMODULE module = start->module;
    HANDLE thread = CreateThread(nullptr, 0, ThreadEntry, start.get(), 0, nullptr);
    if (!thread) {
        FreeLibrary(module);
        return nullptr;
    }
    start.release();
    return thread;
}
