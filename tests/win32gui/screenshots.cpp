// Renders the Win32 window in each state to PNG files for a person to look at:
// win32-screenshots <directory>.
// clang-format off
#include <windows.h>
#include <wincodec.h>
// clang-format on

#include <cstdio>
#include <string>

#include "app/program_options.h"
#include "framed/network_page_ids.h"
#include "win32gui/demo_window.h"
#include "win32gui/wide_utf8.h"

namespace z3mq {
namespace {

// Holds one COM interface pointer, filled through `&pointer`, and releases it at scope end, so
// objects made before a failing step in savePng are still released.
template <typename T>
struct Released {
  T* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
  T* operator->() const { return pointer; }
};

// The window as the screen shows it, frame included, saved with WIC's PNG encoder.
bool savePng(HWND window, const std::wstring& path) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT rect;
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The pixels are copied from the screen at the window's rectangle, so anything lying over the
  // window is captured as well.
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A negative height makes the DIB top-down: row 0 is the top row, the order WritePixels expects.
  // With 32 bits per pixel an 800-pixel-wide window has a stride of 3200 bytes.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The section is selected into the memory DC so that BitBlt writes into `bits`; the old object
  // goes back before the DC is deleted.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);

  Released<IWICImagingFactory> factory;
  Released<IWICStream> stream;
  Released<IWICBitmapEncoder> encoder;
  Released<IWICBitmapFrameEncode> frame;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  const UINT stride = static_cast<UINT>(width) * 4;
  // Each step needs the object made by the one before, so `&&` stops at the first failure and
  // `saved` is false.
  const bool saved =
      SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory.pointer))) &&
      SUCCEEDED(factory->CreateStream(&stream.pointer)) &&
      SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.pointer)) &&
      SUCCEEDED(encoder->Initialize(stream.pointer, WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame.pointer, nullptr)) &&
      SUCCEEDED(frame->Initialize(nullptr)) &&
      SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
      SUCCEEDED(frame->SetPixelFormat(&format)) &&
      SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride, stride * height,
                                   static_cast<BYTE*>(bits))) &&
      SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  ::DeleteObject(bitmap);
  return saved;
}

bool shoot(HWND window, const std::wstring& directory, const wchar_t* name) {
  // The condition never holds, so this always serves messages for the full 300 ms and returns
  // false.
  pumpUntil([] { return false; }, std::chrono::milliseconds(300));  // let it paint
  const bool saved = savePng(window, directory + L"\\" + name + L".png");
  std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "failed", wideToUtf8(name).c_str());
  return saved;
}

}  // namespace
}  // namespace z3mq

int wmain(int argc, wchar_t** argv) {
  using namespace z3mq;
  // Wrong usage exits 2, apart from 1 for a failed shot or wait.
  if (argc != 2) return 2;
  const std::wstring directory = argv[1];
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool ok = true;
  {
    DemoWindow demo(*simulatedPrinterModel("q470-usb"));
    ok &= shoot(demo.frame->window(), directory, L"waiting");
    // A failed wait clears `ok`, but the next shot is still taken.
    ok &= demo.serveUntil([&] { return demo.connected(); }) && demo.served("ReadBlackMark", 0);
    ok &= shoot(demo.frame->window(), directory, L"q470-printing");
    demo.chooseTab(1);
    ok &= demo.served("ReadWifiSettings", 0);
    ok &= shoot(demo.frame->window(), directory, L"q470-network");
    // The idle cost of a connected window: the receive worker's wake-ups while nothing is said.
    const std::uint64_t before = demo.link.workerWakeUps();
    pumpUntil([] { return false; }, std::chrono::seconds(5));
    std::fprintf(stderr, "receive worker wake-ups in 5 s idle: %llu\n",
                 static_cast<unsigned long long>(demo.link.workerWakeUps() - before));

    // The About box is modal, so SendMessageW below returns only after the box closes. The action
    // is posted first and runs from the box's own loop. ShowWindow is needed because a dialog
    // shows itself only once its loop first runs idle. IDCANCEL closes the box and lets
    // SendMessageW return.
    Later later;
    later.post([&] {
      HWND box = openBox(L"POS Printer Setting Utility Rev2.0");
      ::ShowWindow(box, SW_SHOW);
      ok &= box != nullptr && shoot(box, directory, L"about");
      ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    ::SendMessageW(demo.frame->window(), WM_SYSCOMMAND, kAboutCommand, 0);
  }
  {
    // This is in its own scope, so the first demo window is destroyed before this one is built.
    DemoWindow demo(*simulatedPrinterModel("z3m"));
    ok &= demo.serveUntil([&] { return demo.connected(); }) && demo.served("menu read request", 0);
    ok &= shoot(demo.frame->window(), directory, L"z3m-menu");
  }
  ::CoUninitialize();
  // Returns 0 only if every shot and wait succeeded.
  return ok ? 0 : 1;
}
