/*
 * Follows recipe text through ParseRecipe to a Recipe, through Render to samples, and through
 * Measure to figures such as peak, edge level and seam that can be given bounds. Samples are
 * compared exactly where a render must be repeatable, whether run twice, with a stop flag or on
 * several threads; levels and frequencies get a small tolerance. Broken recipes must fail in
 * ParseRecipe, before any rendering, with a message that leads to the field. Several tests walk a
 * table of cases and put the case in the trace, so a failure names its row. The recipes are
 * written inline and the tests share no state.
 */
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "platform/sound/synth/Recipe.h"
#include "platform/sound/synth/Synth.h"

namespace engine::synth {
namespace {

// Parses and renders in one step. The path serves as the recipe's label, the one error messages
// start with; a broken recipe throws RecipeError from here.
RenderedSound RenderText(const std::string& json, const std::string& file = "assets/sounds/test.json") {
  return Render(ParseRecipe(json, file));
}

TEST(Synth, RecipesRenderDeterministicallyWithTheExpectedLength) {
  struct Case {
    const char* name;
    const char* json;
    double seconds;
  };
  // The first case ends with its latest layer: 0.1 + 0.05 = 0.15 against 0.05 + 0.1 + 0.02 = 0.17.
  // The second is cut at 0.25 although its layer alone lasts 0.5. The third is 2 bars of 4 beats
  // at half a second, 4.0, and its reverberation adds no tail because a loop has to keep its exact
  // length.
  const Case cases[] = {
      {"layer length plus release",
       R"({"layers": [{"wave": "noise", "length": 0.1, "envelope": {"release": 0.05}},
                      {"wave": "saw", "freq": [[0, 200], [0.1, 400]], "start": 0.05, "length": 0.1,
                       "envelope": {"release": 0.02}, "filter": {"type": "lowpass", "cutoff": [[0, 500], [0.1, 5000]]}}]})",
       0.17},
      {"explicit duration wins over layers and echoes",
       R"({"duration": 0.25, "layers": [{"wave": "square", "note": "A4", "length": 0.5}],
           "effects": {"delay": {"time": 0.1, "feedback": 0.5}}})",
       0.25},
      {"music lasts its bars",
       R"({"music": {"tempo": 120, "bars": 2, "beatsPerBar": 4, "stepsPerBeat": 2,
           "instruments": {"hat": {"layers": [{"wave": "noise", "length": 0.02}]},
                           "bass": {"layers": [{"wave": "triangle"}]}},
           "patterns": {"h": "x x x x x x x x", "b": "C2 - - - G2 - C3 -"},
           "tracks": [{"instrument": "hat", "patterns": ["h*2"]}, {"instrument": "bass", "patterns": ["b", "b"]}]},
           "effects": {"reverb": {"mix": 0.3}}})",
       4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RenderedSound first = RenderText(c.json);
    const RenderedSound second = RenderText(c.json);
    // Rounded, not truncated: a product such as 0.17 times the rate may land just under a whole
    // number and lose a frame.
    EXPECT_EQ(first.Frames(), static_cast<std::size_t>(std::llround(c.seconds * kSampleRate)));
    // Compared inside EXPECT_TRUE so that a failure does not print the sample lists.
    EXPECT_TRUE(first.samples == second.samples) << "the same recipe must give the same samples";
    const SoundStats stats = Measure(first);
    EXPECT_TRUE(stats.finite);
    // None of these recipes sets a level, so these bounds hold for the default one.
    EXPECT_GT(stats.peak, 0.5);
    EXPECT_LE(stats.peak, 1.0);
  }
}

TEST(Synth, SeedChangesTheNoiseAndNothingElse) {
  // Shared by both recipes, so the seed is the one thing that differs between them.
  const std::string layers = R"("layers": [{"wave": "noise", "length": 0.05}])";
  const RenderedSound a = RenderText("{\"seed\": 1, " + layers + "}");
  const RenderedSound b = RenderText("{\"seed\": 2, " + layers + "}");
  // Checked first, so that the difference below comes from the sample values and not from a
  // different length.
  ASSERT_EQ(a.Frames(), b.Frames());
  EXPECT_FALSE(a.samples == b.samples);
}

