// The key decoder on byte streams with timing. The input is a series of
// chunks, each a pause in milliseconds (one byte), a length (one byte, up
// to 31) and that many bytes read from the terminal; a first byte that is
// odd adds a key sequence of the terminal's own, made of the next bytes.
// Once the terminal has been quiet long enough nothing may be held back.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  trv::KeyDecoder decoder;
  std::deque<trv::InputEvent> events;
  size_t at = 0;
  if (size >= 2 && (data[0] & 1) != 0) {
    const size_t length = 1 + data[1] % 6;
    decoder.addSequence("\x1b" + std::string(input.substr(2, length)),
                        trv::InputEvent::extendedKey(data[0]));
    at = 2 + length;
  }
  while (at + 2 <= size) {
    const int pause = data[at];
    const size_t length = data[at + 1] % 32;
    at += 2;
    if (pause > 0) decoder.idle(pause, events);
    decoder.feed(input.substr(at, length), pause, events);
    at += length;
  }
  decoder.idle(trv::KeyDecoder::kIncompleteDelayMs, events);
  if (decoder.pending()) std::abort();
  return 0;
}
