/*
 * Counts the process's handles by kind and its free thread slots, so that a test can compare two
 * moments and see what was not given back.
 */
#include "support/Handles.h"

#include "core/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>
#include <windows.h>
#include <winternl.h>

namespace velk::test {
namespace {

constexpr auto kTypeInformation = static_cast<OBJECT_INFORMATION_CLASS>(2);
/// Handle values are multiples of 4; a process of the tests holds far fewer than this.
constexpr std::uintptr_t kHandleStep = 4;
constexpr std::uintptr_t kHighestHandle = 0x10000;

using QueryObject = NTSTATUS(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);

// Looked up by name at run time, once; ntdll.dll is loaded in every Windows process.
QueryObject getQueryObject() {
    static const auto query = reinterpret_cast<QueryObject>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    return query;
}

}  // namespace

std::map<std::string, int> countHandles() {
    std::map<std::string, int> counts;
    const QueryObject query = getQueryObject();
    for (std::uintptr_t value = kHandleStep; value < kHighestHandle; value += kHandleStep) {
        // Larger than the structure because the name's characters are stored in the same buffer,
        // to which TypeName points.
        alignas(PUBLIC_OBJECT_TYPE_INFORMATION) std::byte answer[1024];
        // A value that is no open handle gives an error status and is passed over.
        if (query(reinterpret_cast<HANDLE>(value), kTypeInformation, answer, sizeof answer, nullptr) != 0) continue;
        const UNICODE_STRING& name = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(answer)->TypeName;
        // Length is in bytes: "Event" has 10, which makes 5 characters.
        ++counts[toUtf8(std::wstring_view(name.Buffer, name.Length / sizeof(wchar_t)))];
    }
    return counts;
}

int countFreeThreadSlots() {
    std::vector<DWORD> taken;
    // All are taken before any is freed, or the same slot could come back forever. Meanwhile
    // another thread's TlsAlloc can fail.
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc()) taken.push_back(slot);
    for (const DWORD slot : taken) TlsFree(slot);
    return static_cast<int>(taken.size());
}

std::map<std::string, int> countGrowth(const std::map<std::string, int>& before,
                                       const std::map<std::string, int>& after) {
    std::map<std::string, int> growth;
    for (const auto& [kind, count] : after) {
        const auto earlier = before.find(kind);
        // From 5 to 7 gives 2, and a new kind counts from 0. Kinds that shrank or vanished are
        // left out.
        const int more = count - (earlier == before.end() ? 0 : earlier->second);
        if (more > 0) growth[kind] = more;
    }
    return growth;
}

}  // namespace velk::test
