#include "link/win32/removal_judge.h"

#include <utility>

namespace z3mq {
namespace {

enum class Meaning { Passing, Gone, GoneIfRepeated };

Meaning meaningOf(DWORD error) {
  switch (error) {
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_BAD_COMMAND:
    case ERROR_BROKEN_PIPE:
    // The handle was opened for reading: the drivers deny it only once its device has been
    // surprise-removed, for every request from then on.
    case ERROR_ACCESS_DENIED:
      return Meaning::Gone;
    // A transfer the device no longer answers; also one failed transfer (a stall the driver
    // clears) on a device that is still there.
    case ERROR_GEN_FAILURE:
    // The driver cancels the outstanding read when its device leaves; so does a purge of the
    // port by another program.
    case ERROR_OPERATION_ABORTED:
      return Meaning::GoneIfRepeated;
    default:
      return Meaning::Passing;
  }
}

}  // namespace

bool RemovalJudge::goneAfter(DWORD error) {
  switch (meaningOf(error)) {
    case Meaning::Gone:
      return true;
    case Meaning::GoneIfRepeated:
      return std::exchange(suspicious_, true);
    case Meaning::Passing:
      break;
  }
  return false;
}

}  // namespace z3mq
