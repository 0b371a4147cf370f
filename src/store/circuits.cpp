#include "store/circuits.h"

#include <cerrno>
#include <limits>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/text_file.h"
#include "store/drivers.h"

namespace circuits {
namespace {

constexpr const char* kSelectionFile = "select.mem";

// The file holds 32-bit numbers; one that does not fit the 16-bit selection is no index at
// all, and start-up treats it like any other invalid one.
std::int16_t Narrowed(std::int32_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    return 0;
  return static_cast<std::int16_t>(value);
}

void WriteFailed(int error) {
  platform::RuntimeError(error, kSelectionFile, platform::ReasonFor(error));
}

}  // namespace

void LoadCircuits() {
  platform::TextReader file;
  file.OpenChecked("Circuits.dat");
  for (int i = 1; i <= kCircuits; ++i) file.ReadLine(Circuits[i]);
  file.Close();
}

void DrawCircuitList(std::int16_t x, std::int16_t y) {
  platform::setcolor(0);
  platform::setfillstyle(platform::SOLID_FILL, 7);
  platform::bar(x, y + 10, x + 500, y + 250);
  for (int i = 1; i <= kCircuits; ++i) platform::outtextxy(x, y + 15 * i, Circuits[i]);
}

void LoadSelection() {
  platform::TextReader file;
  file.OpenChecked(kSelectionFile);
  Select = Narrowed(file.ReadInteger());
  file.SkipLine();
  T_Select = Narrowed(file.ReadInteger());
  file.SkipLine();
  file.ReadLine(SelectedFile);
  file.Close();
}

void SaveSelection() {
  platform::TextWriter file;
  if (const int error = file.Create(kSelectionFile)) WriteFailed(error);
  file.WriteInteger(Select);
  file.WriteLineEnd();
  file.WriteInteger(T_Select);
  file.WriteLineEnd();
  // The slot number alone would name another driver once the scan has sorted a new file in
  // before this one; the file name follows the driver. Readers of the two numbers alone skip it.
  if (Select >= 1 && Select <= drivers::MaxAantal) {
    file.Write(drivers::DriverFiles[Select]);
    file.WriteLineEnd();
  }
  if (const int error = file.Commit()) WriteFailed(error);
}

}  // namespace circuits
