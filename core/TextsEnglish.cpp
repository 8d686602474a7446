#include "Texts.h"

// English, for every user interface language but Chinese.
const Texts EnglishTexts{
    .dueTimeLabel = u"Due at",
    .timeLeftLabel = u"Time left:",
    .noTask = u"No task",
    .actionLabels = {u"Shut down", u"Restart", u"Sleep", u"Display off", u"Hibernate", u"Log off", u"Lock"},
    .settingsButton = u"Settings",
    .stopButton = u"Stop task",
    .closeButton = u"Close window",
    .pressAction = u"Press",

    .feedbackItem = u"Feedback",
    .stopItem = u"Stop task",
    .showItem = u"Show window",
    .quitItem = u"Exit",
    .postponeItems = {u"Postpone 10 minutes", u"Postpone 30 minutes", u"Postpone 1 hour"},
    .skipOnceItem = u"Skip this time",
    .countdownHint = u"{0} in {1}",
    .withRepeat = u"{0} ({1})",

    .settingsTitle = u"Settings",
    .today = u"&Today",
    .everyDay = u"&Every day",
    .workdays = u"&Workdays",
    .chosenDaysChoice = u"&On:",
    .dayBoxes = {u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa", u"Su"},
    .clockTimeChoice = u"&At:",
    .minutesChoice = u"&In minutes:",
    .idleChoice = u"&Nobody for:",
    .quietChoice = u"&Quiet for:",
    .networkQuietChoice = u"Net &quiet for:",
    .programEndChoice = u"After &program:",
    .windowCloseChoice = u"A&fter window:",
    .actionChoices = {u"S&hut down", u"&Restart", u"&Sleep", u"&Display off", u"Hi&bernate", u"&Log off", u"Lock &up"},
    .startButton = u"Start tas&k",
    .cancelButton = u"&Cancel task",
    .lockedLine = u"Set by your administrator; it cannot be changed.",

    .actionNames = {u"Shut down", u"Restart", u"Sleep", u"Display off", u"Hibernate", u"Log off", u"Lock"},
    .everyDayText = u"Every day",
    .workdaysText = u"Workdays",
    .todayText = u"Today",
    .chosenDays = u"{0}",
    .dayNames = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"},
    .daySeparator = u", ",
    .idleSpell = u"nobody for {0} minutes",
    .quietSpell = u"quiet for {0} minutes",
    .awaitingProgram = u"waiting for {0} to end",
    .processNumber = u"process {0}",
    .awaitingWindow = u"waiting for the window '{0}' to close",

    .warningTitle = u"Sundrevel: {0} soon",
    .warningText = u"{1} at {0}. {2}",
    .postponeOrStop = u"To put it off, choose \"Postpone 10 minutes\" or the like in the tray icon's menu; to cancel it, "
                      u"choose \"Stop task\".",
    .stayOrStop = u"Moving the mouse or pressing a key puts it off; to cancel it, choose \"Stop task\" in the tray "
                  u"icon's menu.",
    .busyOrStop = u"The computer getting busy puts it off; to cancel it, choose \"Stop task\" in the tray icon's menu.",
    .stayToPutOff = u"Moving the mouse or pressing a key puts it off.",
    .busyToPutOff = u"The computer getting busy puts it off.",
    .actionFailedTitle = u"Sundrevel: {0} failed",
    .actionFailedText = u"Windows did not carry out \"{0}\": {1}",
    .actionFailedLine = u"{0} failed: {1}",
    .skippedTitle = u"Sundrevel: task skipped",
    .skippedText = u"\"{0}\" was due at {1}, when {2}. It was skipped rather than carried out at a moment you did not "
                   u"expect. {3}",
    .skippedAsleep = u"the computer was asleep or hibernating (or the program was not running)",
    .skippedClockSet = u"the clock was set past that moment",
    .taskEnded = u"The task has ended.",
    .nextTime = u"Next: {0}.",
    .taskTitle = u"Sundrevel: {2}, {0}, {1}",
    .resumedText = u"This task was taken up again when Windows started. {0}",
    .resumedPostponedText = u"This task was taken up again when Windows started, postponed to {0} this time. {1}",
    .resumedSkippedText = u"This task was taken up again when Windows started; the time you skipped stays skipped. {0}",
    .policyLocked = u"Your administrator set this task; it cannot be stopped or changed.",
    .policyUnlocked = u"Your administrator set this task. {0}",
    .policyRefusedTitle = u"Sundrevel: your administrator's setting is wrong",
    .policyRefusedText = u"The task your administrator set was not taken: {0}. Your own task stays as it is.",
    .notStoredTitle = u"Sundrevel: task not saved",
    .notStoredText = u"The task goes on, but it could not be saved ({0}): it will not come back after a restart.",

    .status = u"{2}, {0}, {1}; {3} left.",
    .statusByAdministrator = u"{2}, {0}, {1}; {3} left (set by your administrator).",
    .noTaskAnswer = u"No task.",
    .taskStopped = u"The task is stopped.",
    .lockedAnswer = u"Your administrator set this task; it cannot be stopped or changed.",
    .idleNotPostponed = u"A task that waits for nobody at the computer cannot be postponed: move the mouse or press a key.",
    .notRunning = u"Sundrevel is not running; there is no task.",
    .noAnswer = u"The running Sundrevel does not answer.",
    .doneAnswer = u"Done.",
    .notDoneAnswer = u"Not carried out.",
    .notStarted = u"Sundrevel could not be started: {0}",
    .seeHelp = u"{0}\nType sundrevel /? for help.",
    .help = u"Usage:\n"
            u"  sundrevel /shutdown|/restart|/sleep|/hibernate|/logoff|/displayoff|/lock\n"
            u"            (/at HH:MM | /in MINUTES | /idle MINUTES | /quiet MINUTES | /afterexit NAME.exe|PID\n"
            u"             | /afterwindow TEXT)\n"
            u"            [/everyday | /workdays | /days mon,tue,...] [/name NAME]\n"
            u"      Sets the task: at a clock time (24-hour), in some minutes (5 to 360), after some\n"
            u"      minutes with nobody at the computer, or after some minutes of a quiet computer\n"
            u"      (processor under 10 %, network under 10 KB/s), or a minute after a program has\n"
            u"      ended or the window whose title holds TEXT has closed (for this run only), shut\n"
            u"      down, restart, sleep, hibernate, log off, turn the display off or lock the\n"
            u"      computer; every day, on workdays or on some days of the week.\n"
            u"  sundrevel /cancel [/name NAME | /all]      stops the task (/all: every task)\n"
            u"  sundrevel /postpone MINUTES [/name NAME]   postpones the task (1 to 360 minutes)\n"
            u"  sundrevel /status [/name NAME]             shows the task\n"
            u"  sundrevel /list                            lists every task\n"
            u"  sundrevel /history                         lists what became of the tasks (the last 200)\n"
            u"  sundrevel /tray                            starts in the notification area, hidden\n"
            u"  sundrevel /?                               shows this help\n"
            u"/name NAME: the task of that name (1 to 32 characters, in any case). Without /name, the\n"
            u"task without a name; for /postpone, the next task due. Beside the task without a name\n"
            u"there can be up to 16 named tasks.\n"
            u"Exit codes: 0 done (/status: a task is armed; /list: there is a task; /history: there is\n"
            u"an entry), 1 no task (or no entry),\n"
            u"2 a bad command line (or 16 named tasks already), 3 refused by your administrator's\n"
            u"policy.",
    .notAnOption = u"Not an option: {0}",
    .unknownOption = u"Unknown option: {0}",
    .missingValue = u"{0} needs{1}",
    .oneAction = u"Only one action may be given: {0}",
    .oneMoment = u"Only one time may be given: {0}",
    .oneRepeat = u"Only one repeat may be given: {0}",
    .standsAlone = u"{0} cannot be given with other options",
    .wrongValue = u"{0} needs{1}, not: {2}",
    .clockTimeValue = u" a 24-hour clock time HH:MM",
    .minutesValue = u" minutes from 5 to 360",
    .daysValue = u" days of the week such as mon,wed,fri",
    .postponeValue = u" minutes from 1 to 360",
    .programValue = u" a program's file name (such as setup.exe) or process number",
    .windowValue = u" some text of a window's title",
    .nameValue = u" a task's name of 1 to 32 characters without control characters",
    .onlyOnce = u"{0} may be given only once",
    .notWith = u"{0} cannot be given with {1}",
    .allWithCancelOnly = u"{0} goes with /cancel only",
    .tooManyTasks = u"There can be at most 16 named tasks.",
    .programNotRunning = u"{0} is not running",
    .windowNotOpen = u"No open window's title holds '{0}'",
    .missingAction = u"No action: give /shutdown, /restart, /sleep, /hibernate, /logoff or /displayoff",
    .missingMoment = u"No time: give /at HH:MM, /in MINUTES, /idle MINUTES, /quiet MINUTES, /afterexit NAME.exe|PID or /afterwindow TEXT",
    .hibernateOff = u"hibernation is turned off on this computer",
    .noteSeparator = u", ",
    .othersArmed = u"{0} more",
    .othersArmedLine = u" {0} more armed.",
    .unnamedTask = u"(unnamed)",
    .listLine = u"{0}: {1}",
    .namedTaskUnreadableTitle = u"A task could not be read",
    .alsoDue = u"Also due: {0}",
    .historyOutcomes = {u"armed", u"carried out", u"missed", u"not carried out", u"not carried out", u"left out",
                        u"skipped", u"postponed", u"stopped"},
    .historyOrigins = {u"settings window", u"tray", u"command line", u"administrator's policy", u"at start"},
    .historyLine = u"{0} {1} {2} {3}",
    .historyArmed = u"armed for {0} ({1})",
    .historyPostponed = u"postponed by {0} minutes ({1})",
    .historyFrom = u"{0} ({1})",
    .historyWhy = u"{0}: {1}",
    .noHistory = u"No history.",
    .missedAsleep = u"the computer was asleep",
    .missedClockSet = u"the clock was set past it",
    .missedNotRunning = u"Sundrevel was not running",
    .sessionWentOn = u"Windows took it, but it had not happened two minutes later",
    .leftOutFor = u"in favour of {0}'s {1}",
    .notEndedTitle = u"Sundrevel: {0} did not happen",
    .notEndedText = u"Windows took the {0}, but the computer was still running two minutes later. It is asked once more.",
    .untoldTitle = u"Sundrevel: a task was not carried out",
    .untoldLine = u"The {2} due {0} at {1} was not carried out: {3}.",
    .namedAction = u"{0} ({1})",
    .todayWord = u"today",
    .yesterdayText = u"yesterday",
};
