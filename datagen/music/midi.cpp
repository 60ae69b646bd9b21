// Standard MIDI files (format 0) of the compositions.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "compose.h"

namespace music {

namespace {

// Ticks are 16-bit in the file head, split there into the bytes 01 E0.
constexpr int32_t TicksPerBeat = 480;

// Appends v seven bits to a byte, highest group first, with the top bit set on each byte but the
// last. The groups come out lowest first, so they are held in bytes and added backwards: 480 gives
// 83 60.
void VarLen(std::string& s, uint32_t v) {
  char bytes[5];
  int32_t n = 0;
  bytes[n++] = char(v & 0x7F);
  while (v >>= 7) bytes[n++] = char(0x80 | (v & 0x7F));
  while (n) s += bytes[--n];
}

void Be32(std::string& s, uint32_t v) {
  for (int32_t shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}

struct Event {
  uint32_t tick;
  int32_t order;  // at one tick: offs, then set-up, then ons
  std::string bytes;
};

}  // namespace

std::string MidiFile(const Piece& p, int32_t loops) {
  std::vector<Event> events;
  // Microseconds per beat, sent as three bytes: 120 bpm gives 500000, or 07 A1 20.
  const uint32_t tempo = uint32_t(60000000 / p.bpm);
  events.push_back({0, 1, {char(0xFF), char(0x51), char(3), char(tempo >> 16), char(tempo >> 8), char(tempo)}});
  for (const Part& part : p.parts) {
    if (part.channel != DrumChannel) events.push_back({0, 1, {char(0xC0 | part.channel), char(part.program)}});
    events.push_back({0, 1, {char(0xB0 | part.channel), char(7), char(part.volume)}});
  }
  const double loopBeats = p.bars * 4.0;
  for (int32_t loop = 0; loop < loops; loop++)
    for (const Note& n : p.notes) {
      const uint32_t on = uint32_t(std::lround((n.beat + loop * loopBeats) * TicksPerBeat));
      // At least one tick long, since an off sorts before an on at the same tick and would
      // otherwise precede its own note.
      const uint32_t off = on + uint32_t(std::max(1L, std::lround(n.beats * TicksPerBeat)));
      events.push_back({on, 2, {char(0x90 | n.channel), char(n.key), char(n.velocity)}});
      events.push_back({off, 0, {char(0x80 | n.channel), char(n.key), char(0)}});
    }
  const uint32_t end = uint32_t(std::lround((loops * loopBeats + 4) * TicksPerBeat));
  events.push_back({end, 3, {char(0xFF), char(0x2F), char(0)}});
  // Offs come first so that a key struck again at once is not silenced by the end of its previous
  // note.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return std::tie(a.tick, a.order) < std::tie(b.tick, b.order); });
  std::string track;
  uint32_t at = 0;
  for (const Event& e : events) {
    // Times are stored as the distance from the previous event, which needs the events in sorted
    // order.
    VarLen(track, e.tick - at);
    at = e.tick;
    track += e.bytes;
  }
  std::string file = "MThd";
  Be32(file, 6);
  file += std::string{0, 0, 0, 1, char(TicksPerBeat >> 8), char(TicksPerBeat & 0xFF)};
  file += "MTrk";
  Be32(file, uint32_t(track.size()));
  return file + track;
}

}  // namespace music
