/*
 * Collects MIDI events per track and turns them into file bytes on demand. The event methods
 * encode a message and hand it to add() with a rank for its tick; bytes() then sorts copies of
 * pointers, so events may be added in any order. A track must come from addTrack() before events
 * go into it.
 */
#include "MidiFile.hpp"

#include <algorithm>
#include <cmath>

namespace fpaudio {
namespace {

// Seven bits per byte, highest group first, with the top bit set on all but the last: 480 is
// written as 83 60, and zero still takes one byte.
void putVarLen(std::string& s, unsigned long v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7f;
  while (v >>= 7) buf[n++] = static_cast<std::uint8_t>((v & 0x7f) | 0x80);
  while (n) s.push_back(static_cast<char>(buf[--n]));
}
void put32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v & 0xff));
}
std::uint8_t clamp7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

int MidiFile::addTrack() {
  tracks_.emplace_back();
  return static_cast<int>(tracks_.size()) - 1;
}

// Ranks at one tick are 0 for note-offs, 1 for settings and 2 for note-ons, so a program change
// precedes its note. Negative ticks become 0; an unknown track throws std::out_of_range.
void MidiFile::add(int track, long tick, int order, std::vector<std::uint8_t> data) {
  tracks_.at(static_cast<std::size_t>(track)).push_back(Event{std::max(0L, tick), order, std::move(data)});
}

void MidiFile::tempo(int track, long tick, double bpm) {
  const auto us = static_cast<std::uint32_t>(std::lround(60000000.0 / bpm));
  add(track, tick, 1,
      {0xff, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
       static_cast<std::uint8_t>(us)});
}

void MidiFile::timeSignature(int track, long tick, int numerator, int denominatorPower) {
  add(track, tick, 1, {0xff, 0x58, 0x04, clamp7(numerator), clamp7(denominatorPower), 24, 8});
}

void MidiFile::program(int track, long tick, int channel, int program) {
  add(track, tick, 1, {static_cast<std::uint8_t>(0xc0 | (channel & 15)), clamp7(program)});
}

void MidiFile::control(int track, long tick, int channel, int controller, int value) {
  add(track, tick, 1, {static_cast<std::uint8_t>(0xb0 | (channel & 15)), clamp7(controller), clamp7(value)});
}

// Velocity stops at 1 because MIDI reads a note-on with velocity 0 as a note-off.
void MidiFile::noteOn(int track, long tick, int channel, int pitch, int velocity) {
  add(track, tick, 2,
      {static_cast<std::uint8_t>(0x90 | (channel & 15)), clamp7(pitch),
       static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))});
}

void MidiFile::noteOff(int track, long tick, int channel, int pitch) {
  add(track, tick, 0, {static_cast<std::uint8_t>(0x80 | (channel & 15)), clamp7(pitch), 64});
}

std::string MidiFile::bytes() const {
  std::string out = "MThd";
  put32(out, 6);
  put16(out, 1);
  put16(out, static_cast<std::uint16_t>(tracks_.size()));
  put16(out, static_cast<std::uint16_t>(ppq_));
  for (const auto& events : tracks_) {
    std::vector<const Event*> sorted;
    for (const auto& e : events) sorted.push_back(&e);
    // Stable, so settings of equal rank keep their insertion order, such as bank before program.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
      return a->tick != b->tick ? a->tick < b->tick : a->order < b->order;
    });
    std::string body;
    long now = 0;
    for (const Event* e : sorted) {
      putVarLen(body, static_cast<unsigned long>(e->tick - now));
      now = e->tick;
      body.append(e->data.begin(), e->data.end());
    }
    putVarLen(body, 0);
    // The zero length byte is pushed separately because appending a C string stops at its first
    // NUL.
    body += "\xff\x2f";
    body.push_back('\0');
    out += "MTrk";
    put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
  }
  return out;
}

}  // namespace fpaudio
