#pragma once

#include <optional>

#include "app/app.h"
#include "link/linux/linux_link.h"
#include "ui/headless/fake_clock.h"
#include "ui/headless/fake_timers.h"
#include "ui/headless/queued_ui_thread.h"
#include "ui/headless/recording_message_boxes.h"

namespace z3mq {

// The application on the real Linux link, with its receive worker, and otherwise without a
// platform: fake time and timers, recorded message boxes, the test's thread as the UI thread.
struct LinuxLinkShell {
  FakeClock clock;
  FakeTimers timers{clock};
  QueuedUiThread uiThread;
  RecordingMessageBoxes messageBoxes;
  LinuxLink link;
  std::optional<App> app;  // last: destroyed first, closing the link

  void start() { app.emplace(ShellServices{link, uiThread, timers, clock, messageBoxes}); }
  MainWindow& window() { return app->mainWindow(); }
  Dialog& dialog() { return window().dialog(); }
};

}  // namespace z3mq
