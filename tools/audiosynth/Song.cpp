/*
 * Builds a Song from recipe lines in one forward pass, and works out which parts a variant plays
 * and how many bars the form lasts. parseSong remembers the block it is in and applies each
 * setting to the newest instrument, layer, pattern or section. Names become vector indexes as soon
 * as they are read, so an item must be defined before the line that uses it.
 */
#include "Song.h"

#include "LayerParser.h"

#include <algorithm>

namespace audiosynth {
namespace {

// Searches from the front, so the first of two items with the same name wins. It returns an index
// because the vectors may still grow and move their items, which would break a pointer.
template <typename T>
size_t indexOf(const std::vector<T>& items, const std::string& name, const RecipeLine& line) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return i;
    throw RecipeError(line, "no '" + name + "' defined above this line");
}

// Reads the tokens of a "notes" line into the pattern, extending it.
void parseNotes(const RecipeLine& line, const Key& key, Pattern& pattern) {
    // Word 0 is the key itself. In an empty pattern "C4 - . x" makes an event at step 0 with
    // length 2 and one at step 3, and leaves steps at 4. A further notes line carries on from
    // there.
    for (size_t i = 1; i < line.words.size(); ++i) {
        std::string token = line.words[i];
        // Skipped before the step count goes up, so a bar line takes no time.
        if (token == "|") continue;
        if (token == "-") {
            if (pattern.events.empty()) throw RecipeError(line, "'-' holds nothing");
            pattern.events.back().length++;
        } else if (token == "x" || token == "X" || token == "o") {
            pattern.events.push_back({pattern.steps, 1, {}, token == "X" ? 1.0 : token == "x" ? 0.8 : 0.45});
        } else if (token != ".") {
            NoteEvent event{pattern.steps, 1, {}, 0.8};
            // The accent comes off before the chord is split, so "C4+E4^" accents both notes.
            if (token.back() == '^') event.velocity = 1.0, token.pop_back();
            size_t begin = 0;
            while (begin <= token.size()) {
                // After the last '+' find returns npos, which min cuts to the token's size.
                // "C4+E4" yields the spans 0 to 2 and 3 to 5; begin then becomes 6 and ends the
                // loop.
                size_t end = std::min(token.find('+', begin), token.size());
                std::string name = token.substr(begin, end - begin);
                // The mark belongs to one name, so in "C4+F#4!" C4 must still be in key.
                bool outside = !name.empty() && name.back() == '!';
                if (outside) name.pop_back();
                auto note = noteNumber(name);
                if (!note) throw RecipeError(line, "'" + name + "' is not a note");
                if (!outside && !key.contains(*note))
                    throw RecipeError(line, "'" + name + "' is out of key (mark it with '!' if meant)");
                event.notes.push_back(*note);
                begin = end + 1;
            }
            pattern.events.push_back(event);
        }
        pattern.steps++;
    }
}

} // namespace

// A part without tags is played by every variant, since all_of is true for an empty list. A
// variant tagged a and b plays parts tagged a, or a and b, but not a and c.
bool Variant::includes(const std::vector<std::string>& partTags) const {
    return std::all_of(partTags.begin(), partTags.end(), [&](const std::string& tag) {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    });
}

// A section counts each time the form names it: with A of 4 bars and B of 8, the form A B A makes
// 16.
int Song::bars() const {
    int total = 0;
    for (size_t s : form)
        total += sections[s].bars;
    return total;
}

