// The network's counts with 64 bits come with Vista's headers; the calls
// themselves are found at run time, so the program still starts on XP.
#undef _WIN32_WINNT
// Has to stand before the first Windows header: the headers read it to decide whether
// MIB_IF_TABLE2 and its row type are declared at all.
#define _WIN32_WINNT 0x0600
#include <winsock2.h>
#include <ws2ipdef.h>
#include <windows.h>
#include <iphlpapi.h>

#include "LibraryCall.h"
#include "WinActivityCounters.h"

namespace {

using SystemTimesCall = BOOL(WINAPI*)(FILETIME*, FILETIME*, FILETIME*);
using IfTable2Call = DWORD(WINAPI*)(MIB_IF_TABLE2**);
using FreeTableCall = void(WINAPI*)(void*);
using IfTableCall = DWORD(WINAPI*)(MIB_IFTABLE*, ULONG*, BOOL);

// Looked up once and kept; null where kernel32.dll lacks the call, which both ReadProcessor and
// ProcessorTimesAvailable test for.
SystemTimesCall SystemTimes() {
  static const auto call = LibraryCall<SystemTimesCall>(L"kernel32.dll", "GetSystemTimes");
  return call;
}

// Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
// give 4294967301.
std::uint64_t Count(const FILETIME& time) {
  return std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

std::optional<ProcessorTimes> ReadProcessor() {
  FILETIME idle{}, kernel{}, user{};
  if (!SystemTimes() || !SystemTimes()(&idle, &kernel, &user)) return std::nullopt;
  // So kernel plus user is already the whole time; adding idle would count it twice.
  return ProcessorTimes{Count(idle), Count(kernel) + Count(user)};  // kernel time holds idle time
}

// Returns false only before anything has been added, so Read can fall back to ReadWithTable
// without listing an interface twice.
bool ReadWithTable2(std::vector<InterfaceBytes>& interfaces) {
  static const auto table2 = LibraryCall<IfTable2Call>(L"iphlpapi.dll", "GetIfTable2");
  static const auto freeTable = LibraryCall<FreeTableCall>(L"iphlpapi.dll", "FreeMibTable");
  MIB_IF_TABLE2* table = nullptr;
  // Both calls are required, as a table from GetIfTable2 can be released only with FreeMibTable.
  if (!table2 || !freeTable || table2(&table) != NO_ERROR) return false;
  for (ULONG i = 0; i < table->NumEntries; ++i) {
    const MIB_IF_ROW2& row = table->Table[i];
    // A filter stacked on an interface counts its bytes once more.
    if (row.Type == IF_TYPE_SOFTWARE_LOOPBACK || row.InterfaceAndOperStatusFlags.FilterInterface) continue;
    interfaces.push_back({static_cast<std::uint32_t>(row.InterfaceIndex), row.InOctets, row.OutOctets, false});
  }
  freeTable(table);
  return true;
}

void ReadWithTable(std::vector<InterfaceBytes>& interfaces) {
  static const auto table = LibraryCall<IfTableCall>(L"iphlpapi.dll", "GetIfTable");
  if (!table) return;
  ULONG size = 0;
  std::vector<std::uint8_t> buffer;
  DWORD result = ERROR_INSUFFICIENT_BUFFER;
  // The first try has room for one row. When that is too little, GetIfTable puts the size it needs
  // into `size` and the loop tries again, more than once should the list grow in between.
  while (result == ERROR_INSUFFICIENT_BUFFER) {
    buffer.resize(size > 0 ? size : sizeof(MIB_IFTABLE));
    size = static_cast<ULONG>(buffer.size());
    result = table(reinterpret_cast<MIB_IFTABLE*>(buffer.data()), &size, FALSE);
  }
  if (result != NO_ERROR) return;
  const auto* rows = reinterpret_cast<const MIB_IFTABLE*>(buffer.data());
  for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
    const MIB_IFROW& row = rows->table[i];
    if (row.dwType == MIB_IF_TYPE_LOOPBACK) continue;
    // The last field is true for these 32-bit counts, which start again from 0 after 4294967295,
    // and false for the 64-bit ones.
    interfaces.push_back({row.dwIndex, row.dwInOctets, row.dwOutOctets, true});
  }
}

}  // namespace

ActivityTotals WinActivityCounters::Read() {
  ActivityTotals totals;
  totals.processor = ReadProcessor();
  if (!ReadWithTable2(totals.interfaces)) ReadWithTable(totals.interfaces);
  return totals;
}

bool ProcessorTimesAvailable() {
  return SystemTimes() != nullptr;
}
