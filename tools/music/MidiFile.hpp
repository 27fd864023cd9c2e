#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fpaudio {

// A Standard MIDI File (format 1) built from events at absolute ticks.
class MidiFile {
 public:
  explicit MidiFile(int ticksPerBeat = 480) : ppq_(ticksPerBeat) {}

  int addTrack();
  int ticksPerBeat() const { return ppq_; }

  void tempo(int track, long tick, double bpm);
  void timeSignature(int track, long tick, int numerator, int denominatorPower);
  void program(int track, long tick, int channel, int program);
  void control(int track, long tick, int channel, int controller, int value);
  void noteOn(int track, long tick, int channel, int pitch, int velocity);
  void noteOff(int track, long tick, int channel, int pitch);

  // The file's bytes: header chunk and one track chunk per track.
  std::string bytes() const;

 private:
  struct Event {
    long tick;
    int order;  // note-offs before anything else at the same tick, so repeated notes re-strike
    std::vector<std::uint8_t> data;
  };
  void add(int track, long tick, int order, std::vector<std::uint8_t> data);
  int ppq_;
  std::vector<std::vector<Event>> tracks_;
};

}  // namespace fpaudio
