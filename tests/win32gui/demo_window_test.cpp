// The Win32 window in demo mode, driven by the messages its controls send, against the simulated
// printer served in-process.
#include "win32gui/demo_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/program_options.h"
#include "framed/network_page_ids.h"
#include "framed/print_settings_page_ids.h"
#include "sim/simulated_printer.h"
#include "ui/headless/scripted_file_dialogs.h"
#include "win32gui/wide_utf8.h"

namespace z3mq {
namespace {

using namespace main_window;

// Reads at most 255 wide characters into a zeroed buffer, so longer text is cut short, then
// converts it to UTF-8.
std::string textOf(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return wideToUtf8(text);
}

// The simulated Q470 reports these two values, so finding 60 or "LoopbackAP" in a control shows
// that a read from the printer reached the page.
SimOptions distinctOptions() {
  SimOptions options;
  options.q470.printSettings.blackMarkLengthMm = 60;
  options.q470.network.wifi.ssid = "LoopbackAP";
  return options;
}

// Reads and writes on the printing tab, refuses a black mark length out of range, then switches to
// the network tab and writes the Wi-Fi name. Each write is checked against the simulated printer's
// own state.
TEST(Win32DemoWindow, Q470ReadsAndWritesOnBothTabsAndRefusesABadBlackMark) {
  DemoWindow demo(*simulatedPrinterModel("q470-usb"), distinctOptions());
  // The search button reads "Set Offline" only once the window is connected, so this waits for the
  // search to finish.
  ASSERT_TRUE(demo.serveUntil([&] { return demo.connected(); }));
  HWND length = demo.control(Page::Q470Printing, print_page::kBlackMarkLength);
  // The streamed text shows in the failure message what the field held when the wait timed out.
  ASSERT_TRUE(demo.serveUntil([&] { return textOf(length) == "60"; })) << textOf(length);
  EXPECT_EQ(textOf(demo.control(kDeviceLabel)), "Q470");
  EXPECT_TRUE(::IsWindowVisible(demo.pageView(Page::Q470Printing).window()));

  // Counting the requests taken so far lets served() look only at requests made after the click.
  std::size_t from = demo.requests().size();
  demo.click(demo.control(kReadButton));
  EXPECT_TRUE(demo.served("ReadBlackMark", from));

  from = demo.requests().size();
  // Index 1 gives the printer a non-zero mode, as checked below; the length check then applies
  // with Black Mark on.
  demo.choose(demo.control(Page::Q470Printing, print_page::kBlackMarkMode), 1);
  demo.type(length, L"80");
  demo.click(demo.control(kWriteButton));
  ASSERT_TRUE(demo.served("WriteBlackMark", from));
  demo.link.inspect([](const SimulatedPrinter& printer) {
    EXPECT_NE(printer.q470().printSettings.blackMarkMode, 0);
    EXPECT_EQ(printer.q470().printSettings.blackMarkLengthMm, 80);
  });

  // Out of its range with Black Mark on: a message and nothing sent.
  demo.type(length, L"20");
  // The count is taken after typing and before the click, so any request the refused write sent
  // would show up in requests(from).
  from = demo.requests().size();
  demo.click(demo.control(kWriteButton));
  // One recorded message box and no new request means the length was refused before anything was
  // sent.
  EXPECT_EQ(demo.messageBoxes.texts().size(), 1u);
  EXPECT_TRUE(demo.requests(from).empty());

  from = demo.requests().size();
  // Choosing the second tab shows the Network page, and the window reads the Wi-Fi settings for
  // it.
  demo.chooseTab(1);
  ASSERT_TRUE(demo.served("ReadWifiSettings", from));
  HWND ssid = demo.control(Page::Q470Network, network_page::kSsid);
  ASSERT_TRUE(demo.serveUntil([&] { return textOf(ssid) == "LoopbackAP"; }));
  EXPECT_TRUE(::IsWindowVisible(demo.pageView(Page::Q470Network).window()));
  // Only the chosen tab's page is visible; the printing page is hidden.
  EXPECT_FALSE(::IsWindowVisible(demo.pageView(Page::Q470Printing).window()));

  demo.type(ssid, L"ShopFloor");
  from = demo.requests().size();
  demo.click(demo.control(kWriteButton));
  ASSERT_TRUE(demo.served("WriteWifiSettings", from));
  demo.link.inspect([](const SimulatedPrinter& printer) {
    EXPECT_EQ(printer.q470().network.wifi.ssid, "ShopFloor");
  });
}

// A Z3M menu write answers with a success box and ends with a reset of the printer.
TEST(Win32DemoWindow, Z3MMenuWriteIsAcknowledgedAndThePrinterReset) {
  DemoWindow demo(*simulatedPrinterModel("z3m"));
  ASSERT_TRUE(demo.serveUntil([&] { return demo.connected(); }));
  // From index 0: the menu read happens as part of connecting, before any request the test makes.
  ASSERT_TRUE(demo.served("menu read request", 0));
  constexpr int kCountryList = 1182;
  HWND country = demo.control(Page::MenuSwitch, kCountryList);
  // Waits until the menu read has filled the list and given it a selection, so the choice below
  // lands on a filled list.
  ASSERT_TRUE(
      demo.serveUntil([&] { return demo.page(Page::MenuSwitch).selection(kCountryList) >= 0; }));
  demo.choose(country, 3);  // U.K.

  demo.click(demo.control(kWriteButton));
  // Success is seen on the printer side as a PrinterReset event in its log.
  ASSERT_TRUE(demo.serveUntil([&] {
    bool reset = false;
    demo.link.inspect([&](const SimulatedPrinter& printer) {
      reset = std::any_of(printer.events().begin(), printer.events().end(),
                          [](const SimEvent& e) { return e.kind == SimEventKind::PrinterReset; });
    });
    return reset;
  }));
  EXPECT_EQ(demo.messageBoxes.texts(),
            std::vector<std::string>{"The MENU setting completed successfully."});
  // The shift binds tighter than &, so this takes bits 3 to 5 of menu byte 1. For example, 0x18 >>
  // 3 is 3, and 3 & 0x7 is 3, which matches list index 3.
  demo.link.inspect(
      [](const SimulatedPrinter& printer) { EXPECT_EQ(printer.z3m().menu[1] >> 3 & 0x7, 3); });
}

// Saves both tabs through the system menu, changes the page, then loads, and expects the saved
// values back.
TEST(Win32DemoWindow, SettingsSavedThroughTheSystemMenuLoadBackIntoThePage) {
  DemoWindow demo(*simulatedPrinterModel("q470-usb"), distinctOptions());
  ScriptedFileDialogs files;
  // The scripted dialogs answer every file prompt with the path set by answerWith below.
  demo.frame->useFileDialogs(files);
  HWND length = demo.control(Page::Q470Printing, print_page::kBlackMarkLength);
  ASSERT_TRUE(demo.serveUntil([&] { return textOf(length) == "60"; }));
  // A document holds both tabs: the network settings are read when their tab is chosen.
  std::size_t from = demo.requests().size();
  demo.chooseTab(1);
  ASSERT_TRUE(demo.served("ReadWifiSettings", from));
  HWND ssid = demo.control(Page::Q470Network, network_page::kSsid);
  ASSERT_TRUE(demo.serveUntil([&] { return textOf(ssid) == "LoopbackAP"; }));
  // Back to the printing tab, so the changes below are made on a visible page.
  demo.chooseTab(0);
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  // GetTempPathW returns the folder with a trailing backslash, so the file name can be appended
  // directly.
  const std::string path = wideToUtf8(folder) + "z3mq-win32-settings.json";
  files.answerWith(path);

  ::SendMessageW(demo.frame->window(), WM_SYSCOMMAND, MainWindowFrame::kSaveSettingsCommand, 0);
  // Changes made after the save, which the load must undo.
  demo.choose(demo.control(Page::Q470Printing, print_page::kBlackMarkMode), 1);
  demo.type(length, L"90");
  ::SendMessageW(demo.frame->window(), WM_SYSCOMMAND, MainWindowFrame::kLoadSettingsCommand, 0);

  // One prompt for the save and one for the load.
  EXPECT_EQ(files.timesAsked(), 2);
  // The length typed as 90 is back to the saved 60.
  EXPECT_EQ(textOf(length), "60");
  // Only the load says something: what it showed and that nothing was sent.
  ASSERT_EQ(demo.messageBoxes.texts().size(), 1u);
  // rfind with position 0 matches only at the start, so this is a starts-with test.
  EXPECT_EQ(demo.messageBoxes.texts().front().rfind("The settings of ", 0), 0u);
  ::DeleteFileW(utf8ToWide(path).c_str());
}

// The face that stands behind a dialog's font name and the dialog base units it gives, as the
// dialog manager computes them: what decides whether a page fits its tab.
std::string fontReport(HWND dialog) {
  // Selects the dialog's font into a device context to read the face actually chosen. It then puts
  // back the previous object before releasing the context.
  HDC dc = ::GetDC(dialog);
  const HGDIOBJ previous =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0)));
  wchar_t face[LF_FACESIZE] = {};
  ::GetTextFaceW(dc, LF_FACESIZE, face);
  ::SelectObject(dc, previous);
  ::ReleaseDC(dialog, dc);
  // A dialog base unit is 4 dialog units across and 8 down, so mapping a 4x8 rectangle gives the
  // base units in pixels.
  RECT units{0, 0, 4, 8};
  ::MapDialogRect(dialog, &units);
  return wideToUtf8(face) + ", base units " + std::to_string(units.right) + "x" +
         std::to_string(units.bottom);
}

