// The scrambled line reader and its number fields, on any bytes.
#include <cstdint>
#include <sstream>
#include <string>

#include "core/formats/scrambled_line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendalrix;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ScrambledLineReader reader(in);
  while (reader.ReadNextCountingLine()) {
    FieldCursor field = reader.Fields();
    do {
      (void)field.Real();
      (void)field.Integer();
      (void)ParseWholeReal(field.Text());
      (void)ParseLeadingNumber(field.Text());
    } while (field.NextField());
  }
  return 0;
}