TEST(Synth, LevelSetsThePeakOrTheLoudness) {
  // A sine's RMS is 3 dB under its peak: an RMS target of -12 dB puts the peak at -9 dB,
  // unless the ceiling stops it first.
  const std::string sine = R"("layers": [{"wave": "sine", "freq": 1000, "length": 0.5, "envelope": {"attack": 0.01}}])";
  struct Case {
    const char* name;
    const char* level;
    double peakDb;
  };
  // With an RMS target of -12 the peak lands near -9, under the -1 ceiling, so the target decides.
  // A target of -1 would need a peak of about +2, so the -3 ceiling decides instead and the sound
  // stays quieter than asked.
  const Case cases[] = {
      {"peak ceiling alone", R"({"peak": -6})", -6.0},
      {"loudness target", R"({"peak": -1, "rms": -12})", -9.0},
      {"ceiling caps a loud target", R"({"peak": -3, "rms": -1})", -3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundStats stats = Measure(RenderText("{" + sine + R"(, "level": )" + c.level + "}"));
    // Measure gives the peak as a linear value, with 1.0 as full scale, so it is turned into
    // decibels here. The tolerance also covers the sine's exact 3.01 dB.
    EXPECT_NEAR(20.0 * std::log10(stats.peak), c.peakDb, 0.1);
  }
}

TEST(Synth, EffectsStartAndEndAtSilenceAndLoopsCloseTheirSeam) {
  // A square at full level with no attack to speak of, echoing past its end.
  const SoundStats effect = Measure(RenderText(
      R"({"layers": [{"wave": "square", "freq": 300, "length": 0.2, "envelope": {"attack": 0, "release": 0}}],
          "effects": {"delay": {"time": 0.05, "feedback": 0.6}, "reverb": {"mix": 0.4}}})"));
  // The layer has neither attack nor release and its echoes run on, so the silent edges must come
  // from the renderer and not from the recipe.
  EXPECT_LT(effect.edgeStart, 1e-3);
  EXPECT_LT(effect.edgeEnd, 1e-3);
  EXPECT_LT(effect.dc, 1e-3);

  // A held pad note that rings across the loop's end continues at its start.
  const RenderedSound loop = RenderText(
      R"({"music": {"tempo": 90, "bars": 1, "instruments": {"pad": {"layers": [{"wave": "saw", "envelope": {"release": 1.0}}]}},
          "patterns": {"p": ". . . . . . . . . . . . C4 - - -"}, "tracks": [{"instrument": "pad", "patterns": ["p"]}]},
          "effects": {"delay": {"time": 0.3, "feedback": 0.5}}})");
  // At 90 beats a minute a sixteenth step lasts a sixth of a second. The note starts on step 13,
  // at 2.0 seconds, and is held to the loop's end at about 2.67; its one-second release therefore
  // falls wholly in the next pass and has to be mixed into the start.
  const SoundStats stats = Measure(loop);
  EXPECT_GT(stats.edgeStart, 0.01) << "the note's release continues at the loop's start";
  // The jump from the last sample back to the first is judged against the usual change between
  // neighbouring samples, since a saw wave is never still.
  EXPECT_LT(stats.seam, 2.0 * stats.typicalStep);
}

