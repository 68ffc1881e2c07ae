/*
 * Builds the dialog template of the network settings page: an Ethernet, a Wi-Fi and a Bluetooth
 * group, each a group box whose inside a RowLayout fills top to bottom with a label left of each
 * field. The small helpers make the control kinds the rows use: IPv4 address fields, centred
 * edits, and labels that start with kNoAddressText until the page fills them in.
 * networkPageTemplate creates the 440 × 240 DLU page in "MS Shell Dlg" 8 and lets each group
 * append its controls to the page's one control list.
 */
#include "framed/network_page_template.h"

#include <string>
#include <vector>

#include "framed/codec/network_settings.h"
#include "framed/network_page_ids.h"
#include "framed/template_layout.h"

namespace z3mq {
namespace {

using namespace network_page;

// Label columns wide enough for the longest label of each group: "Device Address" in the
// Ethernet and Bluetooth groups, "Security protocol" in the Wi-Fi group. The narrower one leaves
// the hardware address texts their room.
constexpr int kLabelWidth = 58;
constexpr int kWifiLabelWidth = 70;

// The Wi-Fi rows pass true, so their three address fields start disabled, while the Ethernet ones
// start enabled.
ControlTemplate address(int id, bool disabled = false) {
  return {.id = id, .kind = ControlKind::Ipv4Address, .style = {.disabled = disabled}};
}

// Its text comes from the page's fields when the page initialises.
ControlTemplate centredEdit(int id) {
  return {.id = id, .kind = ControlKind::Edit, .style = {.centred = true}};
}

// A plain label for a hardware address; the field has no edit, so its text changes only when the
// page sets it.
ControlTemplate displayText(int id) {
  return {.id = id, .kind = ControlKind::Label, .text = std::string(kNoAddressText)};
}

void ethernet(std::vector<ControlTemplate>& c) {
  // The group box rectangle is x, y, width, height in dialog units; addGroupBox returns the area
  // inside it, and each row call places the next label and field below the previous one.
  RowLayout rows(c, addGroupBox(c, "Ethernet Info", {6, 9, 154, 120}), RowLayout::Label::Left,
                 kLabelWidth);
  rows.row("DHCP mode", dropDownList(kEthernetDhcpMode, itemsOf(kDhcpModeItems)));
  rows.row("IP Address", address(kEthernetAddress));
  rows.row("Gateway IP", address(kEthernetGateway));
  rows.row("Subnet Mask", address(kEthernetSubnetMask));
  rows.row("Local Port", centredEdit(kLocalPort));
  rows.row("MAC Address", displayText(kEthernetMacAddress));
}

void wifi(std::vector<ControlTemplate>& c) {
  RowLayout rows(c, addGroupBox(c, "WIFI Info", {165, 8, 259, 169}), RowLayout::Label::Left,
                 kWifiLabelWidth);
  rows.row("Mode", dropDownList(kWifiMode, itemsOf(kWifiModeItems)));
  rows.row("SSID", centredEdit(kSsid));
  rows.row("Password", centredEdit(kPassword));
  rows.row("DHCP mode", dropDownList(kWifiDhcpMode, itemsOf(kDhcpModeItems)));
  rows.row("IP Address", address(kWifiAddress, true));
  rows.row("Gateway IP", address(kWifiGateway, true));
  rows.row("Subnet Mask", address(kWifiSubnetMask, true));
  rows.row("MAC Address", displayText(kWifiMacAddress));
  // These two rows give their labels ids so that the page can address the labels later; the empty
  // braces mean no hint right of the field.
  rows.row("Security protocol", dropDownList(kSecurityProtocol, itemsOf(kSecurityProtocolItems)),
           {}, kSecurityProtocolLabel);
  rows.row("Encrytion", dropDownList(kEncryption, itemsOf(kEncryptionItems)), {}, kEncryptionLabel);
}

void bluetooth(std::vector<ControlTemplate>& c) {
  RowLayout rows(c, addGroupBox(c, "Bluetooth Info", {7, 135, 153, 72}), RowLayout::Label::Left,
                 kLabelWidth);
  rows.row("Device name", centredEdit(kDeviceName));
  rows.row("PIN-Code", centredEdit(kPinCode));
  rows.row("Device Address", displayText(kDeviceAddress));
}

}  // namespace

DialogTemplate networkPageTemplate() {
  DialogTemplate page{.id = network_page::kTemplateId,
                      .widthDlu = 440,
                      .heightDlu = 240,
                      .font = {"MS Shell Dlg", 8}};
  // Each helper appends its group box first and then its rows to the same vector, so the controls
  // come group by group in this order.
  ethernet(page.controls);
  wifi(page.controls);
  bluetooth(page.controls);
  return page;
}

}  // namespace z3mq
