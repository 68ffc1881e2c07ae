#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/printer_models.h"

namespace z3mq {

enum class FindingStatus { Ok, Warning, Problem };

// "ok", "warning", "problem".
std::string_view statusKey(FindingStatus status);

// One thing the connection doctor looked at: what it concluded, what it saw, and what a person
// pastes into a terminal to mend it (empty when there is nothing to do).
struct Finding {
  std::string
      topic;  // "printer", "driver", "node", "rule", "access", "holders", "modemmanager", "probe"
  FindingStatus status = FindingStatus::Ok;
  std::string summary;
  std::string evidence;
  std::string fix;
};

// What the doctor found about one of the known printers, attached or not.
struct PrinterDiagnosis {
  const PrinterModel* model = nullptr;
  bool present = false;
  std::string usbDevice;  // the USB device's sysfs name, "1-4"
  std::string node;       // "/dev/ttyACM0", empty when there is none
  std::vector<Finding> findings;
  bool answers = false;  // opened, and answered its identity request
};

struct ConnectionReport {
  std::vector<Finding> general;            // what holds for every printer: none attached, say
  std::vector<PrinterDiagnosis> printers;  // one per known printer, in table order

  bool anyPrinterAnswers() const;
};

// "28E9:018A", as lsusb shows a printer's ids.
std::string vendorProductText(const PrinterModel& model);

// The ids of every known printer: "045B:5310, 045B:5311, 28E9:018A, 0FE6:8121".
std::string knownPrinterIdsText();

// The finding when no known printer is attached, with the platform's way to look.
Finding noPrinterAttachedFinding(std::string fix);

// The first problem among the findings, else the first warning, else nullptr.
const Finding* worstFinding(const std::vector<Finding>& findings);

// A finding on one line for a log: "summary; fix: command", or the summary alone.
std::string oneLine(const Finding& finding);

}  // namespace z3mq
