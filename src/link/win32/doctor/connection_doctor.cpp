/*
 * Builds the doctor's report from a DeviceCensus, one entry per known printer. Each printer's
 * nodes are split into present ones and the first phantom. A present printer goes through a fixed
 * sequence of findings: attachment, driver, problem code, the node to open, whether that node
 * opens exclusively, and, if a prober is given, a probe. Later steps are skipped when nothing can
 * be opened or the open fails. Each finding carries a name, a status, a message, evidence and a
 * suggested action. When no printer is present at all, one general finding asks for a printer to
 * be plugged in.
 */
#include "link/win32/doctor/connection_doctor.h"

#include <algorithm>
#include <cctype>

#include "link/win32/wide_text.h"

namespace z3mq {
namespace {

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Windows' own driver for each link kind, and the name Device Manager lists it under.
struct WindowsDriver {
  std::string service;
  std::string listedAs;
};

// ActualUsb expects usbprint; every other link kind expects usbser.
WindowsDriver expectedDriver(const PrinterModel& model) {
  return model.linkKind == LinkKind::ActualUsb ? WindowsDriver{"usbprint", "USB Printing Support"}
                                               : WindowsDriver{"usbser", "USB Serial Device"};
}

std::string giveBackFix(const WindowsDriver& driver) {
  return "Device Manager: the printer, Update driver, Browse my computer, Let me pick, then \"" +
         driver.listedAs + "\"";
}

// The first node whose service matches returns Ok at once. Otherwise the evidence lists every
// node, and the first node with any service is the foreign one. Example: node A with no service
// and node B with "WinUSB" give the evidence "A driver none; B driver WinUSB", B as foreign, and
// the third-party note.
Finding driverFinding(const PrinterModel& model, const std::vector<PrinterDeviceNode>& nodes) {
  const WindowsDriver wanted = expectedDriver(model);
  std::string evidence;
  const PrinterDeviceNode* foreign = nullptr;
  for (const PrinterDeviceNode& node : nodes) {
    // Only the node's side needs lowering, because the wanted names are already lower case.
    if (lowered(node.service) == wanted.service) {
      return {"driver", FindingStatus::Ok, wanted.service + " drives " + node.instanceId, "", ""};
    }
    evidence += (evidence.empty() ? "" : "; ") + node.instanceId + " driver " +
                (node.service.empty() ? "none" : node.service);
    if (!node.service.empty() && foreign == nullptr) foreign = &node;
  }
  // No node has any service bound, so the problem is the missing driver rather than a wrong one.
  if (foreign == nullptr) {
    return {"driver", FindingStatus::Problem, "no driver is bound to the printer", evidence,
            giveBackFix(wanted)};
  }
  const std::string service = lowered(foreign->service);
  // winusb and any service starting with libusb get the third-party note.
  const bool thirdParty = service == "winusb" || service.starts_with("libusb");
  return {"driver", FindingStatus::Problem,
          "the printer is bound to " + foreign->service + ", not " + wanted.service +
              (thirdParty ? " (a third-party tool such as Zadig moved it)" : ""),
          evidence, giveBackFix(wanted)};
}

// The wording of the problem codes a printer shows after a bad attachment.
std::string problemText(std::uint32_t code) {
  switch (code) {
    case 10:
      return "the device cannot start";
    case 22:
      return "the device is disabled";
    case 28:
      return "no driver is installed";
    case 43:
      return "Windows stopped the device because it reported problems";
    default:
      return "see the device's status in Device Manager";
  }
}

// The first node with a nonzero code decides the finding. Code 22 gets an enable command; every
// other code gets a restart command.
Finding problemFinding(const std::vector<PrinterDeviceNode>& nodes) {
  for (const PrinterDeviceNode& node : nodes) {
    if (node.problemCode == 0) continue;
    const std::string fix = node.problemCode == 22
                                ? "pnputil /enable-device \"" + node.instanceId + "\""
                                : "pnputil /restart-device \"" + node.instanceId +
                                      "\"  # or unplug the printer and plug it in again";
    return {"problem", FindingStatus::Problem,
            "Device Manager reports problem code " + std::to_string(node.problemCode) + ": " +
                problemText(node.problemCode),
            node.instanceId, fix};
  }
  return {"problem", FindingStatus::Ok, "Device Manager reports no problem", "", ""};
}

// What the client opens: the COM port of a CDC printer, the device interface of the other kind.
std::string deviceToOpen(const PrinterModel& model, const std::vector<PrinterDeviceNode>& nodes) {
  // Returns the first node with a port name (serial emulation) or an interface path (other kinds),
  // or an empty string if none has one.
  for (const PrinterDeviceNode& node : nodes) {
    const std::string& device =
        model.linkKind == LinkKind::SerialEmulate ? node.portName : node.interfacePath;
    if (!device.empty()) return device;
  }
  return {};
}

Finding openFinding(DeviceCensus& census, const std::string& device) {
  const DWORD error = census.openError(device);
  if (error == ERROR_SUCCESS) {
    return {"holders", FindingStatus::Ok, "no other program has " + device + " open", "", ""};
  }
  // Access denied and sharing violation are read as another program holding the device; any other
  // error is reported as a device that cannot be opened.
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
    return {"holders", FindingStatus::Problem, device + " is held by another program",
            systemErrorText(error),
            "close the program that has " + device +
                " open (a terminal, another z3mq, a point-of-sale driver), then run z3mq doctor "
                "again"};
  }
  return {"holders", FindingStatus::Problem, device + " cannot be opened", systemErrorText(error),
          "unplug the printer, plug it in again, and run z3mq doctor again"};
}

void diagnosePresent(DeviceCensus& census, const Prober& probe,
                     const std::vector<PrinterDeviceNode>& nodes, PrinterDiagnosis& printer) {
  // Requires printer.model to be set and nodes to be non-empty; diagnoseConnections calls this
  // only when at least one node is present.
  const PrinterModel& model = *printer.model;
  printer.present = true;
  printer.usbDevice = nodes.front().instanceId;
  printer.findings.push_back({"printer", FindingStatus::Ok,
                              std::string(model.modelName) + " " + vendorProductText(model) +
                                  " is attached as " + nodes.front().instanceId,
                              "", ""});
  const Finding driver = driverFinding(model, nodes);
  printer.findings.push_back(driver);
  const Finding problem = problemFinding(nodes);
  printer.findings.push_back(problem);
  printer.node = deviceToOpen(model, nodes);
  // With nothing to open, a node finding is added only when the driver and problem findings were
  // both Ok, since a failing one already explains the missing node.
  if (printer.node.empty()) {
    if (driver.status == FindingStatus::Ok && problem.status == FindingStatus::Ok) {
      const bool serial = model.linkKind == LinkKind::SerialEmulate;
      printer.findings.push_back(
          {"node", FindingStatus::Problem,
           serial ? "the printer has no COM port" : "the printer has no device interface", "",
           "unplug the printer, plug it in again, and run z3mq doctor again"});
    }
    return;
  }
  // Only serial-emulation printers get a node finding here; an interface path is named by the open
  // finding instead.
  if (model.linkKind == LinkKind::SerialEmulate) {
    printer.findings.push_back(
        {"node", FindingStatus::Ok, "its serial port is " + printer.node, "", ""});
  }
  const Finding open = openFinding(census, printer.node);
  printer.findings.push_back(open);
  // The probe runs only when one is given and the open test succeeded.
  if (!probe || open.status != FindingStatus::Ok) return;
  const ProbeResult result = probe(printer.node, model);
  printer.findings.push_back(probeFinding(result, printer.node));
  printer.answers = result.answered;
}

}  // namespace

