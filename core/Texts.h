#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "TaskActions.h"

// Every text the program shows, in one language: one table per language,
// so that another language is one more table. A text with {0}, {1} ... in it
// is a pattern: Format fills it in, in whatever order the language needs.
struct Texts {
  // The main window, its buttons' hints (also their names for screen
  // readers) and its idle texts.
  std::u16string_view dueTimeLabel, timeLeftLabel, noTask;
  std::u16string_view actionLabels[ActionCount];  // by action code
  std::u16string_view settingsButton, stopButton, closeButton;
  std::u16string_view pressAction;  // what pressing a button is called

  // The tray: the menu, and the hint while counting down.
  std::u16string_view feedbackItem, stopItem, showItem, quitItem;
  std::u16string_view postponeItems[3];  // 10, 30 and 60 minutes
  std::u16string_view skipOnceItem;
  std::u16string_view countdownHint;  // {0} action name, {1} time left
  std::u16string_view withRepeat;     // {0} text, {1} its days or quiet spell

  // The settings window. Captions may hold & before an access key.
  std::u16string_view settingsTitle;
  std::u16string_view today, everyDay, workdays, chosenDaysChoice;
  std::u16string_view dayBoxes[7];  // Monday first
  std::u16string_view clockTimeChoice, minutesChoice, idleChoice, quietChoice;
  std::u16string_view networkQuietChoice;  // where the processor cannot be judged
  std::u16string_view programEndChoice, windowCloseChoice;
  std::u16string_view actionChoices[ActionCount];  // by action code
  std::u16string_view startButton, cancelButton, lockedLine;

  // A task in words.
  std::u16string_view actionNames[ActionCount];  // by action code
  std::u16string_view everyDayText, workdaysText, todayText;
  std::u16string_view chosenDays;  // {0} the list of days
  std::u16string_view dayNames[7];
  std::u16string_view daySeparator;
  std::u16string_view idleSpell, quietSpell;  // {0} minutes
  std::u16string_view awaitingProgram;  // {0} the program
  std::u16string_view processNumber;    // {0} its number
  std::u16string_view awaitingWindow;   // {0} what its title holds

  // Balloons.
  std::u16string_view warningTitle;  // {0} action name
  std::u16string_view warningText;   // {0} time, {1} action name, {2} what can be done
  std::u16string_view postponeOrStop, stayOrStop;
  std::u16string_view busyOrStop;
  std::u16string_view stayToPutOff, busyToPutOff;  // the warning window's word for a quiet spell
  std::u16string_view actionFailedTitle;  // {0} action name
  std::u16string_view actionFailedText;   // {0} action name, {1} the system's message
  std::u16string_view actionFailedLine;   // {0} action name, {1} the system's message
  std::u16string_view skippedTitle;
  std::u16string_view skippedText;  // {0} action name, {1} time, {2} why, {3} what follows
  std::u16string_view skippedAsleep, skippedClockSet, taskEnded;
  std::u16string_view nextTime;     // {0} time
  std::u16string_view taskTitle;    // {0} days, {1} time or quiet spell, {2} action name
  std::u16string_view resumedText;  // {0} what can be done
  std::u16string_view resumedPostponedText;  // {0} time postponed to, {1} what can be done
  std::u16string_view resumedSkippedText;    // {0} what can be done
  std::u16string_view policyLocked, policyUnlocked;  // policyUnlocked: {0} what can be done
  std::u16string_view policyRefusedTitle, policyRefusedText;  // {0} the error
  std::u16string_view notStoredTitle, notStoredText;  // notStoredText: {0} the error

