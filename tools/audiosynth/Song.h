#pragma once

#include "Layer.h"
#include "Notes.h"
#include "RecipeReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiosynth {

// A music recipe. Every variant plays the same form at the same tempo, so all variants of a song
// have exactly the same length and line up bar for bar; tags choose which parts sound in which.
//   tempo BPM   meter BEATS_PER_BAR   key ROOT MODE   loudness DB   seed N
//   reverb ROOM DAMP                  shared room (0..1 each)
//   echo BEATS FEEDBACK               shared ping-pong echo, in beats
//   variant NAME [TAG...]             one output track, with the parts tagged by its tags
//   form SECTION...                   the sections in playing order (may span several lines)
//   instrument NAME                   then: volume DB, balance P, reverb SEND, echo SEND,
//                                     transpose SEMITONES, note NAME (pitch of x hits), layer ...
//   pattern NAME                      then: grid STEPS_PER_WHOLE_NOTE, swing FRACTION, notes TOKENS...
//   section NAME bars N               then: play INSTRUMENT PATTERN... [@TAG...]
// Pattern tokens: a note (C4, F#3, Bb2; chords C4+E4+G4), "-" holds the previous note one more step,
// "." rests, x / X / o hit the instrument's note normally / accented / softly, "|" is a bar line for
// the reader. A note outside the key is an error unless it ends in "!". A trailing "^" accents a note.
struct NoteEvent {
    int start = 0, length = 1; // in steps
    std::vector<int> notes;    // empty: the instrument's own note
    double velocity = 0.8;
};

struct Pattern {
    std::string name;
    int grid = 8;
    double swing = 0;
    int steps = 0;
    std::vector<NoteEvent> events;
};

struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    double volumeDb = 0, balance = 0, reverbSend = 0, echoSend = 0;
    int transpose = 0;
    int note = 60;
};

struct Play {
    size_t instrument = 0;
    std::vector<size_t> patterns;  // played in turn, cycling, until the section ends
    std::vector<std::string> tags; // sorted
};

struct Section {
    std::string name;
    int bars = 1;
    std::vector<Play> plays;
};

struct Variant {
    std::string name;
    std::vector<std::string> tags;

    // Whether the variant plays parts carrying these tags (it must have every one of them).
    bool includes(const std::vector<std::string>& partTags) const;
};

struct Song {
    double tempo = 120;
    int meter = 4;
    Key key;
    double loudnessDb = -18;
    uint64_t seed = 1;
    double reverbRoom = 0.5, reverbDamp = 0.5;
    double echoBeats = 0.75, echoFeedback = 0.3;
    std::vector<Variant> variants;
    std::vector<size_t> form;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;

    int bars() const;
};

Song parseSong(const std::vector<RecipeLine>& lines);

} // namespace audiosynth
