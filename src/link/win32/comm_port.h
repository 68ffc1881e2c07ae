#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "link/diagnostics.h"
#include "link/link.h"
#include "link/win32/unique_handle.h"

namespace z3mq {

// Opens a device for overlapped reading and writing, shared with no one (CreateFileW takes
// "\\.\COM5", a device interface path or a pipe). On failure the handle is invalid and the
// reason has gone to diagnostics.
UniqueHandle openOverlapped(const std::string& path, const Diagnostics& diagnostics);

// Queue sizes of 13000 bytes, both queues purged, 115200 8N1 with every other field of the port's
// state kept. A read waits for its first byte without a time-out and returns what has come once
// the line is quiet for a moment, so a silent printer costs nothing. The results are ignored: a
// printer-class device is no serial port and takes none of this, and is used all the same.
void configureCommPort(HANDLE port);

// Discards what both queues of the port hold; ignored where there are none.
void purgeCommPort(HANDLE port);

// Writes the whole request by overlapped writes, carrying on after partial ones for at most
// Link::kWriteBound; past it the rest is cancelled. Returns whether every byte was written.
bool writeWhole(HANDLE port, std::span<const std::uint8_t> bytes);

}  // namespace z3mq