ConnectionReport diagnoseConnections(DeviceCensus& census, const Prober& probe) {
  ConnectionReport report;
  const std::vector<PrinterDeviceNode> nodes = census.printerNodes();
  bool anyPresent = false;
  for (const PrinterModel& model : kKnownPrinters) {
    PrinterDiagnosis printer{&model, false, "", "", {}, false};
    std::vector<PrinterDeviceNode> present;
    // Only the first phantom is kept, for its evidence.
    const PrinterDeviceNode* phantom = nullptr;
    for (const PrinterDeviceNode& node : nodes) {
      // Nodes are matched by pointer identity to the entries of kKnownPrinters that the census
      // assigned.
      if (node.model != &model) continue;
      if (node.present) {
        present.push_back(node);
      } else if (phantom == nullptr) {
        phantom = &node;
      }
    }
    if (!present.empty()) {
      anyPresent = true;
      diagnosePresent(census, probe, present, printer);
    } else if (phantom != nullptr) {
      printer.findings.push_back({"printer", FindingStatus::Ok,
                                  "not attached now; Windows remembers it from an earlier "
                                  "attachment",
                                  phantom->instanceId + " driver " +
                                      (phantom->service.empty() ? "none" : phantom->service),
                                  ""});
    }
    report.printers.push_back(std::move(printer));
  }
  // The general finding is added only when no known printer has a present node.
  if (!anyPresent) {
    report.general.push_back(
        noPrinterAttachedFinding("plug the printer in, switch it on, and run z3mq doctor again"));
  }
  return report;
}

// Runs the diagnosis against the live SetupAPI census.
ConnectionReport diagnoseSystemConnections(const Prober& probe) {
  SetupApiCensus census;
  return diagnoseConnections(census, probe);
}

}  // namespace z3mq
