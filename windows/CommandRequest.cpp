#include "CommandRequest.h"

#include "MessageFilter.h"
#include "UtilityWindow.h"

namespace {

constexpr ULONG_PTR RequestTag = 0x53445231;  // "SDR1"
constexpr ULONG_PTR ReplyTag = 0x53445232;    // "SDR2"
constexpr DWORD LongestData = 16384;          // bytes; far beyond any command line
constexpr DWORD LongestReply = 256 * 1024;    // bytes; the whole history is some 20 KB
constexpr LRESULT Answered = 0x5344000;       // | the outcome | Failed when it failed
constexpr LRESULT Failed = 0x80;
constexpr UINT WaitForAnswer = 10000;         // milliseconds

// The texts of a message's data: UTF-16, each ending in a null. None when
// the data is not of that form.
std::optional<std::vector<std::u16string>> TextsOf(const COPYDATASTRUCT& data, DWORD longest) {
  if (!data.lpData || data.cbData == 0 || data.cbData > longest || data.cbData % 2 != 0) return std::nullopt;
  const auto* chars = static_cast<const char16_t*>(data.lpData);
  const std::size_t count = data.cbData / 2;
  if (chars[count - 1] != u'\0') return std::nullopt;
  std::vector<std::u16string> texts;
  for (std::size_t start = 0; start < count;) {
    std::u16string text(chars + start);
    start += text.size() + 1;
    texts.push_back(std::move(text));
  }
  return texts;
}

std::u16string Packed(const std::vector<std::u16string>& texts) {
  std::u16string packed;
  for (const auto& text : texts) {
    packed += text;
    packed += u'\0';
  }
  return packed;
}

bool Send(HWND to, HWND from, ULONG_PTR tag, const std::u16string& packed, LRESULT* answer) {
  COPYDATASTRUCT data{tag, static_cast<DWORD>(packed.size() * sizeof(char16_t)),
                      const_cast<char16_t*>(packed.data())};
  DWORD_PTR result = 0;
  // Not SMTO_BLOCK: the answer comes in while this waits.
  if (!SendMessageTimeoutW(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG, WaitForAnswer, &result)) {
    return false;
  }
  if (answer) *answer = static_cast<LRESULT>(result);
  return true;
}

// A window of another session cannot be reached at all, so a session that
// cannot be looked up is this one: an ordinary process may not look up an
// elevated one's, and the command of an elevated prompt is carried out.
bool InThisSession(HWND window, const SessionLookup& sessionOf) {
  DWORD process = 0, theirs = 0, ours = 0;
  GetWindowThreadProcessId(window, &process);
  if (!process) return false;
  if (!sessionOf(process, &theirs) || !sessionOf(GetCurrentProcessId(), &ours)) return true;
  return theirs == ours;
}

}  // namespace

std::optional<CommandReply> SendCommand(HWND runningCopy, const std::vector<std::u16string>& args) {
  std::optional<std::u16string> answerText;
  std::u16string warning;
  UtilityWindow replies([&](TMessage& message) {
    if (message.Msg != WM_COPYDATA || !message.LParam) return false;
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
    if (data.dwData != ReplyTag) return false;
    // The answer, and what the user must know of it besides.
    if (const auto texts = TextsOf(data, LongestReply); texts && (texts->size() == 1 || texts->size() == 2)) {
      answerText = texts->front();
      if (texts->size() == 2) warning = texts->back();
    }
    message.Result = TRUE;
    return true;
  });
  LetMessageThrough(replies.Handle(), WM_COPYDATA);
  LRESULT answer = 0;
  if (!Send(runningCopy, replies.Handle(), RequestTag, Packed(args), &answer)) return std::nullopt;
  if ((answer & ~LRESULT{0xFF}) != Answered) return std::nullopt;
  const auto outcome = static_cast<CommandOutcome>(answer & 0x7F);
  const bool failed = (answer & Failed) != 0;
  if (!answerText) return ReplyWithoutText(outcome, failed);
  return CommandReply{outcome, *answerText, failed, warning};
}

LRESULT AnsweredResult(const CommandReply& reply) {
  return Answered | static_cast<LRESULT>(reply.outcome) | (reply.failed ? Failed : 0);
}

BOOL LookUpSession(DWORD process, DWORD* session) {
  return ProcessIdToSessionId(process, session);
}

void LetCommandsThrough(HWND runningCopy) {
  LetMessageThrough(runningCopy, WM_COPYDATA);
}

bool ReceiveCommand(TMessage& message, const std::function<CommandReply(const std::vector<std::u16string>&)>& run,
                    const SessionLookup& sessionOf) {
  if (message.Msg != WM_COPYDATA || !message.LParam) return false;
  const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
  const auto sender = reinterpret_cast<HWND>(message.WParam);
  if (data.dwData != RequestTag) return false;
  const auto args = TextsOf(data, LongestData);
  if (!args || !IsWindow(sender) || !InThisSession(sender, sessionOf)) return true;  // taken, and not answered
  const CommandReply reply = run(*args);
  std::vector<std::u16string> texts{reply.text};
  if (!reply.warning.empty()) texts.push_back(reply.warning);
  // The outcome goes back as the result even when the text could not.
  Send(sender, nullptr, ReplyTag, Packed(texts), nullptr);
  message.Result = AnsweredResult(reply);
  return true;
}
