#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace z3mq::testing {

// What a terminal shows after a program's output: the text and the few sequences a live view
// uses (carriage return, new line, cursor up, erase line, erase below, auto-wrap off and on).
// Any other escape sequence is kept in unknown(), so that a test notices it.
class TerminalScreen {
 public:
  explicit TerminalScreen(const std::string& output) {
    for (std::size_t i = 0; i < output.size(); ++i) {
      const char c = output[i];
      if (c == '\x1b') {
        i = sequence(output, i);
      } else if (c == '\r') {
        column_ = 0;
      } else if (c == '\n') {
        ++row_;
      } else {
        put(c);
      }
    }
  }

  // The lines on the screen, without the empty ones at its end.
  std::vector<std::string> lines() const {
    std::vector<std::string> shown = rows_;
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    return shown;
  }
  const std::string& unknown() const { return unknown_; }
  // How often the cursor went up: the view was drawn again in place.
  int redraws() const { return ups_; }

 private:
  std::string& row() {
    if (rows_.size() <= row_) rows_.resize(row_ + 1);
    return rows_[row_];
  }

  void put(char c) {
    std::string& line = row();
    if (line.size() < column_) line.resize(column_, ' ');
    if (column_ < line.size()) {
      line[column_] = c;
    } else {
      line += c;
    }
    ++column_;
  }

  // Applies the sequence starting at `start` (the escape); returns the index of its last byte.
  std::size_t sequence(const std::string& text, std::size_t start) {
    std::size_t end = start + 1;
    if (end >= text.size() || text[end] != '[') {
      unknown_ += "ESC";
      return start;
    }
    ++end;
    while (end < text.size() && !(text[end] >= '@' && text[end] <= '~')) ++end;
    if (end >= text.size()) {
      unknown_ += "unfinished sequence";
      return text.size() - 1;
    }
    const std::string parameters = text.substr(start + 2, end - start - 2);
    const char final = text[end];
    if (final == 'A') {
      const std::size_t count = parameters.empty() ? 1 : std::stoul(parameters);
      row_ = count > row_ ? 0 : row_ - count;
      ++ups_;
    } else if (final == 'K' && parameters == "2") {
      row().clear();
    } else if (final == 'J' && parameters.empty()) {
      row().resize(std::min(row().size(), column_));
      if (rows_.size() > row_ + 1) rows_.resize(row_ + 1);
    } else if ((final == 'l' || final == 'h') && parameters == "?7") {
      // auto-wrap: lines here are never wider than the screen
    } else {
      unknown_ += text.substr(start + 1, end - start) + " ";
    }
    return end;
  }

  std::vector<std::string> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  int ups_ = 0;
  std::string unknown_;
};

}  // namespace z3mq::testing
