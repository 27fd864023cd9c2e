/*
 * Turns note text, chords and patterns into Notes measured in beats, and a whole score into a
 * MidiFile. Part's writing methods all end in note(), which stores notes as given; performed()
 * sorts and ties a copy of them. Score::toMidi() reads that copy, converts beats to ticks and adds
 * small shifts in time and velocity, so the stored notes stay exact.
 */
#include "Score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace fpaudio {

// "Bb5" is 11 for B, less 1 for the flat, plus 12 * 6 for the octave: 82. Accidentals may repeat,
// and an octave must follow them.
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

// Legato shortens only the sound, while the beat moves on by the full length: "C5,E5:2 r:0.5" from
// beat 4 at 0.95 stores two notes of 1.9 beats and returns 6.5. Notes stored before a bad token
// throws remain in the part.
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
      // The <= lets a trailing comma yield an empty name, which pitchOf() rejects.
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

// Pattern indices must not be negative, since % would keep the sign and index outside the chord.
// An empty chord or pattern, or a step of zero or less, adds nothing.
void Part::arpeggio(double beat, double length, const std::vector<int>& chord,
                    const std::vector<int>& pattern, double step, double ring, int velocity) {
  if (chord.empty() || pattern.empty() || step <= 0) return;
  int k = 0;
  // The margin absorbs rounding in the running sum: ten steps of 0.1 come out just under 1, which
  // would otherwise add an eleventh note to one beat.
  for (double b = 0; b < length - 1e-9; b += step, ++k) {
    const int idx = pattern[static_cast<std::size_t>(k) % pattern.size()] % static_cast<int>(chord.size());
    // A light accent on the first note of each group keeps the pattern from sounding mechanical.
    const int vel = velocity + (k % static_cast<int>(pattern.size()) == 0 ? 8 : 0) - (k % 2 ? 4 : 0);
    note(beat + b, std::min(ring, length - b), chord[static_cast<std::size_t>(idx)], vel);
  }
}

// Sorting by pitch first puts repeats of a pitch side by side, so tying need only look at the last
// merged note; the second sort restores time order.
std::vector<Note> Part::performed() const {
  std::vector<Note> out = notes_;
  std::stable_sort(out.begin(), out.end(), [](const Note& a, const Note& b) {
    return a.pitch != b.pitch ? a.pitch < b.pitch : a.beat < b.beat;
  });
  if (tied_) {
    std::vector<Note> merged;
    for (const Note& n : out) {
      // A gap of up to 0.02 beats still ties. Notes at 0 and 4, each 4 long, become one of 8 with
      // the first one's velocity; at 0.95 legato the first ends at 3.8 and the second is struck
      // anew.
      if (!merged.empty() && merged.back().pitch == n.pitch &&
          n.beat <= merged.back().beat + merged.back().length + 0.02)
        merged.back().length = std::max(merged.back().length, n.beat + n.length - merged.back().beat);
      else
        merged.push_back(n);
    }
    out = std::move(merged);
  }
  std::stable_sort(out.begin(), out.end(), [](const Note& a, const Note& b) { return a.beat < b.beat; });
  return out;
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
    // Channel 9, counted from 0, is General MIDI's percussion channel.
    if (ch != 9) midi.program(t, 0, ch, p.program());
    midi.control(t, 0, ch, 7, p.volume());
    midi.control(t, 0, ch, 10, p.pan());
    midi.control(t, 0, ch, 91, p.reverb());
    midi.control(t, 0, ch, 93, p.chorus());
    // A player's touch: each note a few ticks late and a little softer or harder, the same
    // way in every build (a hash of the note's place, not a random draw).
    std::uint32_t h = 2166136261u ^ static_cast<std::uint32_t>(ch);
    for (const Note& n : p.performed()) {
      // The hash runs on from note to note, so changing one note can alter the touch of those
      // after it in the part.
      h = (h ^ static_cast<std::uint32_t>(n.pitch * 131 + tick(n.beat))) * 16777619u;
      const long late = static_cast<long>(h % 9);
      const int touch = static_cast<int>((h >> 8) % 9) - 4;
      midi.noteOn(t, tick(n.beat) + late, ch, n.pitch, n.velocity + touch);
      // The same delay at both ends keeps the note's length.
      midi.noteOff(t, tick(n.beat + n.length) + late, ch, n.pitch);
    }
  }
  // A harmless controller change after the tail keeps the renderer running that long.
  midi.control(conductor, tick(beats() + tailSeconds * bpm_ / 60.0), 15, 110, 0);
  return midi;
}

}  // namespace fpaudio