TEST(Synth, BrokenRecipesNameFileFieldAndRule) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Positions follow two conventions. Array indexes count from 0, so layers[1] is the second layer
  // and freq[2][0] the time of the third point, 0.1 after 0.2. Pattern steps count from 1, so H3
  // in "C2 - H3" is step 3. The unclosed JSON has 46 characters, and column 47 is where the text
  // runs out. In the short-track case a 4-step pattern played 3 times gives 12 steps, while one
  // bar of 4 beats with 4 steps each needs 16.
  const Case cases[] = {
      {R"({"layers": [{"wave": "sine", "freq": 440, "length": 0.1},
                      {"wave": "sine", "freq": 440, "length": 0.1, "envelope": {"attack": -0.01}}]})",
       "assets/sounds/coin.json: layers[1].envelope.attack: must be between 0 and 30"},
      {R"({"layers": [{"wave": "sin", "freq": 440, "length": 0.1}]})",
       "assets/sounds/coin.json: layers[0].wave: must be one of sine, square, saw, triangle, noise"},
      {R"({"layers": [{"wave": "sine", "freq": 440}]})", "assets/sounds/coin.json: layers[0].length: is required"},
      {R"({"layers": [{"wave": "sine", "length": 0.1}]})",
       "assets/sounds/coin.json: layers[0].freq: is required (or note) for a sine layer"},
      {R"({"layers": [{"wave": "noise", "length": 0.1, "envelop": {}}]})",
       "assets/sounds/coin.json: layers[0].envelop: unknown field"},
      {R"({"layers": [{"wave": "sine", "freq": [[0, 400], [0.2, 800], [0.1, 600]], "length": 0.1}]})",
       "assets/sounds/coin.json: layers[0].freq[2][0]: must not be earlier than the point before (0.2)"},
      {R"({"layers": [{"wave": "sine", "note": "H4", "length": 0.1}]})",
       "assets/sounds/coin.json: layers[0].note: unknown note \"H4\" (write e.g. A4, C#5, Eb3)"},
      {R"({"layers": [{"wave": "noise", "length": 0.1, "filter": {"type": "lowpass", "cutoff": 5, "q": 1}}]})",
       "assets/sounds/coin.json: layers[0].filter.cutoff: must be between 10 and 20000"},
      {R"({"layers": []})", "assets/sounds/coin.json: layers: must hold at least one layer"},
      {R"({"seed": 1})", "assets/sounds/coin.json: (top level): needs layers (a sound) or music (a loop)"},
      {R"({"layers": [{"wave": "noise", "length": 0.1}],)",
       "assets/sounds/coin.json: line 1, column 47: not valid JSON"},
      {R"({"music": {"tempo": 120, "bars": 1, "instruments": {"b": {"layers": [{"wave": "sine"}]}},
           "patterns": {"a": "C2 - H3 . . . . . . . . . . . . ."}, "tracks": [{"instrument": "b", "patterns": ["a"]}]}})",
       "assets/sounds/coin.json: music.patterns.a: step 3 (\"H3\"): unknown note \"H3\""},
      {R"({"music": {"tempo": 120, "bars": 1, "instruments": {"b": {"layers": [{"wave": "sine"}]}},
           "patterns": {"a": ". - . ."}, "tracks": [{"instrument": "b", "patterns": ["a*4"]}]}})",
       "assets/sounds/coin.json: music.patterns.a: step 2 (\"-\"): holds no note"},
      {R"({"music": {"tempo": 120, "bars": 1, "instruments": {"b": {"layers": [{"wave": "sine"}]}},
           "patterns": {"a": "C2 . . ."}, "tracks": [{"instrument": "b", "patterns": ["a*3"]}]}})",
       "assets/sounds/coin.json: music.tracks[0].patterns: lasts 12 steps but the loop has 16"},
      {R"({"music": {"tempo": 120, "bars": 1, "instruments": {"b": {"layers": [{"wave": "sine"}]}},
           "patterns": {"a": "x . . ."}, "tracks": [{"instrument": "b", "patterns": ["a*4"]}]}})",
       "assets/sounds/coin.json: music.tracks[0].patterns[0]: pattern \"a\" has hits \"x\" but instrument \"b\" has no "
       "note"},
      {R"({"music": {"tempo": 120, "bars": 1, "instruments": {"b": {"layers": [{"wave": "sine"}]}},
           "patterns": {"a": "C2 . . ."}, "tracks": [{"instrument": "drums", "patterns": ["a*4"]}]}})",
       "assets/sounds/coin.json: music.tracks[0].instrument: no instrument named \"drums\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ParseRecipe(c.json, "assets/sounds/coin.json");
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted a broken recipe";
    } catch (const RecipeError& e) {
      // A prefix test: the message must begin with the file, field and rule, and may go on with
      // more detail.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies) {
  struct Case {
    const char* name;
    double hz;  // 0 = not a note
  };
  // A4 is the reference and a semitone is a factor of 2^(1/12), so C4, nine semitones lower, is
  // 440 * 2^(-9/12) = 261.6256. C#5 and Db5 are one pitch under two names. In B-1 the minus
  // belongs to the octave. The rejected names have an unknown letter, no octave, an octave out of
  // range, or are the pattern mark for a hit.
  const Case cases[] = {{"A4", 440.0},    {"C4", 261.6256}, {"C#5", 554.3653}, {"Db5", 554.3653}, {"Eb3", 155.5635},
                        {"B-1", 15.4339}, {"H4", 0},        {"C", 0},          {"A10", 0},        {"x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = NoteFrequency(c.name);
    // An exact comparison works here because 0 is written in the table as a marker and never
    // calculated.
    if (c.hz == 0) {
      EXPECT_FALSE(f.has_value());
    } else {
      // Must be fatal: the next line dereferences the optional.
      ASSERT_TRUE(f.has_value());
      EXPECT_NEAR(*f, c.hz, 1e-3);
    }
  }
}

TEST(Synth, ARaisedStopFlagEndsARenderAndALoweredOneChangesNothing) {
  const Recipe effect = ParseRecipe(R"({"layers": [{"wave": "saw", "freq": 220, "length": 0.2}],
                                        "effects": {"reverb": {"size": 0.5, "mix": 0.3}}})",
                                    "assets/sounds/test.json");
  const Recipe music = ParseRecipe(R"({"music": {"tempo": 120, "bars": 1, "beatsPerBar": 2, "stepsPerBeat": 2,
      "instruments": {"a": {"layers": [{"wave": "sine"}]}}, "patterns": {"p": "C4 E4 G4 C5"},
      "tracks": [{"instrument": "a", "patterns": ["p"]}]}})",
                                   "assets/sounds/loop.json");
  // A single sound and a music loop, so that both kinds of recipe are shown to obey the flag.
  for (const Recipe* recipe : {&effect, &music}) {
    SCOPED_TRACE(recipe->name);
    // Raised before the render starts, so the exception does not depend on timing.
    std::atomic<bool> stop{true};
    EXPECT_THROW(Render(*recipe, &stop), RenderStopped);
    stop = false;
    // Passing a lowered flag must give the same samples as passing none: watching for a stop may
    // not affect the sound.
    EXPECT_EQ(Render(*recipe, &stop).samples, Render(*recipe).samples);
  }
}

