/*
 * Reads the lines of an ideas file and tests each one by searching its level. checkLines picks out
 * the lines, parse turns one into a check, and run reads the map, applies the ablation, sets the
 * search limits from the expectation and judges the result. An empty string from run means the
 * expectation holds; other outcomes give a message that starts with the line, level and spec. The
 * recording's length is the yardstick for Shorter and Longer, while Unsolvable needs no recording.
 */
#include "levelcheck/IdeaCheck.h"

#include "levelcheck/LevelReport.h"
#include "puffet/base/PuffetPlaybackRecording.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace levelcheck {

namespace {

constexpr std::pair<IdeaCheck::Expect, const char*> EXPECTS[] = {
    {IdeaCheck::Expect::Unsolvable, "unsolvable"},
    {IdeaCheck::Expect::Shorter, "shorter"},
    {IdeaCheck::Expect::Longer, "longer"}};
constexpr std::string_view TAKE = "take:";

// A level is named by letters, digits and underscores only: the name becomes a file name.
bool isLevelName(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Counts the keys by splitting the recorded moves. A file that cannot be opened and one that does
// not parse both give nullopt, which run reports the same way.
std::optional<size_t> recordedLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    const auto recording = puffet::PuffetPlaybackRecording::parse(text.str());
    if (!recording) return std::nullopt;
    return puffet::PuffetPlaybackRecording::split(recording->moves).size();
}

std::string keysText(const std::vector<int>& keys) {
    std::string text;
    for (int key : keys)
        text += (text.empty() ? "" : ",") + keyName(key);
    return text;
}

} // namespace

std::vector<std::pair<int, std::string>> IdeaCheck::checkLines(const std::string& fileText) {
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(fileText);
    std::string text;
    // The number also goes up for skipped lines, so messages point at the line as an editor counts
    // it.
    for (int number = 1; std::getline(in, text); ++number) {
        // Counting the carriage return as blank lets an empty line with a Windows ending be
        // skipped too.
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        lines.emplace_back(number, text);
    }
    return lines;
}

IdeaCheck IdeaCheck::parse(int line, const std::string& text) {
    // Throws on each call, so the code after a failed test can rely on what was tested, such as
    // the dereferences of expect and ablation below.
    const auto fail = [&](const std::string& why) {
        throw std::invalid_argument("line " + std::to_string(line) + ": " + why + " in \"" + text + "\"");
    };
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.size() != 3) fail("expected \"<level> <SPEC> <expect>\"");
    IdeaCheck check;
    check.line = line;
    check.level = words[0];
    if (!isLevelName(check.level)) fail("\"" + words[0] + "\" is no level name");
    const auto expect = std::find_if(std::begin(EXPECTS), std::end(EXPECTS),
                                     [&](const auto& e) { return words[2] == e.second; });
    if (expect == std::end(EXPECTS)) fail("\"" + words[2] + "\" is not unsolvable, shorter or longer");
    check.expect = expect->first;
    // A bare "take:" does not count as taking: with longer the next check refuses it, with the
    // other words Ablation::parse does.
    const bool takes = words[1].size() > TAKE.size() && words[1].compare(0, TAKE.size(), TAKE) == 0;
    if (takes != (check.expect == Expect::Longer)) fail("take:TYPE goes with longer, and only with it");
    if (takes) {
        check.taken = words[1].substr(TAKE.size());
        return check;
    }
    const auto ablation = Ablation::parse(words[1]);
    if (!ablation) fail("\"" + words[1] + "\" is not turns, solid:TYPE, remove:TYPE or take:TYPE");
    check.ablation = *ablation;
    return check;
}

std::string IdeaCheck::spec() const {
    return expect == Expect::Longer ? std::string(TAKE) + taken : ablation.spec();
}

std::string IdeaCheck::run(const std::string& levelsFolder, SearchLimits limits) const {
    const std::string where = "line " + std::to_string(line) + " (" + level + " " + spec() + "): ";
    const auto original = LevelFile::read(levelsFolder + "/" + level + ".tmx");
    if (!original) return where + "no level " + level + " in " + levelsFolder;
    // A Longer check searches the level unaltered, so its list is empty and searchKeys gives back
    // the full set of player keys.
    const std::vector<Ablation> ablations =
        expect == Expect::Longer ? std::vector<Ablation>{} : std::vector<Ablation>{ablation};
    const LevelFile file = original->ablated(ablations);
    // limits is this call's own copy: the caller's state and time bounds stay in force, while the
    // fields that depend on the check are overwritten.
    limits.keys = Ablation::searchKeys(ablations);
    limits.exploreAll = false;
    limits.maxDepth = 0;
    // Empty except for Longer, and then a win counts whatever was taken. If the map holds no
    // object of the type, tookEvery stays false and the check ends without a win.
    limits.mustTake = taken;
    size_t recorded = 0;
    if (expect != Expect::Unsolvable) {
        const auto length = recordedLength(levelsFolder + "/solutions/" + level + ".txt");
        if (!length) return where + "the level has no readable recording";
        recorded = *length;
        if (expect == Expect::Shorter) {
            // With one key the bound below would be 0, which the search reads as no bound at all;
            // with none the subtraction would wrap round.
            if (recorded < 2)
                return where + "a recording of " + std::to_string(recorded) + " keys has no shorter win";
            // A recording of 12 keys gives a bound of 11: states 10 keys deep are still expanded,
            // so wins of up to 11 keys are found.
            limits.maxDepth = recorded - 1;
        }
    }
    const SearchResult result = searchLevel(file.text, file.sessionOptions(), limits);
    if (!result.failure.empty()) return where + result.failure;
    if (expect == Expect::Unsolvable) {
        if (result.solvable)
            return where + "won in " + std::to_string(result.keys.size()) + " keys: " + keysText(result.keys);
        // Without a win, only a search that ran out of states proves the level unsolvable.
        if (!result.complete)
            return where + "inconclusive: the search stopped at " + std::to_string(result.statesExplored) +
                   " states, " + std::to_string(int(result.seconds)) + " s";
        return "";
    }
    if (expect == Expect::Longer) {
        if (!result.solvable)
            return where + (result.limitReached
                                ? "inconclusive: no win after taking it before the search stopped at " +
                                      std::to_string(result.statesExplored) + " states"
                                : "no win after taking it");
        // A tie fails as well: with a recording of 10 keys, a win in 10 after the taking puts the
        // item on a shortest way, and 11 is the least that passes.
        if (result.keys.size() <= recorded)
            return where + "on a shortest way: taken and won in " + std::to_string(result.keys.size()) +
                   " keys, the recording takes " + std::to_string(recorded) + ": " + keysText(result.keys);
        return "";
    }
    // The depth bound already keeps wins below the recorded length, so no comparison is needed.
    if (result.solvable) return "";
    // The depth bound also leaves a search incomplete, so limitReached, not complete, tells a
    // search that was stopped early from one that tried the shorter sequences.
    if (result.limitReached)
        return where + "inconclusive: no win in fewer than " + std::to_string(recorded) +
               " keys before the search stopped at " + std::to_string(result.statesExplored) + " states";
    return where + "no win in fewer than the recording's " + std::to_string(recorded) + " keys";
}

} // namespace levelcheck
