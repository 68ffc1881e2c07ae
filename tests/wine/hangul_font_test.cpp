// The window's Korean texts need a font with Hangul behind the dialog font; the Wine prefix links
// one to it. Without that every Korean text would be drawn as empty boxes.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 32;

// The pixels of one character drawn black on white in the face, at the dialog font's 8 points.
std::vector<std::uint32_t> drawn(const wchar_t* face, wchar_t character) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HFONT font =
      ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  std::vector<std::uint32_t> pixels;
  if (bitmap != nullptr && font != nullptr) {
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    RECT all{0, 0, kSize, kSize};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutW(dc, 4, 4, &character, 1);
    ::GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    pixels.assign(first, first + kSize * kSize);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
  }
  if (font != nullptr) ::DeleteObject(font);
  if (bitmap != nullptr) ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return pixels;
}

int inked(const std::vector<std::uint32_t>& pixels) {
  int count = 0;
  for (std::uint32_t pixel : pixels) count += (pixel & 0xFFFFFF) != 0xFFFFFF;
  return count;
}

class HangulFont : public testing::TestWithParam<const wchar_t*> {};

// U+AC00 must come out as a glyph of its own: inked, and not the box that a character no font
// has (U+E000, private use) comes out as.
TEST_P(HangulFont, DialogFaceDrawsARealGlyphForGa) {
  const std::vector<std::uint32_t> ga = drawn(GetParam(), L'\xAC00');
  const std::vector<std::uint32_t> missing = drawn(GetParam(), L'\xE000');
  ASSERT_EQ(ga.size(), static_cast<std::size_t>(kSize * kSize));
  EXPECT_GT(inked(ga), 10);
  EXPECT_NE(ga, missing);
}

// The faces the dialog manager takes for "MS Shell Dlg" templates (DS_SHELLFONT and DS_SETFONT)
// and the face Wine puts behind both.
INSTANTIATE_TEST_SUITE_P(Faces, HangulFont,
                         testing::Values(L"MS Shell Dlg 2", L"MS Shell Dlg", L"Tahoma"));

}  // namespace
