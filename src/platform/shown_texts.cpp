#include "platform/shown_texts.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

constexpr int kCell = 8;
// Texts on the screen at once: a full page of rows holds some hundreds.
constexpr std::size_t kMostTexts = 2000;

std::vector<ShownText> shown;

bool Overlaps(const ShownText& text, int left, int top, int right, int bottom) {
  const int text_right = text.x + static_cast<int>(text.text.size()) * kCell - 1;
  return text.x <= right && left <= text_right && text.y <= bottom && top <= text.y + kCell - 1;
}

}  // namespace

void NoteTextDrawn(int x, int y, std::string_view text) {
  if (text.empty()) return;
  // A text drawn over another one (a redrawn field) takes its place.
  const int right = x + static_cast<int>(text.size()) * kCell - 1;
  std::erase_if(shown, [&](const ShownText& old) {
    return old.y == y && Overlaps(old, x, y, right, y + kCell - 1);
  });
  if (shown.size() < kMostTexts) shown.push_back({x, y, std::string(text)});
}

void NoteAreaPainted(int left, int top, int right, int bottom) {
  std::erase_if(shown,
                [&](const ShownText& text) { return Overlaps(text, left, top, right, bottom); });
}

void ForgetShownTexts() {
  shown.clear();
}

std::vector<ShownText> ShownTexts() {
  std::vector<ShownText> ordered = shown;
  std::stable_sort(ordered.begin(), ordered.end(), [](const ShownText& a, const ShownText& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return ordered;
}

}  // namespace platform
