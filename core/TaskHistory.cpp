/*
 * Turns the task history into one block of bytes and back, and keeps it in memory and in the
 * registry. Load fills kept_ through DecodeHistory; Record and MarkStart change kept_ and leave it
 * to Write to encode the whole of it again. Load replaces whatever kept_ holds, so it belongs
 * before the first Record or MarkStart. Writer and Reader must agree field by field: nothing in
 * the bytes names a field, and one refused entry refuses the whole history.
 */
#include "TaskHistory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "StoredRecord.h"
#include "TaskActions.h"
#include "TaskName.h"
#include "TaskScheduler.h"

namespace {

// The decoder accepts this number alone, so a change of layout needs a new one; old bytes are then
// refused rather than read as the wrong fields.
constexpr std::uint32_t HistoryVersion = 1;
constexpr std::size_t LongestReason = 1024;  // UTF-16 units
// These two bound what ReadEntry accepts: an enumerator above them would be written, but would
// make the whole history unreadable.
constexpr auto LastOutcome = static_cast<std::uint8_t>(Outcome::Stopped);
constexpr auto LastOrigin = static_cast<std::uint8_t>(Origin::Logon);

class Writer {
 public:
  void Byte(std::uint8_t value) { bytes.push_back(value); }
  void Number(std::uint32_t value) { Bytes(value, 4); }
  void Moment(TDateTime value) { Bytes(std::bit_cast<std::uint64_t>(value), 8); }
  void Text(std::u16string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    Bytes(length, 2);
    for (std::size_t i = 0; i < length; ++i) Bytes(text[i], 2);
  }
  std::vector<std::uint8_t> bytes;

