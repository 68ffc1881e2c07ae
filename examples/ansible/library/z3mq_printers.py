#!/usr/bin/python3
# -*- coding: utf-8 -*-
# Writes a settings document to every Z3M and Q470 receipt printer attached to a host, through the
# z3mq client's JSON interface.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: z3mq_printers
short_description: Write a settings document to every receipt printer attached to the host
description:
  - Brings every Z3M and Q470 receipt printer attached to the host by USB to the settings of one
    document, as made by C(z3mq read), by running the C(z3mq) client with C(--all --json).
  - Each printer is read first; only a printer whose settings differ is written (the client's
    C(write)), with a backup of what it held saved on the host beforehand, and is read back
    afterwards. A printer that does not keep a written value fails the task, naming the field.
  - In check mode nothing is written to any printer; the module reports per printer whether it
    would change and what (the client's C(diff)).
  - With C(--diff) the before and after of every changed field is shown, per printer.
  - Every printer is handled at once; a printer that fails does not keep the others from being
    written, and the task fails afterwards, naming each failed printer.
  - No printer attached fails the task.
version_added: "0.1.0"
author: z3mq
options:
  settings:
    description:
      - The settings document itself, as C(z3mq read) makes it (for instance
        C("{{ lookup('file', 'shop.json') | from_json }}")), or a list of documents, one per
        family, when the hosts have printers of both families; each printer is given the
        document of its own family.
      - They are handed to the client in private temporary files that are removed afterwards,
        never on a command line. The argument is not logged; its Wi-Fi passwords and PIN codes
        never show in results, messages or diffs, whatever the verbosity.
      - Exactly one of I(settings) and I(src) is needed.
    type: raw
  src:
    description:
      - Paths of settings documents on the host, one per family.
    type: list
    elements: path
  force:
    description:
      - Write even to printers that already hold the settings.
    type: bool
    default: false
  backup:
    description:
      - Save what each printer held before writing to it (C(z3mq backups) lists the backups on
        the host).
    type: bool
    default: true
  z3mq:
    description:
      - The client on the host.
    type: path
    default: z3mq
  options:
    description:
      - Further options of the client, before the command (for instance
        C(["--timeout", "5000"]) or C(["--codepage", "CP1252"])).
    type: list
    elements: str
    default: []
notes:
  - Supports check mode and diff mode.
  - Wi-Fi passwords and PIN codes are shown as C(********) in diffs, results and messages; a
    changed one as C(******** (changed)).
requirements:
  - the z3mq client on the host (Debian package z3mq)
"""

EXAMPLES = r"""
- name: Bring every attached printer to the shop's settings
  z3mq_printers:
    settings: "{{ lookup('file', 'shop.json') | from_json }}"

- name: A shop with printers of both families, one document each
  z3mq_printers:
    settings:
      - "{{ lookup('file', 'counter-q470.json') | from_json }}"
      - "{{ lookup('file', 'kitchen-z3m.json') | from_json }}"

- name: From documents already on the host, without backups, answers awaited longer
  z3mq_printers:
    src: [/etc/z3mq/counter-q470.json, /etc/z3mq/kitchen-z3m.json]
    backup: false
    options: ["--timeout", "5000"]

# See what would change on every printer of every host, writing nothing:
#   ansible-playbook -i hosts.ini provision.yml --check --diff
"""

RETURN = r"""
printers:
  description: One entry per attached printer, in the order of their device paths.
  returned: always
  type: list
  elements: dict
  contains:
    device:
      description: The printer's device node.
      type: str
      sample: /dev/ttyACM0
    model:
      description: Its model name (after a write).
      type: str
      sample: Q470
    serial_number:
      description: Its serial number (after a write).
      type: str
      sample: Q470A0000001
    changed:
      description: Whether it was written (in check mode, whether it would be).
      type: bool
    changes:
      description: The settings that differ(ed), each with its value before and after.
      type: list
      elements: dict
      sample: [{"path": "printing.Printing system.Print density", "before": "Level1 [85%]", "after": "Level3 [95%]"}]
    backup:
      description: Path of the backup saved on the host before the write.
      type: str
      returned: when written with I(backup)
    restore:
      description: The command that puts the backup back onto this printer (its device node).
      type: str
      returned: when a write with I(backup) sent something and did not end verified
    exit_code:
      description: The client's exit code for this printer (0 when all went well).
      type: int
    error:
      description: What went wrong with this printer.
      type: str
      returned: when it failed
"""

import json
import os
import re
import shutil
import tempfile

from ansible.module_utils.basic import AnsibleModule

# The client's exit codes that concern the module.
DIFFERS = 5
NO_PRINTER = 4

SECRET = re.compile(r"password|\bpin\b", re.IGNORECASE)
HIDDEN = "********"
# Where the documents keep their secrets.
SECRET_FIELDS = (("WIFI Info", "Password"), ("Bluetooth Info", "PIN-Code"))


def is_secret(difference):
    return "secret" in difference or SECRET.search(difference["path"].rsplit(".", 1)[-1])


def changes_of(differences):
    """The client's differences as the module shows them: a secret hidden, but said to change."""
    changes = []
    for d in differences:
        if is_secret(d):
            changes.append({"path": d["path"], "before": HIDDEN, "after": HIDDEN + " (changed)"})
        else:
            changes.append({"path": d["path"], "before": d["printer"], "after": d["document"]})
    return changes


def secrets_of(document):
    """The secrets a document holds, as texts and as the hex forms a message may quote them in."""
    found = set()
    network = document.get("network") if isinstance(document, dict) else None
    for group, key in SECRET_FIELDS:
        value = network.get(group, {}).get(key) if isinstance(network, dict) else None
        if isinstance(value, str) and value:
            data = value.encode("utf-8")
            found.update((value, data.hex(), data.hex().upper(), " ".join("%02X" % b for b in data)))
    return found


def read_documents(paths):
    documents = []
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                documents.append(json.load(f))
        except (OSError, ValueError):
            pass  # the client names what is wrong with it
    return documents


def diff_of(device, changes):
    """Ansible's before/after of one printer: a line per changed field."""

    def lines(side):
        return "".join("%s: %s\n" % (c["path"], json.dumps(c[side], ensure_ascii=False)) for c in changes)

    return {"before_header": device, "after_header": device, "before": lines("before"), "after": lines("after")}


def printer_of(entry, check_mode):
    """One printer's entry of the client's list, as the module returns it."""
    code = entry.get("exitCode", 0)
    result = entry.get("result")
    printer = {"device": entry.get("device", ""), "exit_code": code, "changed": False, "changes": []}
    if check_mode:
        if isinstance(result, list):
            printer["changes"] = changes_of(result)
            printer["changed"] = code == DIFFERS and bool(result)
        if code not in (0, DIFFERS):
            printer["error"] = entry.get("error", "")
        return printer
    if isinstance(result, dict):
        identity = result.get("printer", {})
        printer["model"] = identity.get("model", "")
        printer["serial_number"] = identity.get("serialNumber", "")
        printer["changed"] = bool(result.get("changed"))
        printer["changes"] = changes_of(result.get("changes", []))
        if "backup" in result:
            printer["backup"] = result["backup"]
        if "restore" in result:
            # The command names the device node; the backup, the serial number it belongs to.
            printer["restore"] = result["restore"]
    if code != 0:
        printer["error"] = entry.get("error", "")
    return printer


class PrinterModule(AnsibleModule):
    """An AnsibleModule whose results never carry the settings argument, not even in the
    invocation that -vvv prints."""

    def _invocation(self):
        arguments = dict(self.params)
        if arguments.get("settings") is not None:
            arguments["settings"] = "VALUE_SPECIFIED_IN_NO_LOG_PARAMETER"
        return {"module_args": arguments}

    def exit_json(self, **kwargs):
        kwargs.setdefault("invocation", self._invocation())
        super(PrinterModule, self).exit_json(**kwargs)

    def fail_json(self, msg, **kwargs):
        kwargs.setdefault("invocation", self._invocation())
        super(PrinterModule, self).fail_json(msg, **kwargs)


def run_client(module, documents):
    p = module.params
    command = [p["z3mq"]] + p["options"] + ["--json", "--quiet", "--all"]
    if module.check_mode:
        command += ["diff"] + documents
    else:
        command += ["write"] + documents
        if p["force"]:
            command.append("--force")
        if not p["backup"]:
            command.append("--no-backup")
    rc, out, err = module.run_command(command)
    try:
        answer = json.loads(out)
    except ValueError:
        module.fail_json(msg="z3mq gave no report (exit code %d): %s" % (rc, err.strip() or out.strip()), rc=rc)
    if isinstance(answer, dict):
        # One error for the whole run: no printer, a document it refuses, a client it cannot run.
        if answer.get("exitCode") == NO_PRINTER:
            module.fail_json(msg="no printer attached to this host: " + answer.get("error", ""), rc=rc)
        module.fail_json(msg="z3mq: " + answer.get("error", err.strip()), rc=rc)
    return answer


def main():
    module = PrinterModule(
        argument_spec=dict(
            settings=dict(type="raw", no_log=True),
            src=dict(type="list", elements="path"),
            force=dict(type="bool", default=False),
            backup=dict(type="bool", default=True),
            z3mq=dict(type="path", default="z3mq"),
            options=dict(type="list", elements="str", default=[]),
        ),
        required_one_of=[["settings", "src"]],
        mutually_exclusive=[["settings", "src"]],
        supports_check_mode=True,
    )
    settings = module.params["settings"]
    if settings is not None:
        settings = settings if isinstance(settings, list) else [settings]
    # Ansible hides every value of a no_log argument wherever it occurs in the output, which for a
    # whole document would hide every setting ("Level3 [95%]", "STA", "1"): only its secrets are
    # hidden, and those of documents on the host, in every form a message could quote them.
    module.no_log_values = set()
    for document in settings if settings is not None else read_documents(module.params["src"]):
        module.no_log_values.update(secrets_of(document))
    folder = None
    try:
        documents = module.params["src"]
        if documents is None:
            if not all(isinstance(document, dict) for document in settings):
                module.fail_json(msg="settings: a document (a dictionary) or a list of documents")
            # Private: a document may hold Wi-Fi passwords.
            folder = tempfile.mkdtemp(prefix="z3mq-")
            documents = []
            for index, document in enumerate(settings):
                path = os.path.join(folder, "settings-%d.json" % index)
                with os.fdopen(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "w") as f:
                    json.dump(document, f, ensure_ascii=False)
                documents.append(path)
        entries = run_client(module, documents)
    finally:
        if folder is not None:
            shutil.rmtree(folder, ignore_errors=True)

    printers = [printer_of(entry, module.check_mode) for entry in entries]
    # No "rc": Ansible takes a non-zero one for a failed task, and diff's 5 only says "differs".
    result = {"changed": any(p["changed"] for p in printers), "printers": printers}
    if module._diff:
        result["diff"] = [diff_of(p["device"], p["changes"]) for p in printers if p["changed"]]
    failed = [p for p in printers if "error" in p]
    if failed:
        result["msg"] = "; ".join(
            "%s (SN %s): %s%s"
            % (p["device"], p.get("serial_number", "?"), p["error"],
               "; to put its previous settings back: " + p["restore"] if "restore" in p else "")
            for p in failed
        )
        module.fail_json(**result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
