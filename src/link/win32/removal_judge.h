#pragma once

#include <windows.h>

namespace z3mq {

// Tells from the errors of failed reads whether the printer has gone. usbser.sys and
// usbprint.sys say so in more than one way after a surprise removal, and some of their ways also
// stand for a passing fault: those count as removal only when the read after them fails too.
class RemovalJudge {
 public:
  // Whether this failure, with the one before it, means that the device is no longer there.
  bool goneAfter(DWORD error);
  // A read completed: a failure before it was a passing one.
  void readCompleted() { suspicious_ = false; }

 private:
  bool suspicious_ = false;
};

}  // namespace z3mq
