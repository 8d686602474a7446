#include "Texts.h"

// Simplified Chinese: the program's first language.
const Texts ChineseTexts{
    .dueTimeLabel = u"系统将于",
    .timeLeftLabel = u"剩余时间：",
    .noTask = u"任务未设置",
    .actionLabels = {u"关闭计算机", u"重新启动", u"自动休眠", u"关闭显示器", u"休眠到硬盘", u"注销", u"锁定计算机"},
    .settingsButton = u"设置",
    .stopButton = u"停止任务",
    .closeButton = u"关闭窗口",
    .pressAction = u"按下",

    .feedbackItem = u"意见反馈",
    .stopItem = u"停止任务",
    .showItem = u"显示主窗口",
    .quitItem = u"退出程序",
    .postponeItems = {u"推迟 10 分钟", u"推迟 30 分钟", u"推迟 1 小时"},
    .skipOnceItem = u"跳过本次",
    .countdownHint = u"离【{0}】还剩：{1}",
    .withRepeat = u"{0}（{1}）",

    .settingsTitle = u"任务设置...",
    .today = u"今天",
    .everyDay = u"每天",
    .workdays = u"工作日",
    .chosenDaysChoice = u"每周：",
    .dayBoxes = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"},
    .clockTimeChoice = u"指定时间：",
    .minutesChoice = u"数分钟之后：",
    .idleChoice = u"无人操作：",
    .quietChoice = u"计算机空闲：",
    .networkQuietChoice = u"网络空闲：",
    .programEndChoice = u"程序结束后：",
    .windowCloseChoice = u"窗口关闭后：",
    .actionChoices = {u"关机", u"重启", u"休眠", u"关闭显示器", u"休眠到硬盘", u"注销", u"锁定计算机"},
    .startButton = u"开始任务",
    .cancelButton = u"取消任务",
    .lockedLine = u"这一任务由管理员设置，不能更改。",

    .actionNames = {u"关机", u"重启", u"休眠", u"关闭显示器", u"休眠到硬盘", u"注销", u"锁定"},
    .everyDayText = u"每天",
    .workdaysText = u"工作日",
    .todayText = u"今天",
    .chosenDays = u"每周{0}",
    .dayNames = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"},
    .daySeparator = u"、",
    .idleSpell = u"无人操作 {0} 分钟",
    .quietSpell = u"计算机空闲 {0} 分钟",
    .awaitingProgram = u"等待 {0} 结束",
    .processNumber = u"进程 {0}",
    .awaitingWindow = u"等待窗口“{0}”关闭",

    .warningTitle = u"Sundrevel：即将{0}",
    .warningText = u"计算机将于 {0} {1}。{2}",
    .postponeOrStop = u"要推迟，请在托盘图标的菜单中选择“推迟 10 分钟”等；要取消，请选择“停止任务”。",
    .stayOrStop = u"动一下鼠标或键盘即可推迟；要取消，请在托盘图标的菜单中选择“停止任务”。",
    .busyOrStop = u"计算机忙起来就会推迟；要取消，请在托盘图标的菜单中选择“停止任务”。",
    .stayToPutOff = u"动一下鼠标或键盘即可推迟。",
    .busyToPutOff = u"计算机忙起来就会推迟。",
    .actionFailedTitle = u"Sundrevel：未能{0}",
    .actionFailedText = u"Windows 没有执行【{0}】：{1}",
    .actionFailedLine = u"未能{0}：{1}",
    .skippedTitle = u"Sundrevel：任务已跳过",
    .skippedText = u"【{0}】原定于 {1}，{2}，为免在意外的时刻执行，已跳过。{3}",
    .skippedAsleep = u"当时计算机处于睡眠或休眠状态（或程序未在运行）",
    .skippedClockSet = u"系统时间被调到了这一时刻之后",
    .taskEnded = u"任务已结束。",
    .nextTime = u"下次：{0}。",
    .taskTitle = u"Sundrevel：{0} {1} {2}",
    .resumedText = u"已随系统启动恢复这一任务。{0}",
    .resumedPostponedText = u"已随系统启动恢复这一任务，本次推迟到 {0}。{1}",
    .resumedSkippedText = u"已随系统启动恢复这一任务，跳过的那一次仍然跳过。{0}",
    .policyLocked = u"这一任务由管理员设置，不能停止或更改。",
    .policyUnlocked = u"这一任务由管理员设置。{0}",
    .policyRefusedTitle = u"Sundrevel：管理员的设置有误",
    .policyRefusedText = u"管理员设置的任务有误，没有采用：{0}。你自己的任务照旧。",
    .notStoredTitle = u"Sundrevel：任务没有保存",
    .notStoredText = u"任务照常进行，但没能保存下来（{0}）：计算机重新启动后，它不会恢复。",

    .status = u"{0} {1} {2}，还剩 {3}。",
    .statusByAdministrator = u"{0} {1} {2}，还剩 {3}（由管理员设置）。",
    .noTaskAnswer = u"没有任务。",
    .taskStopped = u"任务已停止。",
    .lockedAnswer = u"这一任务由管理员设置，不能停止或更改。",
    .idleNotPostponed = u"无人操作的任务不能推迟：动一下鼠标或键盘即可。",
    .notRunning = u"Sundrevel 没有在运行，没有任务。",
    .noAnswer = u"正在运行的 Sundrevel 没有回应。",
    .doneAnswer = u"已完成。",
    .notDoneAnswer = u"没有完成。",
    .notStarted = u"无法启动 Sundrevel：{0}",
    .seeHelp = u"{0}\n输入 sundrevel /? 查看用法。",
    .help = u"用法：\n"
            u"  sundrevel /shutdown|/restart|/sleep|/hibernate|/logoff|/displayoff|/lock\n"
            u"            (/at HH:MM | /in 分钟 | /idle 分钟 | /quiet 分钟 | /afterexit 程序.exe|进程号\n"
            u"             | /afterwindow 标题中的文字)\n"
            u"            [/everyday | /workdays | /days mon,tue,...] [/name 名称]\n"
            u"      设置任务：在指定时间（24 小时制）、若干分钟（5 到 360）之后，\n"
            u"      无人操作若干分钟之后，或计算机空闲（处理器低于 10%、网络低于 10 KB/s）\n"
            u"      若干分钟之后，或某个程序结束、某个标题含有这段文字的窗口关闭一分钟之后\n"
            u"      （这两种只在这次运行中有效），\n"
            u"      关机、重启、休眠、休眠到硬盘、注销、关闭显示器或锁定计算机；\n"
            u"      可以每天、工作日或每周的某几天重复。\n"
            u"  sundrevel /cancel [/name 名称 | /all]   停止任务（/all：停止所有任务）\n"
            u"  sundrevel /postpone 分钟 [/name 名称]   推迟任务（1 到 360 分钟）\n"
            u"  sundrevel /status [/name 名称]          显示任务\n"
            u"  sundrevel /list                         列出所有任务\n"
            u"  sundrevel /tray                         在通知区域启动，不显示窗口\n"
            u"  sundrevel /?                            显示本说明\n"
            u"/name 名称：这一名称的任务（1 到 32 个字符，不分大小写）。不加 /name，是没有名称的任务，\n"
            u"/postpone 则是下一个要到的任务。\n"
            u"除了没有名称的任务，最多还可以有 16 个有名称的任务。\n"
            u"退出码：0 完成（/status：有任务；/list：至少有一个任务），1 没有任务，\n"
            u"2 命令行有误（或已有 16 个有名称的任务），3 被管理员的策略拒绝。",
    .notAnOption = u"不明白的参数：{0}",
    .unknownOption = u"未知的选项：{0}",
    .missingValue = u"{0} 后面缺少{1}",
    .oneAction = u"只能有一个动作：{0}",
    .oneMoment = u"只能有一个时间：{0}",
    .oneRepeat = u"只能选一种重复：{0}",
    .standsAlone = u"{0} 不能与其他选项同用",
    .wrongValue = u"{0} 需要{1}，而不是：{2}",
    .clockTimeValue = u" 24 小时制的时间 HH:MM",
    .minutesValue = u" 5 到 360 的分钟数",
    .daysValue = u"星期几，如 mon,wed,fri",
    .postponeValue = u" 1 到 360 的分钟数",
    .programValue = u"程序的文件名（如 setup.exe）或进程号",
    .windowValue = u"窗口标题中的文字",
    .nameValue = u"任务的名称（1 到 32 个字符，不含控制字符）",
    .onlyOnce = u"{0} 只能用一次",
    .notWith = u"{0} 不能与 {1} 同用",
    .allWithCancelOnly = u"{0} 只能与 /cancel 同用",
    .tooManyTasks = u"最多只能有 16 个有名称的任务。",
    .programNotRunning = u"没有正在运行的 {0}",
    .windowNotOpen = u"没有标题含有“{0}”的窗口",
    .missingAction = u"缺少动作：/shutdown、/restart、/sleep、/hibernate、/logoff 或 /displayoff",
    .missingMoment = u"缺少时间：/at HH:MM、/in 分钟数、/idle 分钟数、/quiet 分钟数、/afterexit 程序或 /afterwindow 标题中的文字",
    .hibernateOff = u"这台计算机没有开启休眠到硬盘",
    .noteSeparator = u"，",
    .othersArmed = u"另有 {0} 个任务",
    .othersArmedLine = u"另有 {0} 个任务。",
    .unnamedTask = u"（未命名）",
    .listLine = u"{0}：{1}",
    .namedTaskUnreadableTitle = u"有任务无法读取",
    .alsoDue = u"随后还有：{0}",
    .postponedBy = u"推迟了 {0} 分钟。",
    .skippedThisTime = u"跳过了本次。",
};