 private:
  void Bytes(std::uint64_t value, int count) {
    // Lowest byte first, whatever the machine's own order: 0x0102 in four bytes becomes 02 01 00
    // 00.
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
};

// Each read says whether the bytes held it; a history read past its end is
// damaged.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::optional<std::uint64_t> Bytes(std::size_t count) {
    // at_ moves only after this check and so never passes the size; the subtraction cannot wrap.
    if (bytes_.size() - at_ < count) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
    at_ += count;
    return value;
  }
  std::optional<TDateTime> Moment() {
    const auto bits = Bytes(8);
    // NaN and the infinities are refused as well: with a NaN lastStart every comparison in
    // MarkStart would be false.
    if (!bits || !std::isfinite(std::bit_cast<double>(*bits))) return std::nullopt;
    return std::bit_cast<double>(*bits);
  }
  std::optional<std::u16string> Text(std::size_t longest) {
    const auto length = Bytes(2);
    if (!length || *length > longest) return std::nullopt;
    std::u16string text;
    for (std::uint64_t i = 0; i < *length; ++i) {
      const auto unit = Bytes(2);
      if (!unit) return std::nullopt;
      text.push_back(static_cast<char16_t>(*unit));
    }
    return text;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::optional<HistoryEntry> ReadEntry(Reader& reader) {
  HistoryEntry entry;
  const auto at = reader.Moment();
  const auto moment = reader.Moment();
  const auto action = reader.Bytes(4);
  const auto outcome = reader.Bytes(1);
  const auto origin = reader.Bytes(1);
  const auto minutes = reader.Bytes(4);
  auto task = reader.Text(LongestTaskName * 2);
  auto reason = reader.Text(LongestReason);
  // The reads are judged together. A failed one does not move on, so those after it may read the
  // wrong bytes, but no value is used before this test.
  if (!at || !moment || !action || !outcome || !origin || !minutes || !task || !reason) return std::nullopt;
  if (*action >= ActionCount || *outcome > LastOutcome || *origin > LastOrigin) return std::nullopt;
  // Compared unsigned: -1 is stored as 0xFFFFFFFF and so lies far above the limit.
  if (*minutes > static_cast<std::uint64_t>(TaskScheduler::LongestPostpone)) return std::nullopt;
  if (!task->empty() && !IsTaskName(*task)) return std::nullopt;
  entry.at = *at;
  entry.moment = *moment;
  entry.action = static_cast<std::int32_t>(*action);
  entry.outcome = static_cast<Outcome>(*outcome);
  entry.origin = static_cast<Origin>(*origin);
  entry.minutes = static_cast<int>(*minutes);
  entry.task = std::move(*task);
  entry.reason = std::move(*reason);
  return entry;
}

}  // namespace

std::vector<std::uint8_t> EncodeHistory(const KeptHistory& history) {
  Writer writer;
  writer.Number(HistoryVersion);
  writer.Moment(history.lastStart);
  // Of 203 entries the first 3, the oldest, are skipped and the count says 200, the most
  // DecodeHistory takes.
  const std::size_t skip =
      history.entries.size() > MostHistoryEntries ? history.entries.size() - MostHistoryEntries : 0;
  writer.Number(static_cast<std::uint32_t>(history.entries.size() - skip));
  for (std::size_t i = skip; i < history.entries.size(); ++i) {
    const HistoryEntry& entry = history.entries[i];
    writer.Moment(entry.at);
    writer.Moment(entry.moment);
    writer.Number(static_cast<std::uint32_t>(entry.action));
    writer.Byte(static_cast<std::uint8_t>(entry.outcome));
    writer.Byte(static_cast<std::uint8_t>(entry.origin));
    writer.Number(static_cast<std::uint32_t>(entry.minutes));
    writer.Text(entry.task);
    // Cut to the length ReadEntry allows; a longer reason would make the whole history unreadable.
    writer.Text(std::u16string_view(entry.reason).substr(0, LongestReason));
  }
  return std::move(writer.bytes);
}

std::optional<KeptHistory> DecodeHistory(std::span<const std::uint8_t> bytes) {
  Reader reader(bytes);
  KeptHistory history;
  const auto version = reader.Bytes(4);
  const auto lastStart = reader.Moment();
  const auto count = reader.Bytes(4);
  // A version that could not be read compares unequal too. The count is checked before the loop,
  // so damaged bytes cannot ask for millions of entries.
  if (version != HistoryVersion || !lastStart || !count || *count > MostHistoryEntries) return std::nullopt;
  history.lastStart = *lastStart;
  for (std::uint64_t i = 0; i < *count; ++i) {
    std::optional<HistoryEntry> entry = ReadEntry(reader);
    if (!entry) return std::nullopt;
    history.entries.push_back(std::move(*entry));
  }
  if (!reader.AtEnd()) return std::nullopt;
  return history;
}

std::optional<std::u16string> HistoryLog::Load() {
  kept_ = {};
  const std::unique_ptr<RegistryKey> key = registry_.OpenForReading(TaskKeyPath);
  if (!key->HasValue(HistoryValueName)) return std::nullopt;
  const std::optional<RegistryValue> value = key->ReadRaw(HistoryValueName);
  std::optional<KeptHistory> kept;
  if (value && value->type == RegistryType::Binary) kept = DecodeHistory(value->data);
  if (kept) {
    kept_ = std::move(*kept);
    return std::nullopt;
  }
  // Reached for a value of another type as well as for bytes that do not decode. kept_ stays
  // empty, and the damaged value stays in the registry until the next Write.
  return RegistryError(u"Invalid value for '%s'", HistoryValueName).Text();
}

void HistoryLog::Record(const HistoryEntry& entry) noexcept {
  try {
    kept_.entries.push_back(entry);
    // Dropping one is enough: DecodeHistory lets in no more than the limit, and each call adds a
    // single entry.
    if (kept_.entries.size() > MostHistoryEntries) kept_.entries.erase(kept_.entries.begin());
  } catch (...) {
    return;  // what cannot be kept is lost
  }
  Write();
}

void HistoryLog::MarkStart(TDateTime now) noexcept {
  const TDateTime before = std::exchange(kept_.lastStart, now);
  // Entries are compared with the start before this one, not with `now`. If none is later, the
  // registry keeps the older start, and entries still to come will be later than that too.
  const bool cameSince = std::any_of(kept_.entries.begin(), kept_.entries.end(),
                                     [&](const HistoryEntry& entry) { return entry.at > before; });
  if (cameSince) Write();
}

void HistoryLog::Write() noexcept {
  // Opening the key, encoding and writing may each throw, and an exception leaving a noexcept
  // function would end the program.
  try {
    registry_.OpenForWriting(TaskKeyPath, RegistryAccess::ReadWrite)->WriteBinary(HistoryValueName, EncodeHistory(kept_));
  } catch (...) {
    // the history goes on in memory; the tasks do not depend on it
  }
}
