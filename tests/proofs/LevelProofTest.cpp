// The proofs that the built-in levels are designed as meant: no win much shorter than the recording, and
// every idea a level teaches needed to win it. They are searches, run on an optimised build.
#include "levelcheck/IdeaCheck.h"
#include "levelcheck/LevelSearch.h"
#include "support/BuiltInLevels.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace levelcheck {
namespace {

using builtin_levels::LEVELS;
using builtin_levels::recordingOf;
using puffet::PuffetPlaybackRecording;

// A recording may be this many keys longer than the shortest win before it counts as a missed shortcut.
constexpr size_t MARGIN = 2;

class BuiltInLevel : public testing::TestWithParam<std::string> {};

// The checker finds no win shorter than the recording by more than the margin: a much shorter win is
// a shortcut the design missed.
TEST_P(BuiltInLevel, HasNoShortcutPastItsRecording) {
    const LevelFile level = builtin_levels::named(GetParam());
    const size_t recorded = PuffetPlaybackRecording::split(recordingOf(level).moves).size();
    if (recorded <= MARGIN + 1) return;
    SearchLimits limits;
    limits.maxDepth = recorded - MARGIN - 1;
    limits.maxStates = 100000;
    limits.maxSeconds = 1200;
    const SearchResult result = searchLevel(level.text, level.sessionOptions(), limits);
    ASSERT_TRUE(result.failure.empty()) << result.failure;
    // A search stopped by its state or time bound has not shown that no shortcut exists.
    ASSERT_FALSE(result.limitReached) << "inconclusive: stopped at " << result.statesExplored << " states";
    EXPECT_FALSE(result.solvable) << "won in " << result.keys.size() << " keys; the recording takes "
                                  << recorded;
}

INSTANTIATE_TEST_SUITE_P(Levels, BuiltInLevel, testing::ValuesIn(builtin_levels::names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// One case per line of the levels' ideas file: taking the idea out of its level has the effect the
// line expects. A line that does not read fails as its own case.
struct IdeaLine {
    int number;
    std::string text;
    std::string
        caseName; // the level and what is taken out of it; the line number too where that is not enough
};

void PrintTo(const IdeaLine& line, std::ostream* out) {
    *out << "line " << line.number << ": " << line.text;
}

std::vector<IdeaLine> ideaLines() {
    std::vector<IdeaLine> lines;
    std::set<std::string> used;
    for (const auto& [number, text] : IdeaCheck::checkLines(readTextFile(LEVELS / "ideas.txt"))) {
        std::string name;
        try {
            const IdeaCheck check = IdeaCheck::parse(number, text);
            name = check.level + "_" + check.spec();
        } catch (const std::invalid_argument&) {
            name = "malformed";
        }
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        if (!used.insert(name).second) name += "_line" + std::to_string(number);
        lines.push_back({number, text, name});
    }
    return lines;
}

class LevelIdea : public testing::TestWithParam<IdeaLine> {};

TEST_P(LevelIdea, Holds) {
    IdeaCheck check;
    try {
        check = IdeaCheck::parse(GetParam().number, GetParam().text);
    } catch (const std::invalid_argument& e) {
        FAIL() << "ideas.txt " << e.what();
    }
    SearchLimits limits;
    limits.maxStates = 100000;
    limits.maxSeconds = 1200;
    const std::string verdict = check.run(LEVELS.string(), limits);
    EXPECT_EQ(verdict, "") << "ideas.txt " << verdict;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelIdea, testing::ValuesIn(ideaLines()),
                         [](const testing::TestParamInfo<IdeaLine>& info) { return info.param.caseName; });

} // namespace
} // namespace levelcheck
