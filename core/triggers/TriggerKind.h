#pragma once

// What brings a task's moment.
enum class TriggerKind {
  ClockTime,      // a clock time
  Minutes,        // some minutes from now
  NobodyThere,    // some minutes with nobody at the keyboard or the mouse
  QuietComputer,  // some minutes with the processor and the network quiet
  ProgramEnd,     // a minute after a program has ended
  WindowClose,    // a minute after a window has closed
};
