/*
 * Runs the Q470 network tab over a dialog built from its template. Selections and addresses live
 * in the dialog's controls, while the five edit fields are mirrored in member strings through
 * PageFields, which copies between the members and the controls in both directions. values()
 * gathers both into a NetworkSettings. applyAnswer starts from that value, lets a decoder
 * overwrite the part the answer carries and shows only that part.
 */
#include "framed/network_page.h"

#include <array>
#include <initializer_list>

#include "framed/codec/network_capability.h"
#include "framed/codec/network_checks.h"
#include "framed/codec/network_decode.h"
#include "framed/framed_request_sender.h"
#include "framed/network_page_ids.h"
#include "framed/network_page_template.h"

namespace z3mq {
namespace {

using namespace network_page;

// The controls of one IP interface.
struct InterfaceControls {
  int dhcpMode;
  std::array<int, 3> addresses;  // address, gateway, subnet mask
  int macAddress;
};

// Control ids of each interface. showInterface picks one set by the interface named in the answer.
constexpr InterfaceControls kEthernet{kEthernetDhcpMode,
                                      {kEthernetAddress, kEthernetGateway, kEthernetSubnetMask},
                                      kEthernetMacAddress};
constexpr InterfaceControls kWifi{
    kWifiDhcpMode, {kWifiAddress, kWifiGateway, kWifiSubnetMask}, kWifiMacAddress};

// The editable controls of each group, in the order they are enabled.
constexpr std::array kEthernetGroup{kEthernetDhcpMode, kEthernetAddress, kEthernetGateway,
                                    kEthernetSubnetMask, kLocalPort};
constexpr std::array kWifiGroup{kWifiMode,    kSsid,        kPassword,       kWifiDhcpMode,
                                kWifiAddress, kWifiGateway, kWifiSubnetMask, kSecurityProtocol,
                                kEncryption};
constexpr std::array kBluetoothGroup{kDeviceName, kPinCode};

// The port the page holds, whatever is typed.
constexpr std::int32_t kFixedLocalPort = 9100;

template <std::size_t N>
void enableAll(Dialog& dialog, const std::array<int, N>& ids, bool enabled) {
  for (const int id : ids) dialog.enable(id, enabled);
}

// The initializer follows the member order of IpInterfaceSettings: DHCP mode, address, gateway,
// mask, MAC text.
IpInterfaceSettings interfaceValues(const Dialog& dialog, const InterfaceControls& controls) {
  return {dialog.selection(controls.dhcpMode), dialog.address(controls.addresses[0]),
          dialog.address(controls.addresses[1]), dialog.address(controls.addresses[2]),
          dialog.text(controls.macAddress)};
}

// Leaves the DHCP selection, the enabling and the MAC text as they are.
void showAddresses(Dialog& dialog, const InterfaceControls& controls,
                   const IpInterfaceSettings& values) {
  dialog.setAddress(controls.addresses[0], values.address);
  dialog.setAddress(controls.addresses[1], values.gateway);
  dialog.setAddress(controls.addresses[2], values.subnetMask);
}

}  // namespace

// fields_ is declared after dialog_ and the strings, so it is built last and binds to members that
// already exist. The strings start as the defaults of NetworkSettings.
NetworkPage::NetworkPage(Link& link, Q470Window& window, MessageBoxService& messageBoxes)
    : link_(link),
      window_(window),
      messageBoxes_(messageBoxes),
      dialog_(networkPageTemplate()),
      localPort_(NetworkSettings{}.localPort),
      ssid_(NetworkSettings{}.wifi.ssid),
      password_(NetworkSettings{}.wifi.password.reveal()),
      deviceName_(NetworkSettings{}.bluetooth.deviceName),
      pinCode_(NetworkSettings{}.bluetooth.pinCode.reveal()),
      fields_(dialog_, messageBoxes) {
  fields_.bindInteger(kLocalPort, localPort_);
  fields_.bindText(kSsid, ssid_);
  fields_.bindText(kPassword, password_);
  fields_.bindText(kDeviceName, deviceName_);
  fields_.bindText(kPinCode, pinCode_);
  // Pushes the bound port and strings into their edit controls.
  fields_.writeToControls();

  const NetworkSettings start;
  dialog_.select(kEthernetDhcpMode, start.ethernet.dhcpMode);
  showAddresses(dialog_, kEthernet, start.ethernet);
  dialog_.select(kWifiMode, start.wifi.mode);
  dialog_.select(kWifiDhcpMode, start.wifi.ip.dhcpMode);
  showAddresses(dialog_, kWifi, start.wifi.ip);
  dialog_.select(kSecurityProtocol, start.wifi.securityProtocol);
  dialog_.select(kEncryption, start.wifi.encryption);

  dialog_.on(kEthernetDhcpMode, Notification::SelectionChanged, [this] { ethernetDhcpChanged(); });
  dialog_.on(kWifiDhcpMode, Notification::SelectionChanged, [this] { wifiDhcpChanged(); });
  dialog_.on(kLocalPort, Notification::EditChanged, [this] { localPortEdited(); });
  dialog_.on(kDeviceName, Notification::EditChanged, [this] { deviceNameEdited(); });
  // Edits of the SSID, password and PIN code only round-trip their fields.
  for (const int id : {kSsid, kPassword, kPinCode}) {
    dialog_.on(id, Notification::EditChanged, [this] { exchangeFields(); });
  }
}

// The port and the texts come from the member copies, and the other values come straight from the
// controls. The Bluetooth address is the text the dialog shows.
NetworkSettings NetworkPage::values() const {
  NetworkSettings settings;
  settings.ethernet = interfaceValues(dialog_, kEthernet);
  settings.localPort = localPort_;
  settings.wifi.ip = interfaceValues(dialog_, kWifi);
  settings.wifi.mode = dialog_.selection(kWifiMode);
  settings.wifi.securityProtocol = dialog_.selection(kSecurityProtocol);
  settings.wifi.encryption = dialog_.selection(kEncryption);
  settings.wifi.ssid = ssid_;
  settings.wifi.password = Secret(password_);
  settings.bluetooth.deviceName = deviceName_;
  settings.bluetooth.pinCode = Secret(pinCode_);
  settings.bluetooth.address = dialog_.text(kDeviceAddress);
  return settings;
}

void NetworkPage::applyNetworkCapability() {
  const std::string& code = link_.session().capabilityCode;
  const NetworkGroups groups = networkGroupsOf(code);
  // Every call sets each group on or off, so groups the code leaves out are disabled.
  enableAll(dialog_, kEthernetGroup, groups.ethernet);
  enableAll(dialog_, kWifiGroup, groups.wifi);
  enableAll(dialog_, kBluetoothGroup, groups.bluetooth);
  // No request goes out when networkReadRequest has none for the code. A failed send is only
  // logged by the sender.
  if (const auto request = networkReadRequest(code)) sendFramedRequest(link_, window_, *request);
}

void NetworkPage::show(const NetworkSettings& settings, const NetworkGroups& groups) {
  if (groups.ethernet) showInterface(NetworkInterface::Ethernet, settings.ethernet);
  if (groups.wifi) {
    showInterface(NetworkInterface::Wifi, settings.wifi.ip);
    showWifi(settings.wifi);
  }
  if (groups.bluetooth) showBluetooth(settings.bluetooth);
}

void NetworkPage::applyAnswer(FramedCode code, std::span<const std::uint8_t> payload) {
  // Starting from values() keeps every field the answer does not carry as the page shows it. A
  // Bluetooth address answer, for example, changes only the address.
  NetworkSettings settings = values();
  switch (code) {
    case FramedCode::ReadInterface: {
      const NetworkInterface which = applyInterfaceAnswer(payload, settings);
      // Only the interface named by the answer's first byte is shown.
      showInterface(which,
                    which == NetworkInterface::Ethernet ? settings.ethernet : settings.wifi.ip);
      break;
    }
    case FramedCode::ReadWifiSettings:
      applyWifiSettingsAnswer(payload, settings);
      showWifi(settings.wifi);
      break;
    case FramedCode::ReadBluetoothSettings:
      applyBluetoothSettingsAnswer(payload, settings);
      showBluetooth(settings.bluetooth);
      break;
    case FramedCode::ReadBluetoothAddress:
      applyBluetoothAddressAnswer(payload, settings);
      dialog_.setText(kDeviceAddress, settings.bluetooth.address);
      break;
    default:
      break;
  }
}

void NetworkPage::showInterface(NetworkInterface which, const IpInterfaceSettings& values) {
  const InterfaceControls& controls = which == NetworkInterface::Ethernet ? kEthernet : kWifi;
  showAddresses(dialog_, controls, values);
  dialog_.select(controls.dhcpMode, values.dhcpMode);
  // The address controls are enabled only when the DHCP mode is Static IP (index 1).
  enableAll(dialog_, controls.addresses, values.dhcpMode == kStaticIp);
  dialog_.setText(controls.macAddress, values.macAddress);
}

void NetworkPage::showWifi(const WifiSettings& wifi) {
  dialog_.select(kWifiMode, wifi.mode);
  dialog_.select(kSecurityProtocol, wifi.securityProtocol);
  dialog_.select(kEncryption, wifi.encryption);
  showText(kSsid, ssid_, wifi.ssid);
  showText(kPassword, password_, wifi.password.reveal());
}

void NetworkPage::showBluetooth(const BluetoothSettings& bluetooth) {
  // The device name's text runs the length check.
  showText(kDeviceName, deviceName_, bluetooth.deviceName);
  showText(kPinCode, pinCode_, bluetooth.pinCode.reveal());
}

void NetworkPage::showText(int controlId, std::string& copy, const std::string& text) {
  // The member copy is set before the control, so both hold the answer's text.
  copy = text;
  dialog_.setText(controlId, copy);
}

void NetworkPage::ethernetDhcpChanged() {
  const bool staticIp = dialog_.selection(kEthernetDhcpMode) != 0;
  enableAll(dialog_, kEthernet.addresses, staticIp);
  if (staticIp) dialog_.setAddress(kEthernetAddress, NetworkSettings{}.ethernet.address);
}

void NetworkPage::wifiDhcpChanged() {
  enableAll(dialog_, kWifi.addresses, dialog_.selection(kWifiDhcpMode) != 0);
}

void NetworkPage::localPortEdited() {
  // The typed port is read in, then replaced by 9100 and written back, so typing 9200 shows 9100
  // again.
  fields_.readFromControls();
  localPort_ = kFixedLocalPort;
  fields_.writeToControls();
}

void NetworkPage::deviceNameEdited() {
  // The fields are read first so that values() sees the new name. Each failing check shows its own
  // message box, so an empty name with a three-digit PIN code gives two boxes.
  fields_.readFromControls();
  // Every failing check says so; nothing is corrected.
  for (const std::string_view message : deviceNameCheckFailures(values())) {
    messageBoxes_.show(std::string(message));
  }
  fields_.writeToControls();
}

void NetworkPage::exchangeFields() {
  // Copies the controls into the members and back, keeping the members in step with what is typed.
  fields_.readFromControls();
  fields_.writeToControls();
}

}  // namespace z3mq
