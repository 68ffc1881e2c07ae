#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/connection_findings.h"
#include "link/linux/doctor/doctor_environment.h"
#include "link/linux/doctor/usb_census.h"

namespace z3mq {

// Where our udev rule is installed, if it is, in the first rules folder that has it.
std::optional<std::string> installedRule(const DoctorEnvironment& environment);

// The command that installs the rule from a source tree and lets it act on attached printers.
std::string installRuleCommand();
// The command that lets udev apply its current rules again to a USB device and its nodes.
std::string retriggerCommand(const std::string& usbSyspath);

// Whether the rule is installed and has been applied to the node.
Finding ruleFinding(const DoctorEnvironment& environment, const UsbNode& node,
                    const std::string& usbSyspath);

// Whether this user may open the node, with its mode, owner, group, ACL and the user's groups as
// evidence, and the fix that fits: install the rule, apply it, or join the node's group.
Finding accessFinding(const DoctorEnvironment& environment, const UsbNode& node,
                      const std::string& usbSyspath);

}  // namespace z3mq