// Every control of every page lies inside the tab control's pane, whatever faces stand behind
// the templates' font names: the window grows to hold the pages. The suite runs again at 144 dpi.
TEST(Win32DemoWindow, EveryControlOfEveryPageLiesInsideTheTabPane) {
  // A Q470 window, whose pages include the printing and network pages; every page view is checked,
  // hidden ones too.
  DemoWindow demo(*simulatedPrinterModel("q470"));
  HWND window = demo.frame->window();
  HWND tabs = demo.control(kTabControl);
  // The pane is the tab control's display area. TCM_ADJUSTRECT with FALSE shrinks the client
  // rectangle to it. The pane is then mapped to screen coordinates, as GetWindowRect gives the
  // children's.
  const auto expectPagesInside = [&](const char* when) {
    RECT pane;
    ::GetClientRect(tabs, &pane);
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
    ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&pane), 2);
    for (const auto& page : demo.frame->pageViews()) {
      // GW_CHILD and GW_HWNDNEXT walk only the page's direct children.
      for (HWND child = ::GetWindow(page->window(), GW_CHILD); child != nullptr;
           child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        ::GetWindowRect(child, &rect);
        EXPECT_TRUE(rect.left >= pane.left && rect.top >= pane.top && rect.right <= pane.right &&
                    rect.bottom <= pane.bottom)
            << when << ": control " << ::GetDlgCtrlID(child) << " \"" << textOf(child)
            << "\" of page " << page->dialog().layout().id << " at (" << rect.left << ","
            << rect.top << ")-(" << rect.right << "," << rect.bottom << "), pane (" << pane.left
            << "," << pane.top << ")-(" << pane.right << "," << pane.bottom << ")";
      }
    }
  };
  const UINT dpi = ::GetDpiForWindow(window);
  std::cout << "at " << dpi << " dpi the window has " << fontReport(window) << "; a page has "
            << fontReport(demo.pageView(Page::MenuSwitch).window()) << std::endl;
  expectPagesInside("as made");

  // Moved to a monitor of half as many dots again: Windows suggests the size, the window follows.
  RECT suggested;
  ::GetWindowRect(window, &suggested);
  // Fifty percent larger in each direction: a window 600 pixels wide is suggested at 900.
  suggested.right = suggested.left + (suggested.right - suggested.left) * 3 / 2;
  suggested.bottom = suggested.top + (suggested.bottom - suggested.top) * 3 / 2;
  // For example, 96 dpi becomes 144.
  const UINT higher = dpi * 3 / 2;
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(higher, higher),
                 reinterpret_cast<LPARAM>(&suggested));
  RECT now;
  ::GetWindowRect(window, &now);
  // The window may grow beyond the suggested size to hold the pages, but never ends up smaller.
  EXPECT_GE(now.right - now.left, suggested.right - suggested.left);
  expectPagesInside("after the dpi changed");
  LOGFONTW label{};
  ::GetObjectW(
      reinterpret_cast<HFONT>(::SendMessageW(demo.control(kDeviceLabel), WM_GETFONT, 0, 0)),
      sizeof label, &label);
  // The label's font height scales from 40 at 96 dpi: at 144 dpi, MulDiv(40, 144, 96) is 60.
  EXPECT_EQ(label.lfHeight, ::MulDiv(40, static_cast<int>(higher), 96));
}