Song parseSong(const std::vector<RecipeLine>& lines) {
    Song song;
    // The order matters: the test for 'layer' below relies on Instrument and Layer being
    // neighbours.
    enum class Block { Top, Instrument, Layer, Pattern, Section } block = Block::Top;
    for (const RecipeLine& line : lines) {
        const std::string& key = line.key();
        if (key == "instrument") {
            song.instruments.emplace_back().name = line.word(1);
            block = Block::Instrument;
        } else if (key == "pattern") {
            song.patterns.emplace_back().name = line.word(1);
            block = Block::Pattern;
        } else if (key == "section") {
            if (line.word(2) != "bars") throw RecipeError(line, "expected 'section NAME bars N'");
            song.sections.push_back({line.word(1), int(line.numberAt(3)), {}});
            block = Block::Section;
        } else if (key == "layer" && block >= Block::Instrument && block <= Block::Layer) {
            song.instruments.back().layers.emplace_back();
            block = Block::Layer;
        } else if (block == Block::Instrument || block == Block::Layer) {
            // This branch comes before the song-wide settings, so 'reverb' and 'echo' are
            // one-value sends here and two-value shared effects elsewhere. Song-wide keys are
            // reached only at the top or after a section line. Instrument keys are also tried
            // before layer keys, even inside a layer.
            Instrument& in = song.instruments.back();
            if (key == "volume")
                in.volumeDb = line.numberAt(1);
            else if (key == "balance")
                in.balance = line.numberAt(1);
            else if (key == "reverb")
                in.reverbSend = line.numberAt(1);
            else if (key == "echo")
                in.echoSend = line.numberAt(1);
            else if (key == "transpose")
                in.transpose = int(line.numberAt(1));
            else if (key == "note") {
                auto note = noteNumber(line.word(1));
                if (!note) throw RecipeError(line, "'" + line.word(1) + "' is not a note");
                in.note = *note;
            } else if (block != Block::Layer || !parseLayerLine(line, in.layers.back()))
                throw RecipeError(line, "unknown instrument setting '" + key + "'");
        } else if (block == Block::Pattern) {
            // Notes are checked against the key read so far, so a 'key' line has to come before
            // the patterns written for it.
            Pattern& p = song.patterns.back();
            if (key == "grid")
                p.grid = int(line.numberAt(1));
            else if (key == "swing")
                p.swing = line.numberAt(1);
            else if (key == "notes")
                parseNotes(line, song.key, p);
            else
                throw RecipeError(line, "unknown pattern setting '" + key + "'");
        } else if (block == Block::Section && key == "play") {
            Play play{indexOf(song.instruments, line.word(1), line), {}, {}};
            for (size_t i = 2; i < line.words.size(); ++i) {
                if (line.words[i][0] == '@')
                    play.tags.push_back(line.words[i].substr(1));
                else
                    play.patterns.push_back(indexOf(song.patterns, line.words[i], line));
            }
            if (play.patterns.empty()) throw RecipeError(line, "'play' needs a pattern");
            // Sorting makes "@a @b" equal to "@b @a", so the renderer puts both in the same group
            // of parts.
            std::sort(play.tags.begin(), play.tags.end());
            song.sections.back().plays.push_back(play);
        } else if (key == "tempo") {
            song.tempo = line.numberAt(1);
        } else if (key == "meter") {
            song.meter = int(line.numberAt(1));
        } else if (key == "key") {
            auto parsed = parseKey(line.word(1), line.word(2));
            if (!parsed) throw RecipeError(line, "unknown key '" + line.word(1) + " " + line.word(2) + "'");
            song.key = *parsed;
        } else if (key == "loudness") {
            song.loudnessDb = line.numberAt(1);
        } else if (key == "seed") {
            song.seed = uint64_t(line.numberAt(1));
        } else if (key == "reverb") {
            song.reverbRoom = line.numberAt(1), song.reverbDamp = line.numberAt(2);
        } else if (key == "echo") {
            song.echoBeats = line.numberAt(1), song.echoFeedback = line.numberAt(2);
        } else if (key == "variant") {
            // Braced values are evaluated from left to right, so word(1) throws on a missing name
            // before begin() + 2 could pass the end.
            song.variants.push_back({line.word(1), {line.words.begin() + 2, line.words.end()}});
        } else if (key == "form") {
            for (size_t i = 1; i < line.words.size(); ++i)
                song.form.push_back(indexOf(song.sections, line.words[i], line));
        } else {
            throw RecipeError(line, "unknown setting '" + key + "'");
        }
    }
    if (song.variants.empty() || song.form.empty())
        throw std::runtime_error("a song recipe needs at least one 'variant' and a 'form'");
    return song;
}

} // namespace audiosynth
