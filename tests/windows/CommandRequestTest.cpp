// A command handed to the running copy, and its answer handed back.
#include <gtest/gtest.h>

#include "CommandRequest.h"

#include <functional>
#include "UtilityWindow.h"

namespace {

TEST(CommandRequest, TheAnswerComesBackWithItsTextAndWhatTheUserMustKnowBesides) {
  std::vector<std::u16string> received;
  UtilityWindow runningCopy([&](TMessage& message) {
    return ReceiveCommand(message, [&](const std::vector<std::u16string>& args) {
      received = args;
      return CommandReply{CommandOutcome::Done, u"今天 22:30:00 关机，还剩 1:00:00。", false, u"没能保存下来"};
    });
  });
  const auto reply = SendCommand(runningCopy.Handle(), {u"/shutdown", u"/at", u"22:30"});
  ASSERT_TRUE(reply);
  EXPECT_EQ(received, (std::vector<std::u16string>{u"/shutdown", u"/at", u"22:30"}));
  EXPECT_EQ(reply->outcome, CommandOutcome::Done);
  EXPECT_EQ(reply->text, u"今天 22:30:00 关机，还剩 1:00:00。");
  EXPECT_EQ(reply->warning, u"没能保存下来");
  EXPECT_FALSE(reply->failed);
}

// An elevated prompt hears the running copy's result, but its text may not
// get through: the outcome is said in words all the same.
TEST(CommandRequest, AnAnswerWhoseTextDidNotComeSaysItsOutcome) {
  struct Case {
    CommandReply sent;
    std::u16string said;
  };
  const Case cases[] = {
      {{CommandOutcome::Done, u""}, u"已完成。"},
      {{CommandOutcome::NoTask, u""}, u"没有任务。"},
      {{CommandOutcome::RefusedByPolicy, u""}, u"这一任务由管理员设置，不能停止或更改。"},
      {{CommandOutcome::NoTask, u"", true}, u"没有完成。"},
  };
  for (const auto& c : cases) {
    UtilityWindow runningCopy([&](TMessage& message) {
      if (message.Msg != WM_COPYDATA) return false;
      message.Result = AnsweredResult(c.sent);  // and no text
      return true;
    });
    const auto reply = SendCommand(runningCopy.Handle(), {u"/status"});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, c.sent.outcome);
    EXPECT_EQ(reply->failed, c.sent.failed);
    EXPECT_EQ(reply->text, c.said);
  }

  // A window that does not answer as the running copy does gives nothing.
  UtilityWindow stranger([](TMessage& message) {
    message.Result = TRUE;
    return message.Msg == WM_COPYDATA;
  });
  EXPECT_FALSE(SendCommand(stranger.Handle(), {u"/status"}));
}

// The running copy asks the sender's session, then its own; an ordinary
// copy may not ask it of an elevated prompt's process, and Windows says
// Access denied. The command is carried out and its answer comes back all
// the same; only a sender known to be of another session is not answered.
TEST(CommandRequest, AnElevatedSendersSessionLookUpFailingAccessDeniedStillGetsTheCommandCarriedOutAndAnswered) {
  constexpr DWORD Denied = 0xFFFFFFFF;
  struct Case {
    const char* sender;
    DWORD theirs, ours;
    bool answered;
  };
  const Case cases[] = {
      {"elevated: its session denied", Denied, 1, true},
      {"both look-ups denied", Denied, Denied, true},
      {"of this session", 1, 1, true},
      {"of another session", 2, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    int lookUps = 0, carriedOut = 0;
    const auto sessionOf = [&](DWORD, DWORD* session) -> BOOL {
      const DWORD told = lookUps++ == 0 ? c.theirs : c.ours;
      if (told == Denied) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
      *session = told;
      return TRUE;
    };
    UtilityWindow runningCopy([&](TMessage& message) {
      return ReceiveCommand(
          message,
          [&](const std::vector<std::u16string>&) {
            ++carriedOut;
            return CommandReply{CommandOutcome::Done, u"任务已停止。"};
          },
          sessionOf);
    });
    const auto reply = SendCommand(runningCopy.Handle(), {u"/cancel"});
    EXPECT_EQ(carriedOut, c.answered ? 1 : 0);
    ASSERT_EQ(reply.has_value(), c.answered);
    if (reply) {
      EXPECT_EQ(reply->outcome, CommandOutcome::Done);
      EXPECT_EQ(reply->text, u"任务已停止。") << "the text came back through the reply window";
    }
  }
}

}  // namespace
