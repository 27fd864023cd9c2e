#include "Score.hpp"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace fpaudio {

int pitchOf(const std::string& name) {
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note " + name);
  int pitch = steps[name[0] - 'A'];
  std::size_t i = 1;
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) pitch += name[i++] == '#' ? 1 : -1;
  if (i >= name.size()) throw std::invalid_argument("bad note " + name);
  const int octave = std::stoi(name.substr(i));
  return pitch + 12 * (octave + 1);
}

std::vector<int> pitchesOf(const std::string& names) {
  std::vector<int> out;
  std::istringstream in(names);
  std::string word;
  while (in >> word) out.push_back(pitchOf(word));
  return out;
}

double Part::line(double beat, const std::string& text, int velocity, double legato) {
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    if (token == "|") continue;
    const auto colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("note without length: " + token);
    const double length = std::stod(token.substr(colon + 1));
    const std::string names = token.substr(0, colon);
    if (names != "r") {
      std::size_t start = 0;
      while (start <= names.size()) {
        const auto comma = names.find(',', start);
        const std::string one =
            names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        note(beat, length * legato, pitchOf(one), velocity);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    beat += length;
  }
  return beat;
}

void Part::chord(double beat, double length, const std::vector<int>& pitches, int velocity) {
  for (int p : pitches) note(beat, length, p, velocity);
}

void Part::note(double beat, double length, int pitch, int velocity) {
  notes_.push_back(Note{beat, length, pitch, velocity});
}

void Part::arpeggio(double beat, double length, const std::vector<int>& chord,
                    const std::vector<int>& pattern, double step, double ring, int velocity) {
  if (chord.empty() || pattern.empty() || step <= 0) return;
  int k = 0;
  for (double b = 0; b < length - 1e-9; b += step, ++k) {
    const int idx = pattern[static_cast<std::size_t>(k) % pattern.size()] % static_cast<int>(chord.size());
    // A light accent on the first note of each group keeps the pattern from sounding mechanical.
    const int vel = velocity + (k % static_cast<int>(pattern.size()) == 0 ? 8 : 0) - (k % 2 ? 4 : 0);
    note(beat + b, std::min(ring, length - b), chord[static_cast<std::size_t>(idx)], vel);
  }
}

Part& Score::part(int channel, int program, int volume, int pan, int reverb, int chorus) {
  parts_.emplace_back(channel, program, volume, pan, reverb, chorus);
  return parts_.back();
}

MidiFile Score::toMidi(double tailSeconds) const {
  MidiFile midi(480);
  const int conductor = midi.addTrack();
  const int ppq = midi.ticksPerBeat();
  auto tick = [ppq](double beat) { return std::lround(beat * ppq); };
  midi.tempo(conductor, 0, bpm_);
  midi.timeSignature(conductor, 0, beatsPerBar_, 2);
  for (const Part& p : parts_) {
    const int t = midi.addTrack();
    const int ch = p.channel();
    midi.control(t, 0, ch, 0, 0);  // bank: general MIDI
    if (ch != 9) midi.program(t, 0, ch, p.program());
    midi.control(t, 0, ch, 7, p.volume());
    midi.control(t, 0, ch, 10, p.pan());
    midi.control(t, 0, ch, 91, p.reverb());
    midi.control(t, 0, ch, 93, p.chorus());
    for (const Note& n : p.notes()) {
      midi.noteOn(t, tick(n.beat), ch, n.pitch, n.velocity);
      midi.noteOff(t, tick(n.beat + n.length), ch, n.pitch);
    }
  }
  // A harmless controller change after the tail keeps the renderer running that long.
  midi.control(conductor, tick(beats() + tailSeconds * bpm_ / 60.0), 15, 110, 0);
  return midi;
}

}  // namespace fpaudio
