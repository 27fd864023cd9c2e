/*
 * Writes out seven pieces of music as data: chord tables, charts with one entry per bar, and
 * melodies in a small text notation. A track's builder creates a Score, takes its parts, walks the
 * chart with eachChord to fill the accompaniment, lays melody lines over it and moves the Score
 * into the returned Composition. Voicings list the bass note first, and the accompaniment picks
 * notes by index, so a table and the lambda below it must be changed together. The two jingles
 * have no chart and place their notes directly.
 */
#include "Compositions.hpp"

#include <map>
#include <utility>

namespace fpaudio {
namespace {

// GM programs (numbered from 0) and percussion keys used below.
enum Program {
  Piano = 0,
  Celesta = 8,
  Glockenspiel = 9,
  MusicBox = 10,
  Vibraphone = 11,
  Marimba = 12,
  Strings = 48,
  SlowStrings = 49,
  ChoirAahs = 52,
  VoiceOohs = 53,
  Pizzicato = 45,
  Harp = 46,
  FrenchHorn = 60,
  Clarinet = 71,
  Flute = 73,
  WarmPad = 89,
};
// General MIDI keeps channel 10, 9 when counted from 0, for percussion. A note number there picks
// an instrument, so the two keys below are passed where a pitch would go.
constexpr int kDrums = 9;
constexpr int kTriangle = 81;
constexpr int kJingleBell = 83;

using Voicings = std::map<std::string, std::vector<int>>;

// Keeps each chord's notes in the order written, which the callers rely on: index 0 is the bass. A
// name listed twice keeps its last notes.
Voicings voicings(std::initializer_list<std::pair<const char*, const char*>> list) {
  Voicings v;
  for (const auto& [name, notes] : list) v[name] = pitchesOf(notes);
  return v;
}

// A chart is one chord name per bar, or "X|Y" for two chords splitting the bar in half
// ("C/E" is a chord over its bass note): calls f(beat, length, chord) for each chord.
template <class F>
void eachChord(const Score& s, const Voicings& v, const std::vector<std::string>& chart, F f) {
  for (std::size_t i = 0; i < chart.size(); ++i) {
    const double b = s.bar(static_cast<double>(i));
    const auto split = chart[i].find('|');
    if (split == std::string::npos) {
      // at() throws for a chart name the table lacks, so a misspelt chord stops the piece instead
      // of adding an empty chord. The bar index goes along as a fourth argument.
      f(b, static_cast<double>(s.beatsPerBar()), v.at(chart[i]), i);
    } else {
      // Dividing by 2.0 keeps fractions: four beats give 2 and 2, three would give 1.5 and 1.5.
      // With A7sus|A7 in four beats, the first chord starts at b, the second at b + 2, and both
      // get the same bar index.
      const double half = s.beatsPerBar() / 2.0;
      f(b, half, v.at(chart[i].substr(0, split)), i);
      f(b + half, half, v.at(chart[i].substr(split + 1)), i);
    }
  }
}

// Everything above the bass note. The chord must hold at least one note, or begin() + 1 passes the
// end.
std::vector<int> upper(const std::vector<int>& chord) { return {chord.begin() + 1, chord.end()}; }

// --- game track 1: a slow, frosty D minor with a harp, a celesta and a flute ---------------

Composition gameMusic1() {
  Score s(72, 4, 20);
  const Voicings v = voicings({{"Dm9", "D3 A3 E4 F4 A4"},
                               {"Bbmaj7", "Bb2 F3 D4 F4 A4"},
                               {"Fmaj7", "F2 C3 A3 C4 E4"},
                               {"C/E", "E3 G3 C4 E4 G4"},
                               {"Gm7", "G2 D3 Bb3 D4 F4"},
                               {"A7sus", "A2 E3 D4 E4 G4"},
                               {"A7", "A2 E3 C#4 E4 G4"},
                               {"C", "C3 G3 C4 E4 G4"},
                               {"Am7", "A2 E3 G3 C4 E4"},
                               {"Dm", "D3 A3 D4 F4 A4"}});
  const std::vector<std::string> chart = {
      "Dm9",    "Bbmaj7", "Fmaj7", "C/E",     "Dm9", "Gm7", "Bbmaj7", "A7sus|A7",  // A
      "Bbmaj7", "C",      "Am7",   "Dm",      "Gm7", "C",   "Fmaj7",  "A7sus|A7",  // B
      "Dm9",    "Bbmaj7", "Gm7",   "A7sus|A7"};                                    // the way back
  Part& celesta = s.part(0, Celesta, 100, 76, 90, 20);
  Part& flute = s.part(1, Flute, 82, 52, 80, 10);
  Part& harp = s.part(2, Harp, 88, 40, 70, 0);
  Part& pad = s.part(3, SlowStrings, 64, 84, 90, 30).sustained();
  eachChord(s, v, chart, [&](double b, double len, const std::vector<int>& c, std::size_t) {
    // The pattern reaches index 4, so every chord in this table needs five notes. The pad leaves
    // out the bass, which the harp plays.
    harp.arpeggio(b, len, c, {0, 1, 2, 3, 4, 3, 2, 1}, 0.5, 1.5, 58);
    pad.chord(b, len, upper(c), 46);
  });
  celesta.line(s.bar(0),
               "A5:1.5 F5:0.5 E5:1 D5:1 | F5:1.5 D5:0.5 C5:2 | A5:1 C6:1 A5:1 G5:1 | G5:3 r:1 | "
               "A5:1.5 F5:0.5 E5:1 D5:1 | D5:1 F5:1 Bb5:1.5 A5:0.5 | A5:1 F5:1 D5:1 F5:1 | E5:3 r:1",
               80);
  // The lead passes to the flute for bars 8 to 15, counted from 0. Its last bar holds E5 over
  // A7sus and moves to C#5 after two beats, just when the chart changes to A7 with its C#4.
  flute.line(s.bar(8),
             "D5:1 F5:1 A5:2 | G5:1 E5:1 C5:2 | E5:1 G5:1 A5:2 | F5:1.5 E5:0.5 D5:2 | "
             "Bb4:1 D5:1 G5:1.5 F5:0.5 | E5:1 G5:1 C6:2 | A5:1 G5:1 F5:1 E5:1 | E5:2 C#5:2",
             74);
  celesta.line(s.bar(9) + 2, "G5:0.5 A5:0.5 r:1", 50);  // small answers under the flute
  celesta.line(s.bar(13) + 2.5, "C6:0.5 D6:0.5 r:0.5", 50);
  celesta.line(s.bar(16), "D6:2 A5:2 | F5:4 | G5:2 Bb5:2 | A5:2 r:2", 64);
  return {"GameMusic1", true, std::move(s)};
}

// --- game track 2: a music-box waltz in G with pizzicato and a choir in the middle ---------

Composition gameMusic2() {
  Score s(108, 3, 32);
  const Voicings v = voicings({{"G", "G2 B3 D4 G4"},
                               {"Em", "E2 B3 E4 G4"},
                               {"C", "C3 C4 E4 G4"},
                               {"D", "D3 A3 D4 F#4"},
                               {"Bm", "B2 B3 D4 F#4"},
                               {"Am", "A2 A3 C4 E4"},
                               {"Am7", "A2 A3 C4 G4"},
                               {"D7", "D3 A3 C4 F#4"}});
  const std::vector<std::string> chart = {"G",  "Em", "C", "D", "G",  "Em", "Am",  "D7",  // A
                                          "G",  "Em", "C", "D", "Bm", "Em", "Am7", "G",   // A'
                                          "Em", "C",  "G", "D", "Em", "C",  "Am",  "D7",  // B, with the choir
                                          "G",  "Em", "C", "D", "G",  "Em", "Am",  "D7"};  // A''
  Part& box = s.part(0, MusicBox, 96, 70, 80, 10);
  Part& pizz = s.part(1, Pizzicato, 92, 50, 50, 0);
  Part& vibes = s.part(2, Vibraphone, 70, 84, 70, 20);
  Part& choir = s.part(3, VoiceOohs, 60, 64, 100, 40);
  Part& glock = s.part(4, Glockenspiel, 60, 90, 90, 0);
  // The length is ignored: the figure of bass, chord, chord fills three beats, so this chart must
  // not split a bar. A split would call this twice, the second time at b + 1.5, and its last chord
  // would fall into the next bar.
  eachChord(s, v, chart, [&](double b, double, const std::vector<int>& chord, std::size_t) {
    pizz.note(b, 0.9, chord[0], 78);
    vibes.chord(b + 1, 0.8, upper(chord), 44);
    vibes.chord(b + 2, 0.8, upper(chord), 40);
  });
  for (int bar = 16; bar < 24; bar += 2) {  // long choir chords over two bars each
    // Only the even bar's chord is used: the Em of bar 16 also sounds over the C of bar 17. 5.8 of
    // the 6 beats leave a short gap before the next chord.
    const auto& a = v.at(chart[static_cast<std::size_t>(bar)]);
    choir.chord(s.bar(bar), 5.8, upper(a), 52);
  }
  box.line(s.bar(0),
           "D5:1 G5:1 B5:1 | B5:2 A5:1 | G5:1 E5:1 G5:1 | F#5:3 | D5:1 G5:1 B5:1 | D6:2 B5:1 | "
           "C6:1 B5:1 A5:1 | A5:3 | "
           "D5:1 G5:1 B5:1 | B5:2 A5:1 | G5:1 E5:1 G5:1 | A5:2 D6:1 | D6:1 B5:1 F#5:1 | G5:2 E5:1 | "
           "C6:1 A5:1 F#5:1 | G5:3 | "
           "B4:1 E5:1 G5:1 | G5:2 E5:1 | D5:1 G5:1 B5:1 | A5:3 | B5:1 G5:1 E5:1 | E5:2 G5:1 | "
           "A5:1 C6:1 E6:1 | D6:2 C6:1 | "
           "B5:1 D6:1 B5:1 | G5:3 | E5:1 G5:1 C6:1 | B5:2 A5:1 | G5:1 B5:1 D6:1 | E6:2 D6:1 | "
           "C6:1 A5:1 E5:1 | F#5:2 r:1",
           78, 0.9);
  for (int bar : {3, 11, 19, 27}) glock.note(s.bar(bar) + 1, 1.5, pitchOf(bar == 19 ? "A6" : "F#6"), 56);
  return {"GameMusic2", true, std::move(s)};
}

// --- main menu: a bright F major with a glockenspiel and sleigh bells ----------------------

Composition menuMusic() {
  Score s(96, 4, 16);
  const Voicings v = voicings({{"F", "F2 A3 C4 F4"},
                               {"Am", "A2 A3 C4 E4"},
                               {"Bb", "Bb2 Bb3 D4 F4"},
                               {"C", "C3 G3 C4 E4"},
                               {"Dm", "D3 A3 D4 F4"},
                               {"Gm7", "G2 Bb3 D4 F4"},
                               {"Gm", "G2 Bb3 D4 G4"},
                               {"C7", "C3 Bb3 C4 E4"}});
  const std::vector<std::string> chart = {"F",  "Am", "Bb", "C",  "F",  "Dm", "Gm7|C7", "F",
                                          "Bb", "C",  "Am", "Dm", "Gm", "C",  "F|Dm",   "Gm7|C7"};
  Part& glock = s.part(0, Glockenspiel, 88, 70, 80, 0);
  Part& piano = s.part(1, Piano, 72, 56, 60, 0);
  Part& bass = s.part(2, Pizzicato, 96, 60, 40, 0);
  Part& strings = s.part(3, Strings, 58, 80, 90, 30).sustained();
  Part& bells = s.part(kDrums, 0, 64, 50, 50, 0);
  eachChord(s, v, chart, [&](double b, double len, const std::vector<int>& chord, std::size_t) {
    // A whole bar gets hits at 0, 1.5 and 3, lasting 1.4, 1.4 and 1 beats. Half a bar is 2 beats
    // long, so the hit at 3 drops out and the other two last 0.5, the second ending just as the
    // next chord begins.
    for (double off : {0.0, 1.5, 3.0})
      if (off < len) piano.chord(b + off, len == 4 ? (off == 3.0 ? 1.0 : 1.4) : 0.5, upper(chord), 44);
    bass.note(b, 0.9, chord[0], 80);
    // Seven semitones up is the fifth: C3 over the F2 of an F chord. A half-bar chord ends at b +
    // 2, where the next chord brings its own bass note.
    if (len == 4) bass.note(b + 2, 0.9, chord[0] + 7, 70);
    strings.chord(b, len, upper(chord), 40);
  });
  for (int bar = 0; bar < 16; ++bar) {
    // Eight strokes a bar, half a beat apart; e = 2 and e = 6 are the louder ones, one and three
    // beats into the bar.
    for (int e = 0; e < 8; ++e) bells.note(s.bar(bar) + 0.5 * e, 0.4, kJingleBell, e % 4 == 2 ? 60 : 30);
    if (bar % 4 == 0) bells.note(s.bar(bar), 1.0, kTriangle, 50);
  }
  glock.line(s.bar(0),
             "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 A5:1 | E5:1 A5:1 C6:2 | D6:1 C6:0.5 Bb5:0.5 A5:1 G5:1 | "
             "G5:2 E5:1 C5:1 | C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 A5:1 | D6:1 C6:1 A5:2 | "
             "Bb5:1 A5:1 G5:1 E5:1 | F5:3 r:1 | "
             "D5:1 F5:1 Bb5:1.5 A5:0.5 | G5:1 E5:1 C5:2 | C5:1 E5:1 A5:1.5 G5:0.5 | F5:1 A5:1 D6:2 | "
             "D6:1 Bb5:1 G5:1 Bb5:1 | C6:1 G5:1 E5:1 C6:1 | A5:1.5 G5:0.5 F5:1 A5:1 | G5:2 E5:1 r:1",
             82, 0.9);
  return {"MenuMusic", true, std::move(s)};
}

// --- level map: a walking C major with a clarinet over marimba and pizzicato ---------------

Composition mapMusic() {
  Score s(100, 4, 20);
  const Voicings v = voicings({{"C", "C3 E3 G3 C4 E4 G4"},
                               {"G/B", "B2 D3 G3 B3 D4 G4"},
                               {"Am", "A2 C3 E3 A3 C4 E4"},
                               {"F", "F2 A2 C3 F3 A3 C4"},
                               {"G", "G2 B2 D3 G3 B3 D4"},
                               {"Em", "E2 G2 B2 E3 G3 B3"},
                               {"Dm", "D3 F3 A3 D4 F4 A4"}});
  const std::vector<std::string> chart = {"C", "G/B", "Am", "F", "C",     "G",    "F", "G", "Am", "Em",
                                          "F", "C",   "Dm", "G", "Em|Am", "Dm|G", "C", "F", "Dm", "G"};
  Part& clarinet = s.part(0, Clarinet, 84, 66, 70, 0);
  Part& pizz = s.part(1, Pizzicato, 96, 54, 40, 0);
  Part& marimba = s.part(2, Marimba, 74, 84, 60, 0);
  Part& pad = s.part(3, WarmPad, 52, 40, 80, 40).sustained();
  eachChord(s, v, chart, [&](double at, double len, const std::vector<int>& chord, std::size_t) {
    // Walking bass: root, third, fifth, third, one note a beat.
    const int walk[] = {chord[0], chord[1], chord[2], chord[1]};
    // walk has four entries, so a chord may last four beats at most. A half bar plays the first
    // two: Em|Am walks E2 G2 A2 C3. For G/B the steps are B2 D3 G3 D3, since the bass is not the
    // root there.
    for (int k = 0; k < static_cast<int>(len); ++k) pizz.note(at + k, 0.8, walk[k], k == 0 ? 84 : 70);
    marimba.arpeggio(at, len, {chord[3], chord[4], chord[5], chord[4]}, {0, 1, 2, 3}, 0.5, 0.45, 52);
    pad.chord(at, len, {chord[3], chord[4], chord[5]}, 40);
  });
  clarinet.line(s.bar(0),
                "E5:1 G5:1 E5:1 C5:1 | D5:1.5 B4:0.5 G4:2 | C5:1 E5:1 A5:1.5 G5:0.5 | F5:3 r:1 | "
                "E5:1 G5:1 C6:1 G5:1 | B5:1.5 A5:0.5 G5:2 | A5:1 F5:1 D5:1 F5:1 | G5:3 r:1 | "
                "A4:1 C5:1 E5:2 | G5:1 E5:1 B4:2 | C5:1 F5:1 A5:2 | G5:1.5 E5:0.5 C5:2 | "
                "D5:1 F5:1 A5:1 F5:1 | G5:1 B5:1 D6:2 | C6:1 B5:1 A5:1 E5:1 | F5:2 D5:1 B4:1 | "
                "E5:2 G5:2 | A5:4 | F5:2 D5:2 | G4:2 B4:1 D5:1",
                76, 0.92);
  return {"MapMusic", true, std::move(s)};
}

// --- end screen: a warm E-flat hymn for horn, strings, harp and choir ----------------------

Composition endMusic() {
  Score s(76, 4, 16);
  const Voicings v = voicings({{"Eb", "Eb2 Bb2 G3 Bb3 Eb4"},
                               {"Bb/D", "D2 Bb2 F3 Bb3 D4"},
                               {"Cm", "C2 G2 Eb3 G3 C4"},
                               {"Ab", "Ab1 Eb2 C3 Eb3 Ab3"},
                               {"Eb/G", "G2 Bb2 Eb3 G3 Bb3"},
                               {"Bbsus", "Bb1 F2 Eb3 F3 Bb3"},
                               {"Bb", "Bb1 F2 D3 F3 Bb3"},
                               {"Gm", "G2 D3 G3 Bb3 D4"},
                               {"Fm7", "F2 C3 Eb3 Ab3 C4"},
                               {"Ab/Bb", "Bb1 Eb3 Ab3 C4 Eb4"}});
  const std::vector<std::string> chart = {"Eb", "Bb/D", "Cm", "Ab", "Eb/G", "Ab", "Bbsus|Bb", "Eb",
                                          "Ab", "Bb",   "Gm", "Cm", "Fm7",  "Bb", "Ab|Bb",    "Ab/Bb"};
  Part& horn = s.part(0, FrenchHorn, 90, 60, 80, 0);
  Part& strings = s.part(1, Strings, 66, 78, 90, 20).sustained();
  Part& harp = s.part(2, Harp, 84, 44, 70, 0);
  Part& choir = s.part(3, ChoirAahs, 56, 64, 100, 30).sustained();
  eachChord(s, v, chart, [&](double at, double len, const std::vector<int>& chord, std::size_t bar) {
    harp.arpeggio(at, len, chord, {0, 1, 2, 3, 4, 3, 2, 1}, 0.5, 1.5, 56);
    // Notes 0, 2, 3 and 4 go an octave up, while the harp plays the voicing as written. For Eb
    // that is Eb3 G4 Bb4 Eb5.
    strings.chord(at, len, {chord[0] + 12, chord[2] + 12, chord[3] + 12, chord[4] + 12}, 44);
    // bar is the chart index from eachChord, so the choir enters for the second half, bars 8 to
    // 15, and sings both chords of a split bar.
    if (bar >= 8) choir.chord(at, len, {chord[2] + 12, chord[3] + 12, chord[4] + 12}, 46);
  });
  horn.line(s.bar(0),
            "G4:1.5 Ab4:0.5 Bb4:2 | Bb4:1 C5:1 D5:1 Bb4:1 | Eb5:2 D5:1 C5:1 | C5:3 r:1 | "
            "Bb4:1.5 G4:0.5 Eb4:1 G4:1 | Ab4:1 C5:1 Eb5:2 | Eb5:1 D5:1 C5:1 D5:1 | Eb5:3 r:1 | "
            "C5:1.5 Eb5:0.5 Ab5:2 | F5:1 D5:1 Bb4:2 | Bb4:1 D5:1 G5:2 | G5:1 F5:1 Eb5:2 | "
            "Ab4:1 C5:1 Eb5:1 F5:1 | D5:2 Bb4:2 | C5:1 Eb5:1 D5:1 F5:1 | Eb5:3 r:1",
            76, 0.96);
  return {"EndMusic", true, std::move(s)};
}

// --- jingles --------------------------------------------------------------------------------

Composition victory() {
  Score s(132, 4, 1);
  Part& glock = s.part(0, Glockenspiel, 90, 74, 80, 0);
  Part& horn = s.part(1, FrenchHorn, 92, 56, 70, 0);
  Part& strings = s.part(2, Strings, 80, 70, 90, 20);
  Part& harp = s.part(3, Harp, 90, 44, 70, 0);
  const auto run = pitchesOf("C4 E4 G4 C5 E5 G5 C6 E6");
  // Eight notes an eighth of a beat apart: the last starts at 0.875, just before the string chord
  // at beat 1. The last argument climbs from 70 to 70 + 3 * 7 = 91.
  for (std::size_t k = 0; k < run.size(); ++k)
    harp.note(0.125 * k, 2.5, run[k], 70 + 3 * static_cast<int>(k));
  // 0.333 + 0.333 + 0.334 makes one beat, so the long notes of glockenspiel and horn land together
  // with the strings at beat 1. All three end at 3.5, inside the single four-beat bar.
  glock.line(0, "C6:0.333 E6:0.333 G6:0.334 C7:2.5", 90, 1.0);
  horn.line(0, "G4:0.333 C5:0.333 E5:0.334 G5:2.5", 82, 1.0);
  strings.chord(1, 2.5, pitchesOf("C3 G3 C4 E4 G4 C5"), 72);
  return {"VictorySound", false, std::move(s)};
}

Composition defeat() {
  Score s(84, 4, 2);
  Part& clarinet = s.part(0, Clarinet, 88, 64, 70, 0);
  Part& strings = s.part(1, SlowStrings, 76, 70, 90, 20);
  Part& vibes = s.part(2, Vibraphone, 80, 50, 80, 0);
  // Three notes of 0.75 put the last one at 2.25, where the strings change chord. It lasts until
  // 4.75, past the first four-beat bar. The vibraphone keeps the same rhythm a minor third lower,
  // and ends a major third below.
  clarinet.line(0, "G4:0.75 F#4:0.75 F4:0.75 E4:2.5", 74, 0.92);
  vibes.line(0, "E4:0.75 D#4:0.75 D4:0.75 C4:2.5", 54, 0.9);
  strings.chord(0, 2.25, pitchesOf("C3 G3 C4"), 54);
  strings.chord(2.25, 2.5, pitchesOf("A2 E3 A3 C4"), 58);
  return {"DefeatSound", false, std::move(s)};
}

}  // namespace

// Builds all seven anew on each call, in a fixed order: menu, map, end screen, the two game
// tracks, then the jingles.
std::vector<Composition> compositions() {
  std::vector<Composition> all;
  all.push_back(menuMusic());
  all.push_back(mapMusic());
  all.push_back(endMusic());
  all.push_back(gameMusic1());
  all.push_back(gameMusic2());
  all.push_back(victory());
  all.push_back(defeat());
  return all;
}

}  // namespace fpaudio
