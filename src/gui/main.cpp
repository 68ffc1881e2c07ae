// z3mq-setting-tool: the desktop program. One window; it finds an attached printer by itself, or
// attaches a simulated one when asked (--simulate, --simulate-if-absent).
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/app.h"
#include "app/window_recording.h"
#include "codec/code_page.h"
#include "gui/artwork.h"
#include "gui/device_event_notifier.h"
#include "gui/main_window_widget.h"
#include "gui/program_options.h"
#include "gui/qt_message_boxes.h"
#include "gui/qt_timers.h"
#include "gui/qt_ui_thread.h"
#include "gui/simulated_printer_attach.h"
#include "link/linux/doctor/connection_doctor.h"
#include "link/linux/hotplug_monitor.h"
#include "link/linux/linux_link.h"
#include "link/linux/usb_discovery.h"
#include "ui/steady_clock.h"

namespace {

// Writes one line to standard error, prefixed with the program's name. The length is passed to
// %.*s because a string_view need not end in a null character. The link and the recording report
// through it as well.
void printDiagnostic(std::string_view text) {
  std::fprintf(stderr, "z3mq-setting-tool: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

// Exit status: 2 for bad options, a bad code page or a recording that cannot start. 1 when the
// simulated printer cannot be attached. Otherwise the event loop's status, except that a failed
// recording turns a 0 into 1.
int main(int argc, char** argv) {
  using namespace z3mq;
  // Before the display is opened: a usage error needs none.
  QApplication::setApplicationName(QStringLiteral("z3mq-setting-tool"));
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // The string alternative holds the message for a usage error.
  const auto parsed = parseProgramOptions(arguments);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    printDiagnostic(*error);
    return 2;
  }
  const ProgramOptions& options = std::get<ProgramOptions>(parsed);
  if (const auto error = useChosenCodePage(options.codePage)) {
    printDiagnostic(*error);
    return 2;
  }

  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(applicationIcon());

  LinuxLink link(printDiagnostic);
  std::unique_ptr<WindowRecording> recording;
  try {
    // A null result means nothing is recorded, which is why the finish step below checks it first.
    recording = WindowRecording::start(options, link);
  } catch (const PrivateFileError& error) {
    printDiagnostic(std::string("cannot record: ") + error.what());
    return 2;
  }
  DemoPrinter simulated;
  // With --simulate-if-absent, a printer found by USB enumeration wins: the real one is used and
  // no simulator starts.
  if (options.simulate != nullptr && !(options.onlyIfAbsent && !enumerateUsbPrinters().empty())) {
    try {
      // The handle stays alive until main returns, so the simulator serves for the whole session.
      simulated = attachSimulatedPrinter(link, *options.simulate);
      printDiagnostic(demoModeText(*options.simulate));
    } catch (const std::system_error& failure) {
      printDiagnostic(std::string("no simulated printer: ") + failure.what());
      return 1;
    }
  }

  QtUiThread uiThread;
  QtTimers timers;
  SteadyClock clock;
  QtMessageBoxes messageBoxes;
  LinuxConnectionAdvisor advisor;
  // The window is declared after the app, so it is destroyed before the app it shows.
  App app({link, uiThread, timers, clock, messageBoxes, &advisor});

  MainWindowWidget window(app.mainWindow(), link, programResources());
  // Message boxes shown before this point have no parent window.
  messageBoxes.setParent(&window);
  uiThread.setRepaintTarget(&window);

  HotplugMonitor monitor;
  DeviceEventNotifier devices(
      monitor.fd(), [&monitor] { return monitor.drain(); },
      [&](const DeviceEvent& event) {
        // Not inside a handler that waits in a message box: closing the link there would wait
        // for the worker that waits for that handler.
        uiThread.whenNoTaskRuns([&app, event] { app.mainWindow().onDeviceChange(event); });
      });

  // Only when the attach above succeeded, so a real printer never gets the demo mark.
  if (simulated) window.showDemoMode(QString::fromStdString(demoModeText(*options.simulate)));
  window.show();
  const int status = QApplication::exec();
  // Runs after the event loop has ended, with the main window's record.
  if (recording && !recording->finish(std::string("z3mq-setting-tool ") + Z3MQ_VERSION,
                                      app.mainWindow().readRecord(), printDiagnostic)) {
    return status == 0 ? 1 : status;
  }
  return status;
}