TEST(Synth, AMusicLoopRenderedInSlicesSideBySideIsTheSameSampleForSample) {
  // Sixteen seconds at 60: long enough to be cut. The pad rings across every cut and its last
  // note wraps round the loop's end; the echo and the reverberation run over the whole.
  const Recipe loop = ParseRecipe(R"({"seed": 5, "music": {"tempo": 60, "bars": 4, "beatsPerBar": 4, "stepsPerBeat": 1,
      "instruments": {"pad": {"gate": 1.0, "layers": [{"wave": "saw", "envelope": {"release": 1.5},
                                                       "filter": {"type": "lowpass", "cutoff": 1200}}]},
                      "hat": {"layers": [{"wave": "noise", "length": 0.03}]}},
      "patterns": {"p": "C3 - - E3 - - G3 - - C4 - - E4 - - G4", "h": "x x x x x x x x x x x x x x x x"},
      "tracks": [{"instrument": "pad", "patterns": ["p"]}, {"instrument": "hat", "patterns": ["h"]}]},
      "effects": {"delay": {"time": 0.3, "feedback": 0.4, "mix": 0.3, "send": 0.5},
                  "reverb": {"size": 0.5, "mix": 0.2, "send": 0.5}}})",
                                  "assets/sounds/loop.json");
  // The third argument is the number of threads. One thread gives the reference that the sliced
  // renders have to match.
  const RenderedSound one = Render(loop, nullptr, 1);
  // Fatal, because a shorter loop might not be cut at all and the comparisons below would then
  // show nothing.
  ASSERT_NEAR(one.LengthSeconds(), 16.0, 1e-6);
  // Even and odd counts, 3 among them because it does not divide the sixteen beats evenly, so a
  // match cannot depend on one convenient division.
  for (unsigned threads : {2u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    // No tolerance: a note cut short, doubled or blended where slices meet would show up, as would
    // noise that depended on the thread rendering it.
    EXPECT_TRUE(Render(loop, nullptr, threads).samples == one.samples);
  }
}

}  // namespace
}  // namespace engine::synth
