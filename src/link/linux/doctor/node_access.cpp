/*
 * Provides the doctor's udev rule and node access checks. It finds our rule in the configured
 * folders, builds the commands that install it or make udev apply it again, and explains whether
 * the effective user can open a node. The access finding gathers the node's mode, owner, group,
 * extended ACL and the user's groups as evidence. It then asks the environment's accessError and
 * picks one fix by going through the causes in a fixed order.
 */
#include "link/linux/doctor/node_access.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace z3mq {
namespace {

std::string userName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  // A uid with no passwd entry is shown as its number, so the evidence text is never empty.
  return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string groupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

std::string modeText(mode_t mode) {
  std::string text = S_ISCHR(mode) ? "c" : "-";
  const char* letters = "rwxrwxrwx";
  // Bit 0400 is shifted right once per letter. For example, a character device with mode 0660
  // reads "crw-rw----". Every other file type gets a leading "-".
  for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) != 0 ? letters[bit] : '-';
  return text;
}

// Extra entries beyond owner, group and other ("user:1000:rw-"), or "none".
std::string aclText(const std::string& path) {
  std::unique_ptr<void, int (*)(void*)> acl(::acl_get_file(path.c_str(), ACL_TYPE_ACCESS),
                                            ::acl_free);
  // acl_equiv_mode returns 0 when the ACL holds nothing beyond the mode bits. That case, and an
  // ACL that cannot be read, both give "none".
  if (!acl || ::acl_equiv_mode(static_cast<acl_t>(acl.get()), nullptr) == 0) return "none";
  std::unique_ptr<char, int (*)(void*)> text(
      ::acl_to_any_text(static_cast<acl_t>(acl.get()), nullptr, ',', TEXT_ABBREVIATE), ::acl_free);
  return text ? text.get() : "unreadable";
}

std::vector<gid_t> userGroups() {
  // The first getgroups call only counts the supplementary groups and the second one fills them
  // in. A failing call is clamped to zero, which leaves an empty list.
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  groups.resize(static_cast<std::size_t>(
      std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  return groups;
}

std::string groupsText() {
  // The effective group comes first, and it is skipped if it reappears among the supplementary
  // groups.
  std::string text = groupName(::getegid());
  for (gid_t gid : userGroups()) {
    if (gid != ::getegid()) text += "," + groupName(gid);
  }
  return text;
}

bool inGroup(gid_t gid) {
  if (gid == ::getegid()) return true;
  for (gid_t member : userGroups()) {
    if (member == gid) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> installedRule(const DoctorEnvironment& environment) {
  for (const std::filesystem::path& folder : environment.rulesFolders) {
    std::error_code error;
    // Folders are tried in the order given, and an error from exists counts as the rule being
    // absent there.
    if (std::filesystem::exists(folder / kUdevRuleName, error)) {
      return (folder / kUdevRuleName).string();
    }
  }
  return std::nullopt;
}

std::string installRuleCommand() {
  // The trigger is limited to the tty and usbmisc subsystems, which covers both kinds of printer
  // node without re-triggering every device.
  return std::string("sudo install -m 644 packaging/") + kUdevRuleName +
         " /etc/udev/rules.d/ && sudo udevadm control --reload-rules && sudo udevadm trigger "
         "--action=change --subsystem-match=tty --subsystem-match=usbmisc";
}

std::string retriggerCommand(const std::string& usbSyspath) {
  return "sudo udevadm control --reload-rules && sudo udevadm trigger --action=change "
         "--parent-match=" +
         usbSyspath;
}

Finding ruleFinding(const DoctorEnvironment& environment, const UsbNode& node,
                    const std::string& usbSyspath) {
  const std::optional<std::string> rule = installedRule(environment);
  if (!rule) {
    return {"rule", FindingStatus::Warning, "our udev rule is not installed",
            std::string("no ") + kUdevRuleName + " in any rules folder", installRuleCommand()};
  }
  // An installed rule that has not reached the node shows up as a missing uaccess tag. This is
  // usually because the printer was attached before the rule was installed.
  if (!node.uaccessTagged) {
    return {"rule", FindingStatus::Warning,
            "our udev rule has not been applied to " + node.path + " yet",
            *rule + " is installed; " + node.path + " carries no uaccess tag",
            retriggerCommand(usbSyspath)};
  }
  return {"rule", FindingStatus::Ok, "our udev rule is installed and applied to " + node.path,
          *rule, ""};
}

Finding accessFinding(const DoctorEnvironment& environment, const UsbNode& node,
                      const std::string& usbSyspath) {
  struct stat info {};
  std::string evidence;
  // If stat fails, the node's half of the evidence is left out and info stays zeroed. Its gid of 0
  // then skips the group-joining fix below.
  if (::stat(node.path.c_str(), &info) == 0) {
    evidence = modeText(info.st_mode) + " " + userName(info.st_uid) + ":" + groupName(info.st_gid) +
               ", ACL " + aclText(node.path) + "; ";
  }
  evidence += "user " + userName(::geteuid()) + " in groups " + groupsText();
  const int error = environment.accessError(node.path);
  if (error == 0) {
    return {"access", FindingStatus::Ok, "this user can open " + node.path, evidence, ""};
  }
  Finding finding{"access", FindingStatus::Problem,
                  "this user cannot open " + node.path + ": " + std::strerror(error), evidence, ""};
  // Fixes are chosen in order: install the rule, then apply it, then join the node's group when
  // that group is not root's and the user is not in it. Only when none of these fit is the node
  // opened up by hand.
  if (!installedRule(environment)) {
    finding.fix = installRuleCommand();
  } else if (!node.uaccessTagged) {
    finding.fix = retriggerCommand(usbSyspath);
  } else if (info.st_gid != 0 && !inGroup(info.st_gid)) {
    // uaccess only serves the person at the seat; over ssh the node's group is the way in.
    finding.fix = "sudo usermod -aG " + groupName(info.st_gid) + " \"$USER\"  # then log in again";
  } else {
    // chmod changes only the current node, which udev creates afresh on the next plug-in.
    finding.fix = "sudo chmod a+rw " + node.path + "  # until it is plugged in again";
  }
  return finding;
}

}  // namespace z3mq
