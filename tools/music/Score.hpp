#pragma once

#include <deque>
#include <string>
#include <vector>

#include "MidiFile.hpp"

namespace fpaudio {

// Pitch of a note name: "C4" is 60, "F#3", "Bb5"; throws std::invalid_argument on a bad name.
int pitchOf(const std::string& name);
// Pitches of a space-separated list of note names.
std::vector<int> pitchesOf(const std::string& names);

struct Note {
  double beat;
  double length;
  int pitch;
  int velocity;
};

// One instrument of a piece: a MIDI channel with its program, mix settings and notes.
class Part {
 public:
  Part(int channel, int program, int volume, int pan, int reverb, int chorus)
      : channel_(channel), program_(program), volume_(volume), pan_(pan), reverb_(reverb), chorus_(chorus) {}

  // Notes written as "E5:1 D5:0.5 r:0.5 C5,E5:2": name(s) and length in beats, "r" for a rest;
  // "|" marks bar lines and is skipped. Returns the beat after the last note.
  double line(double beat, const std::string& text, int velocity, double legato = 0.95);
  void chord(double beat, double length, const std::vector<int>& pitches, int velocity);
  void note(double beat, double length, int pitch, int velocity);
  // Plays the chord's notes one by one in the order given by `pattern` (indices into the
  // chord, wrapping), one every `step` beats, each ringing for `ring` beats, over `length` beats.
  void arpeggio(double beat, double length, const std::vector<int>& chord, const std::vector<int>& pattern,
                double step, double ring, int velocity);

  // A sustained part holds a pitch that is struck again right where it ended as one long note,
  // so pads and choirs swell once instead of re-attacking every bar.
  Part& sustained() {
    tied_ = true;
    return *this;
  }
  // The notes as they are played: sorted by time, repeats tied when sustained.
  std::vector<Note> performed() const;

  int channel() const { return channel_; }
  int program() const { return program_; }
  int volume() const { return volume_; }
  int pan() const { return pan_; }
  int reverb() const { return reverb_; }
  int chorus() const { return chorus_; }
  const std::vector<Note>& notes() const { return notes_; }

 private:
  int channel_, program_, volume_, pan_, reverb_, chorus_;
  bool tied_ = false;
  std::vector<Note> notes_;
};

// A piece at one tempo; its length in beats is fixed, so a loop closes exactly.
class Score {
 public:
  Score(double bpm, int beatsPerBar, int bars) : bpm_(bpm), beatsPerBar_(beatsPerBar), bars_(bars) {}

  Part& part(int channel, int program, int volume, int pan = 64, int reverb = 60, int chorus = 0);
  double bar(double n) const { return n * beatsPerBar_; }  // beat at which bar n (from 0) begins
  double beats() const { return static_cast<double>(beatsPerBar_) * bars_; }
  double seconds() const { return beats() * 60.0 / bpm_; }
  int beatsPerBar() const { return beatsPerBar_; }

  // A MIDI file of the piece, followed by `tailSeconds` of nothing so that the renderer keeps
  // the last notes' release and reverb.
  MidiFile toMidi(double tailSeconds) const;

 private:
  double bpm_;
  int beatsPerBar_;
  int bars_;
  std::deque<Part> parts_;  // a deque: the Part& handed out stays valid as parts are added
};

}  // namespace fpaudio