// The banner's artwork is drawn for 96 dpi; it scales with the window, as made and when the dpi
// changes, so the layout keeps its proportions.
TEST(Win32DemoWindow, TheBannerScalesWithTheDpi) {
  DemoWindow demo(*simulatedPrinterModel("z3m"));
  HWND window = demo.frame->window();
  // The bitmap is loaded only to read its size, then deleted.
  HBITMAP artwork = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                      MAKEINTRESOURCEW(kBannerBitmap), IMAGE_BITMAP,
                                                      0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(artwork, nullptr);
  BITMAP drawn{};
  ::GetObjectW(artwork, sizeof drawn, &drawn);
  ::DeleteObject(artwork);
  const auto expectBannerAt = [&](UINT dpi) {
    RECT banner;
    ::GetClientRect(demo.control(kBanner), &banner);
    // The banner's client size is the bitmap's size scaled by dpi/96: a 200-pixel-wide bitmap
    // gives 300 at 144 dpi.
    EXPECT_EQ(banner.right, ::MulDiv(drawn.bmWidth, static_cast<int>(dpi), 96)) << dpi << " dpi";
    EXPECT_EQ(banner.bottom, ::MulDiv(drawn.bmHeight, static_cast<int>(dpi), 96)) << dpi << " dpi";
  };
  const UINT dpi = ::GetDpiForWindow(window);
  expectBannerAt(dpi);
  RECT suggested;
  ::GetWindowRect(window, &suggested);
  const UINT higher = dpi * 3 / 2;
  ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(higher, higher),
                 reinterpret_cast<LPARAM>(&suggested));
  expectBannerAt(higher);
}

