/*
 * Checks the way from written notes to MIDI bytes: names become pitches, text lines become timed
 * notes in a Part, and a MidiFile turns note events into a byte string. The parts are compared in
 * beats and the file in ticks, each with values worked out by hand. The tests share no state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "MidiFile.hpp"
#include "Score.hpp"

namespace {

using namespace fpaudio;

TEST(ScoreNotes, NamesGiveMidiPitches) {
  const struct {
    const char* name;
    int pitch;
  } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C-1", 0}, {"B#3", 60}, {"G9", 127}};
  // A pitch is 12 * (octave + 1) plus the semitone: F#3 is 48 + 6 = 54. B#3 is 48 + 11 + 1 = 60
  // and so equals C4.
  for (const auto& c : cases) EXPECT_EQ(pitchOf(c.name), c.pitch) << c.name;
  for (const char* bad : {"", "C", "H4", "c4", "#4"})
    EXPECT_THROW(pitchOf(bad), std::invalid_argument) << bad;
}

TEST(ScoreNotes, ALineReadsNotesRestsChordsAndBarLines) {
  Part p(0, 0, 100, 64, 0, 0);
  // From beat 4 the note ends at 5 and the rest at 5.5. The bar line takes no time, and the
  // chord's two notes share beat 5.5 and end at 7.5.
  const double end = p.line(4.0, "E5:1 r:0.5 | C5,E5:2", 70, 1.0);
  EXPECT_DOUBLE_EQ(end, 7.5);
  ASSERT_EQ(p.notes().size(), 3u);
  EXPECT_DOUBLE_EQ(p.notes()[0].beat, 4.0);
  EXPECT_EQ(p.notes()[0].pitch, 76);
  EXPECT_DOUBLE_EQ(p.notes()[1].beat, 5.5);
  EXPECT_DOUBLE_EQ(p.notes()[1].length, 2.0);
  EXPECT_EQ(p.notes()[1].pitch, 72);
  EXPECT_EQ(p.notes()[2].pitch, 76);
  // A note without a length is an error, not a default length.
  EXPECT_THROW(p.line(0, "E5", 70), std::invalid_argument);
}

std::string track(const std::string& file, int index) {  // body of the index-th MTrk chunk
  // The header chunk takes 14 bytes: 8 of tag and size, 6 of data. Each track's size then leads to
  // the next, so index must name an existing track.
  std::size_t pos = 14;
  for (int i = 0;; ++i) {
    const std::size_t size =
        static_cast<unsigned char>(file[pos + 4]) << 24 | static_cast<unsigned char>(file[pos + 5]) << 16 |
        static_cast<unsigned char>(file[pos + 6]) << 8 | static_cast<unsigned char>(file[pos + 7]);
    if (i == index) return file.substr(pos + 8, size);
    pos += 8 + size;
  }
}

TEST(MidiFileBytes, HeaderDeltasAndReStrikes) {
  MidiFile m(480);
  const int t = m.addTrack();
  m.noteOn(t, 200, 0, 60, 90);
  m.noteOff(t, 680, 0, 60);
  m.noteOn(t, 680, 0, 60, 90);  // the same note again at once: its off must come first
  m.noteOff(t, 1000, 0, 60);
  const std::string b = m.bytes();
  ASSERT_EQ(b.substr(0, 4), "MThd");
  EXPECT_EQ(b.substr(8, 6), std::string("\x00\x01\x00\x01\x01\xe0", 6));  // format 1, one track, 480
  EXPECT_EQ(b.substr(14, 4), "MTrk");
  // The length is given because the bytes contain zeros, which would end the string early. A delta
  // holds 7 bits per byte: 200 is 1 * 128 + 72, so 81 48.
  const std::string expected(
      "\x81\x48\x90\x3c\x5a"  // 200 ticks: two-byte delta
      "\x83\x60\x80\x3c\x40"  // 480 ticks later, off
      "\x00\x90\x3c\x5a"      // then on again
      "\x82\x40\x80\x3c\x40"  // 320 ticks later, off
      "\x00\xff\x2f\x00",     // end of track
      23);
  EXPECT_EQ(track(b, 0), expected);
}

}  // namespace

namespace {

TEST(ScoreParts, ASustainedPartTiesRepeatsAndAPlainOneStrikesAgain) {
  for (bool sustained : {false, true}) {
    fpaudio::Part p(3, 49, 100, 64, 0, 0);
    if (sustained) p.sustained();
    p.chord(0, 4, {50, 57}, 60);
    p.chord(4, 4, {50, 57}, 60);
    p.note(8.5, 1, 50, 60);  // after a rest: always struck again
    const auto played = p.performed();
    // Tied, the two chords become two notes of 4 + 4 = 8 beats, plus the last one. Plain, they
    // stay 2 + 2 + 1.
    ASSERT_EQ(played.size(), sustained ? 3u : 5u);
    if (sustained) {
      EXPECT_DOUBLE_EQ(played[0].length, 8.0);
      EXPECT_DOUBLE_EQ(played[1].length, 8.0);
      EXPECT_DOUBLE_EQ(played[2].beat, 8.5);
    }
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_LE(played[i - 1].beat, played[i].beat);
  }
}

}  // namespace
