/*
 * Builds the connection report for every known printer model. Each model is matched to the first
 * attached USB printer of that model, and its checks then run in a fixed order: presence, driver
 * binding, device node, udev rule, access, holders, ModemManager (only for serial-emulating
 * models) and last the optional probe. Every check appends a finding to that printer's diagnosis,
 * made of a check name, a status, a summary, evidence and a suggested shell command. The advisor
 * runs the same walk without a probe and reports a problem only when one is found.
 */
#include "link/linux/doctor/connection_doctor.h"

#include <unistd.h>

#include <cerrno>

#include "link/linux/doctor/node_access.h"
#include "link/linux/doctor/process_table.h"
#include "link/linux/doctor/usb_census.h"

namespace z3mq {
namespace {

std::string expectedDriver(const PrinterModel& model) {
  // Only ActualUsb models expect usblp; every other link kind expects the CDC ACM driver.
  return model.linkKind == LinkKind::ActualUsb ? "usblp" : "cdc_acm";
}

// The result is Ok as soon as any interface is bound to the wanted driver, even if an earlier
// interface has some other driver.
Finding driverFinding(const AttachedUsbPrinter& printer) {
  const std::string wanted = expectedDriver(*printer.model);
  std::string evidence;
  const UsbInterface* foreign = nullptr;
  for (const UsbInterface& interface : printer.interfaces) {
    if (interface.driver == wanted) {
      return {"driver", FindingStatus::Ok, wanted + " drives interface " + interface.name, "", ""};
    }
    // Each interface that is not bound to the wanted driver adds "name class C driver D" to the
    // evidence, joined by "; ", with "?" for an unknown class and "none" for no driver.
    evidence += (evidence.empty() ? "" : "; ") + interface.name + " class " +
                (interface.interfaceClass.empty() ? "?" : interface.interfaceClass) + " driver " +
                (interface.driver.empty() ? "none" : interface.driver);
    // Only the first interface bound to some other driver is kept, so the fix unbinds just that
    // one and then loads the wanted module.
    if (!interface.driver.empty() && foreign == nullptr) foreign = &interface;
  }
  if (foreign != nullptr) {
    return {"driver", FindingStatus::Problem,
            "interface " + foreign->name + " is bound to " + foreign->driver + ", not " + wanted,
            evidence,
            "echo " + foreign->name + " | sudo tee /sys/bus/usb/drivers/" + foreign->driver +
                "/unbind && sudo modprobe " + wanted};
  }
  // This is reached only when no interface has any driver at all, which is taken to mean the
  // wanted module is not loaded.
  return {"driver", FindingStatus::Problem, "the " + wanted + " module is not loaded", evidence,
          "sudo modprobe " + wanted};
}

Finding holdersFinding(const DoctorEnvironment& environment, const UsbNode& node) {
  const NodeHolders holders = processesHolding(environment.procRoot, node.path);
  // The note about processes that could not be inspected is kept as evidence even on an Ok result,
  // because a holder may be among them.
  const std::string hidden =
      holders.someHidden ? "other users' processes could not be looked at (sudo z3mq doctor "
                           "sees them)"
                         : "";
  if (holders.processes.empty()) {
    return {"holders", FindingStatus::Ok, "no other program has " + node.path + " open", hidden,
            ""};
  }
  std::string names;
  std::string evidence;
  for (const ProcessInfo& process : holders.processes) {
    names += (names.empty() ? "" : ", ") + holderDescription(process) + " (pid " +
             std::to_string(process.pid) + ")";
    evidence += (evidence.empty() ? "" : "; ") + std::to_string(process.pid) + " " + process.name +
                ": " + process.command;
  }
  // The fix addresses only the first holder: by default it kills that pid. For the three
  // recognised kinds it stops the service instead, matched against the exact strings
  // holderDescription returns, so the two must change together.
  const ProcessInfo& first = holders.processes.front();
  const std::string kind = holderDescription(first);
  std::string fix = "kill " + std::to_string(first.pid);
  if (kind == "CUPS's usb backend") fix = "sudo systemctl stop cups.service cups.socket";
  if (kind == "ModemManager") fix = "sudo systemctl stop ModemManager.service";
  if (kind == "brltty") fix = "sudo systemctl mask --now brltty.service brltty-udev.service";
  return {"holders", FindingStatus::Problem, node.path + " is held by " + names, evidence, fix};
}

Finding modemManagerFinding(const DoctorEnvironment& environment, const UsbNode& node,
                            const std::string& usbSyspath) {
  if (!processRunning(environment.procRoot, "ModemManager")) {
    return {"modemmanager", FindingStatus::Ok, "ModemManager is not running", "", ""};
  }
  if (node.modemManagerIgnores) {
    return {"modemmanager", FindingStatus::Ok,
            "ModemManager runs and leaves " + node.path + " alone", "ID_MM_DEVICE_IGNORE=1", ""};
  }
  // A Warning rather than a Problem. If the rule is already installed, re-triggering udev lets its
  // ignore tag reach the node; otherwise the rule has to be installed first.
  return {"modemmanager", FindingStatus::Warning,
          "ModemManager runs and may probe " + node.path + " with AT commands",
          "no ID_MM_DEVICE_IGNORE on " + node.path,
          installedRule(environment) ? retriggerCommand(usbSyspath) : installRuleCommand()};
}

void diagnoseNode(const DoctorEnvironment& environment, const Prober& probe,
                  const AttachedUsbPrinter& usb, const UsbNode& node, PrinterDiagnosis& printer) {
  printer.node = node.path;
  printer.findings.push_back(ruleFinding(environment, node, usb.syspath));
  printer.findings.push_back(accessFinding(environment, node, usb.syspath));
  printer.findings.push_back(holdersFinding(environment, node));
  // Only serial-emulating models get a tty that ModemManager would probe, so only they get this
  // check.
  if (usb.model->linkKind == LinkKind::SerialEmulate) {
    printer.findings.push_back(modemManagerFinding(environment, node, usb.syspath));
  }
  // Without a prober the diagnosis stops after the static checks, and answers keeps its initial
  // false.
  if (!probe) return;
  const ProbeResult result = probe(node.path, *usb.model);
  printer.findings.push_back(probeFinding(result, node.path));
  printer.answers = result.answered;
}

void diagnosePrinter(const DoctorEnvironment& environment, const Prober& probe,
                     const AttachedUsbPrinter& usb, PrinterDiagnosis& printer) {
  printer.present = true;
  printer.usbDevice = usb.name;
  printer.findings.push_back({"printer", FindingStatus::Ok,
                              std::string(usb.model->modelName) + " " +
                                  vendorProductText(*usb.model) + " is attached at USB " + usb.name,
                              usb.syspath, ""});
  const Finding driver = driverFinding(usb);
  printer.findings.push_back(driver);
  // A missing node is reported only when the driver check passed; otherwise the driver finding
  // already explains why there is no node.
  if (usb.nodes.empty()) {
    if (driver.status == FindingStatus::Ok) {
      printer.findings.push_back({"node", FindingStatus::Problem, "the printer has no device node",
                                  "", retriggerCommand(usb.syspath)});
    }
    return;
  }
  // Only the first node of the device is diagnosed.
  diagnoseNode(environment, probe, usb, usb.nodes.front(), printer);
}

}  // namespace

DoctorEnvironment DoctorEnvironment::system() {
  return {
      [](const std::string& node) { return ::access(node.c_str(), R_OK | W_OK) == 0 ? 0 : errno; },
      {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"},
      "/proc"};
}

ConnectionReport diagnoseConnections(const DoctorEnvironment& environment, const Prober& probe) {
  ConnectionReport report;
  const std::vector<AttachedUsbPrinter> attached = attachedUsbPrinters();
  for (const PrinterModel& model : kKnownPrinters) {
    // Every known model gets an entry, with present false until an attached printer of that model
    // is found, so the report always lists the full model table.
    PrinterDiagnosis printer{&model, false, "", "", {}, false};
    for (const AttachedUsbPrinter& usb : attached) {
      // A second printer of the same model is looked at once it is the only one.
      if (usb.model == &model) {
        diagnosePrinter(environment, probe, usb, printer);
        break;
      }
    }
    report.printers.push_back(std::move(printer));
  }
  // The general finding is added only when nothing recognised is attached at all, not when some
  // known models are absent.
  if (attached.empty())
    report.general.push_back(noPrinterAttachedFinding(
        "lsusb  # plug the printer in, switch it on, and run z3mq doctor again"));
  return report;
}

ConnectionReport diagnoseSystemConnections(const Prober& probe) {
  return diagnoseConnections(DoctorEnvironment::system(), probe);
}

std::optional<Finding> LinuxConnectionAdvisor::adviceForUnopenedPrinter() {
  // An empty prober skips the probe step, so the window that failed to open the printer is not
  // opened again here.
  const ConnectionReport report = diagnoseConnections(environment_, {});
  for (const PrinterDiagnosis& printer : report.printers) {
    // Only a Problem counts. The worst finding of the first printer that has one is returned, and
    // warnings alone give nullopt.
    if (const Finding* finding = worstFinding(printer.findings)) {
      if (finding->status == FindingStatus::Problem) return *finding;
    }
  }
  return std::nullopt;
}

}  // namespace z3mq