TEST(Win32DemoWindow, AboutStandsLastInTheSystemMenuAndEnterOrEscapeCloseNothing) {
  DemoWindow demo(*simulatedPrinterModel("q470"));
  HWND window = demo.frame->window();
  HMENU systemMenu = ::GetSystemMenu(window, FALSE);
  // At least two items are needed: the separator and About after it.
  const int items = ::GetMenuItemCount(systemMenu);
  ASSERT_GE(items, 2);
  EXPECT_TRUE(::GetMenuState(systemMenu, static_cast<UINT>(items - 2), MF_BYPOSITION) &
              MF_SEPARATOR);
  EXPECT_EQ(::GetMenuItemID(systemMenu, items - 1), kAboutCommand);
  wchar_t itemText[64] = {};
  ::GetMenuStringW(systemMenu, static_cast<UINT>(items - 1), itemText, 64, MF_BYPOSITION);
  EXPECT_EQ(wideToUtf8(itemText), aboutMenuItemText());
  for (unsigned command :
       {MainWindowFrame::kSaveSettingsCommand, MainWindowFrame::kLoadSettingsCommand}) {
    // GetMenuState returns -1 for a command the menu lacks, so this proves the save and load items
    // are present.
    EXPECT_NE(::GetMenuState(systemMenu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
  }

  Later later;
  std::vector<std::string> aboutTexts;
  // Queued before the WM_SYSCOMMAND below, which blocks while the About box is open. It collects
  // the box's child texts, then sends Escape so that the send can return. When openBox gives
  // nullptr, nothing is collected and the check below fails.
  later.post([&] {
    HWND box = openBox(L"POS Printer Setting Utility Rev2.0");
    if (box == nullptr) return;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      aboutTexts.push_back(textOf(child));
    }
    ::PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ::SendMessageW(window, WM_SYSCOMMAND, kAboutCommand, 0);  // returns once the box is closed
  EXPECT_NE(std::find(aboutTexts.begin(), aboutTexts.end(), "Z3M/Q470 Setting Tool"),
            aboutTexts.end());

  // Enter and Escape, each sent to the window and to the search button through the frame's own
  // dispatch. None of these may close the window.
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    for (HWND target : {window, demo.control(kSearchButton)}) {
      MSG message{target, WM_KEYDOWN, key, 0, 0, {}};
      demo.frame->dispatch(message);
    }
  }
  EXPECT_TRUE(::IsWindow(window));
  EXPECT_FALSE(demo.closed);

  // An open drop-down list takes them: Enter confirms what the arrow keys chose, Escape closes it.
  ASSERT_TRUE(demo.serveUntil([&] { return demo.connected(); }));
  HWND list = demo.control(Page::Q470Printing, print_page::kBlackMarkMode);
  const LRESULT before = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
  const auto press = [&](WPARAM key) {
    MSG message{list, WM_KEYDOWN, key, 0, 0, {}};
    demo.frame->dispatch(message);
  };
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    ::SetFocus(list);
    ::SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    // Moving down from index 0 or up from any other index changes the choice in either case, so
    // Enter has a change to confirm.
    if (key == VK_RETURN) press(before == 0 ? VK_DOWN : VK_UP);
    press(key);
    // Both keys must close the open list; streaming the key tells which one failed.
    EXPECT_FALSE(::SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0)) << key;
    if (key == VK_RETURN) {
      EXPECT_NE(::SendMessageW(list, CB_GETCURSEL, 0, 0), before);
    }
  }
  EXPECT_TRUE(::IsWindow(window));
  EXPECT_FALSE(demo.closed);

  ::SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(demo.closed);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(demo.link.portValid());
}

}  // namespace
}  // namespace z3mq
