/*
 * Implements the Q470 seam by forwarding each call to the framed layer's Q470Controller. It also
 * privately serves as that controller's Q470Window, so the controller's requests for the tab strip
 * and the log reach the shell. Both members are empty optionals until createPages() fills them;
 * every other member dereferences them, so each must come after it.
 */
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/q470_family.h"
#include "framed/q470_controller.h"
#include "framed/q470_window.h"

namespace z3mq {

// Family Q470 behind the shell's seam: the framed layer's controller, with the shell's main
// window, tab strip and activity log as the window it needs.
class Q470FamilyAdapter : public Q470Family, private Q470Window {
 public:
  void createPages(const Q470Shell& shell) override;
  Dialog& printingPage() override { return controller_->printSettingsPage().dialog(); }
  Dialog& networkPage() override { return controller_->networkPage().dialog(); }

  void read() override { controller_->read(); }
  void write(int currentTab) override { controller_->write(currentTab); }
  void onFramedAnswer(std::span<const std::uint8_t> answer) override {
    controller_->onFramedAnswer(answer);
  }
  void applyNetworkCapability() override { controller_->applyNetworkCapability(); }
  PrintSettings printSettings() const override { return controller_->printSettingsPage().values(); }
  NetworkSettings networkSettings() const override { return controller_->networkPage().values(); }
  void show(const PrintSettings& printing, const NetworkSettings& network,
            const NetworkGroups& groups) override {
    controller_->printSettingsPage().show(printing);
    controller_->networkPage().show(network, groups);
  }

 private:
  // These Q470Window members answer the controller through the shell kept by createPages(): its
  // tab host and its log function.
  int currentTabItem() const override { return shell_->tabs.currentTabItem(); }
  void dropNetworkTab() override { shell_->tabs.dropNetworkTab(); }
  void setInformationLabel(int labelId, std::string_view text) override;
  void appendLog(int colour, std::string_view text) override { shell_->log(colour, text); }

  std::optional<Q470Shell> shell_;
  std::optional<Q470Controller> controller_;
};

}  // namespace z3mq