  // The command line and its answers.
  std::u16string_view status, statusByAdministrator;  // {0} days, {1} time, {2} action name, {3} time left
  std::u16string_view noTaskAnswer, taskStopped, lockedAnswer, idleNotPostponed, notRunning, noAnswer;
  std::u16string_view doneAnswer, notDoneAnswer;  // what the outcome alone says
  std::u16string_view notStarted;  // {0} the system's message
  std::u16string_view seeHelp;  // {0} the error
  std::u16string_view help;
  std::u16string_view notAnOption, unknownOption;   // {0} the argument
  std::u16string_view missingValue;                 // {0} option, {1} what it needs
  std::u16string_view oneAction, oneMoment, oneRepeat, standsAlone;  // {0} option
  std::u16string_view wrongValue;                   // {0} option, {1} what it needs, {2} what was given
  std::u16string_view clockTimeValue, minutesValue, daysValue, postponeValue, programValue;
  std::u16string_view windowValue, nameValue;
  std::u16string_view onlyOnce;           // {0} option
  std::u16string_view notWith;            // {0} option, {1} the other option
  std::u16string_view allWithCancelOnly;  // {0} option
  std::u16string_view tooManyTasks;
  std::u16string_view programNotRunning;  // {0} the program
  std::u16string_view windowNotOpen;      // {0} what the title should hold
  std::u16string_view missingAction, missingMoment;
  std::u16string_view hibernateOff;  // why a hibernation is refused

  // Several tasks side by side.
  std::u16string_view noteSeparator;  // between the parts of the hint's note
  std::u16string_view othersArmed;    // {0} how many other tasks are armed
  std::u16string_view othersArmedLine;  // the same, as a sentence after /status
  std::u16string_view unnamedTask;    // the task without a name, as /list names it
  std::u16string_view listLine;       // {0} the task's name, {1} its status
  std::u16string_view namedTaskUnreadableTitle;  // a balloon's, over the error
  std::u16string_view alsoDue;  // the warning window's, {0} the other tasks it warns of
  std::u16string_view userTasksHeld;  // why a named task is refused while the administrator's holds

  // What the Windows event log says of a moment put off, beside the message.
  std::u16string_view postponedBy;  // {0} minutes
  std::u16string_view skippedThisTime;

  // The list of every task, and the settings of a named one.
  std::u16string_view listItem;   // the tray menu's item that opens the list
  std::u16string_view listTitle;
  std::u16string_view listColumns[6];  // name, moment, days, action, time left, on or off
  std::u16string_view taskOn, taskOff, noTimeLeft;
  std::u16string_view newButton, editButton, deleteButton, onOffButton, closeListButton;
  std::u16string_view historyButton, tasksButton;  // the list shows the history, or the tasks again
  std::u16string_view historyColumns[4];           // when, task, action, what became of it
  std::u16string_view newTaskTitle;
  std::u16string_view namedTaskTitle;  // {0} the task's name
  std::u16string_view nameLabel;
  std::u16string_view badTaskName, nameTaken;

  // The history of the tasks.
  std::u16string_view historyOutcomes[9];  // by Outcome
  std::u16string_view historyOrigins[5];   // by Origin, from the settings window on
  std::u16string_view historyLine;         // {0} date and time, {1} task, {2} action name, {3} what became of it
  std::u16string_view historyArmed;        // {0} the moment, {1} where from
  std::u16string_view historyPostponed;    // {0} minutes, {1} where from
  std::u16string_view historyFrom;         // {0} what became of it, {1} where from
  std::u16string_view historyWhy;          // {0} what became of it, {1} why
  std::u16string_view noHistory;
  std::u16string_view missedAsleep, missedClockSet, missedNotRunning;  // why a moment went by
  std::u16string_view sessionWentOn;  // why a shutdown, restart or log off Windows took did not happen
  std::u16string_view leftOutFor;     // {0} the task, {1} its action name
  std::u16string_view notEndedTitle;  // {0} action name
  std::u16string_view notEndedText;   // {0} action name
  std::u16string_view untoldTitle;
  std::u16string_view untoldLine;     // {0} 今天, 昨天 or the date, {1} time, {2} action name, {3} why
  std::u16string_view namedAction;    // {0} action name, {1} the task's name
  std::u16string_view todayWord, yesterdayText;  // of a moment, in a sentence
};

extern const Texts ChineseTexts;
extern const Texts EnglishTexts;

// Chinese for a Chinese user interface language (a Windows LANGID), English
// for any other.
const Texts& TextsForLanguage(std::uint16_t languageId);

// The texts the program shows: Chinese until the program chooses.
const Texts& CurrentTexts();
void UseTexts(const Texts& texts);

// The pattern with {0}, {1} ... replaced by the arguments.
std::u16string Format(std::u16string_view pattern, std::initializer_list<std::u16string_view> args);

// The caption without its access key's &, as it is drawn by hand.
std::u16string WithoutAccessKey(std::u16string_view caption);
