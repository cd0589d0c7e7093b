/*
 * Turns the JSON of a recipe into a Recipe record, and works out curve values and note
 * frequencies. ParseRecipe and LoadRecipe both hand a JsonDocument to ReadRecipe, which walks down
 * the tree with one reader per kind of record. The readers of JSON objects start from a default
 * record, overwrite the fields whose keys are present, and call CheckUnknown last, once the known
 * keys have been looked up. Fail must not return, because the lines after it use the value just
 * checked. Tracks are read after instruments and patterns, since they refer to both by name.
 */
#include "platform/sound/synth/Recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/base/CheckedJson.h"
#include "platform/base/RegularFile.h"

namespace engine::synth {
namespace {

using Value = JsonValue;
using Object = JsonObject;

// Stream output drops trailing zeros, so 30.0 reads "30" in a message where std::to_string would
// give "30.000000".
std::string Format(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Times a recipe may give (starts, lengths, envelope stages, curve points): a sound is short,
// and a render must stay small, so nothing lasts longer than this.
constexpr double kLongestSeconds = 30.0;
// Lists a recipe may hold: layers, filters, curve points, instruments, patterns, tracks.
constexpr std::size_t kMaxLayers = 32;
constexpr std::size_t kMaxFilters = 8;
constexpr std::size_t kMaxPoints = 256;
// Applied separately to the instruments, the patterns and the tracks of one piece of music.
constexpr std::size_t kMaxNamed = 64;
// A recipe file is a few kilobytes; this is far more than any needs.
constexpr std::size_t kMaxRecipeBytes = 1 << 20;

// Frequencies (Hz) and cutoffs share these limits: audible and below half the sample rate.
constexpr double kMinHz = 10.0;
constexpr double kMaxHz = 20000.0;

// A curve: a number, or a list of [time, value] pairs with times that never decrease.
// check validates each value (and names the point in the message).
template <typename Check>
Curve ReadCurve(const Value& v, bool logarithmic, Check check) {
  // The result has at least one point and its times are in order, which Curve::At relies on
  // without checking.
  Curve curve;
  curve.logarithmic = logarithmic;
  // A default Curve already holds the point (0, 0). Left in place, it would come before the points
  // read here and turn a plain number into a two-point curve.
  curve.points.clear();
  if (v.json().is_number()) {
    curve.points.emplace_back(0.0, check(v));
    return curve;
  }
  // An empty list is refused because Curve::At reads the first and last points unconditionally.
  if (!v.json().is_array() || v.json().empty()) v.Fail("must be a number or a list of [time, value] points");
  for (const Value& point : v.Items(kMaxPoints)) {
    if (!point.json().is_array() || point.json().size() != 2) point.Fail("must be a [time, value] pair");
    const auto pair = point.Items();
    const double t = pair[0].Between(0.0, kLongestSeconds);
    // Equal times pass, which is how a recipe writes a jump: with [0, 1], [1, 1], [1, 5], [2, 5]
    // the value is 1 just before one second and 5 from then on.
    if (!curve.points.empty() && t < curve.points.back().first)
      pair[0].Fail("must not be earlier than the point before (" + Format(curve.points.back().first) + ")");
    curve.points.emplace_back(t, check(pair[1]));
  }
  return curve;
}

// The lower limit above zero matters beyond hearing: a logarithmic curve divides by one point's
// value and raises the ratio to a power, so each value must be positive.
Curve ReadHzCurve(const Value& v) {
  return ReadCurve(v, true, [](const Value& x) { return x.Between(kMinHz, kMaxHz); });
}

// Semitones are already a logarithmic measure, so straight lines between them glide evenly. They
// may also be zero or negative, which the logarithmic form could not handle.
Curve ReadPitch(const Value& v) {
  return ReadCurve(v, false, [](const Value& x) { return x.Between(-96.0, 96.0); });
}

// Takes the object and the key because the key is required here; for an optional one the caller
// must test Has first.
double ReadFrequency(Object& obj, std::string_view key) {
  // Used for single frequencies that may be given as a note name too.
  const Value v = obj.Require(key);
  if (v.json().is_string()) {
    const auto f = NoteFrequency(v.String());
    if (!f) v.Fail("unknown note \"" + v.String() + "\" (write e.g. A4, C#5, Eb3)");
    return *f;
  }
  return v.Between(kMinHz, kMaxHz);
}

// A key left out keeps its default, so an envelope that gives only an attack still has full
// sustain and a 0.02 s release. Sustain is a level from 0 to 1; the other three are times in
// seconds.
Envelope ReadEnvelope(const Value& v) {
  Object obj(v);
  Envelope env;
  if (auto x = obj.Get("attack")) env.attack = x->Between(0.0, kLongestSeconds);
  if (auto x = obj.Get("decay")) env.decay = x->Between(0.0, kLongestSeconds);
  if (auto x = obj.Get("sustain")) env.sustain = x->Between(0.0, 1.0);
  if (auto x = obj.Get("release")) env.release = x->Between(0.0, kLongestSeconds);
  obj.CheckUnknown();
  return env;
}

Filter ReadFilter(const Value& v) {
  Object obj(v);
  Filter filter;
  // The Value is kept beside its string so that a bad name is reported at the type field.
  const Value type = obj.Require("type");
  const std::string name = type.String();
  if (name == "lowpass")
    filter.type = FilterType::Lowpass;
  else if (name == "highpass")
    filter.type = FilterType::Highpass;
  else if (name == "bandpass")
    filter.type = FilterType::Bandpass;
  else
    type.Fail("must be one of lowpass, highpass, bandpass");
  // The cutoff must be given even though the Filter record has a default for it; only q may be
  // left out.
  filter.cutoff = ReadHzCurve(obj.Require("cutoff"));
  if (auto x = obj.Get("q")) filter.q = x->Between(0.1, 30.0);
  obj.CheckUnknown();
  return filter;
}

// Accepts one filter object or a list of them, so callers get a vector either way. An empty list
// is valid and means no filters.
std::vector<Filter> ReadFilters(const Value& v) {
  std::vector<Filter> filters;
  if (v.json().is_array()) {
    for (const Value& item : v.Items(kMaxFilters)) filters.push_back(ReadFilter(item));
  } else {
    filters.push_back(ReadFilter(v));
  }
  return filters;
}

// A send left out stays empty, which is different from 0: empty falls back to the effect's own
// default, while 0 is an explicit amount.
Sends ReadSends(const Value& v) {
  Object obj(v);
  Sends sends;
  if (auto x = obj.Get("delay")) sends.delay = x->Between(0.0, 4.0);
  if (auto x = obj.Get("reverb")) sends.reverb = x->Between(0.0, 4.0);
  obj.CheckUnknown();
  return sends;
}

// Used for both sound and instrument layers. The lower limit goes through Above, so the upper one
// is tested separately and has its own message.
double ReadLength(const Value& v) {
  const double length = v.Above(0.0);
  if (length > kLongestSeconds) v.Fail("must be at most " + Format(kLongestSeconds));
  return length;
}

// Where a layer sits decides what it may leave out: in a sound effect it needs a length and
// (unless noise) a pitch; in an instrument both may come from the played note.
enum class LayerPlace { Sound, Instrument };

// Reads one layer for either place. The place changes only three things: whether length is
// required, whether a pitch is required, and whether sends are allowed.
Layer ReadLayer(const Value& v, LayerPlace place) {
  Object obj(v);
  Layer layer;
  const Value wave = obj.Require("wave");
  const std::string w = wave.String();
  if (w == "sine")
    layer.wave = Wave::Sine;
  else if (w == "square")
    layer.wave = Wave::Square;
  else if (w == "saw")
    layer.wave = Wave::Saw;
  else if (w == "triangle")
    layer.wave = Wave::Triangle;
  else if (w == "noise")
    layer.wave = Wave::Noise;
  else
    wave.Fail("must be one of sine, square, saw, triangle, noise");

  // In an instrument a missing length is not an error; the field stays empty, and that tells the
  // renderer to use the length of the played note.
  if (auto x = obj.Get("start")) layer.start = x->Between(0.0, kLongestSeconds);
  if (place == LayerPlace::Sound)
    layer.length = ReadLength(obj.Require("length"));
  else if (auto x = obj.Get("length"))
    layer.length = ReadLength(*x);

  // Both keys fill the same field, layer.freq. A note becomes a constant curve, while freq may
  // also glide, so giving both would leave it unclear which one wins.
  const bool hasFreq = obj.Has("freq");
  const bool hasNote = obj.Has("note");
  if (hasFreq && hasNote) obj.Get("note")->Fail("give either freq or note, not both");
  if (hasFreq) layer.freq = ReadHzCurve(*obj.Get("freq"));
  if (hasNote) layer.freq = Curve::Constant(ReadFrequency(obj, "note"), true);
  if (!layer.freq && layer.wave != Wave::Noise && place == LayerPlace::Sound)
    obj.Fail("freq", "is required (or note) for a " + w + " layer");

  // Pitch is in semitones and detune in cents, so the detune range of 1200 is one octave either
  // way.
  if (auto x = obj.Get("pitch")) layer.pitch = ReadPitch(*x);
  if (auto x = obj.Get("detune")) layer.detune = x->Between(-1200.0, 1200.0);
  if (auto x = obj.Get("duty")) layer.duty = x->Between(0.01, 0.99);
  if (auto x = obj.Get("envelope")) layer.envelope = ReadEnvelope(*x);
  if (auto x = obj.Get("gain")) layer.gain = x->Between(0.0, 16.0);
  if (auto x = obj.Get("pan")) layer.pan = x->Between(-1.0, 1.0);
  // The three modulation blocks are optional as a whole: the layer's field is set only when the
  // key is present, after the block has passed its own checks.
  if (auto x = obj.Get("fm")) {
    Object fm(*x);
    Fm f;
    f.ratio = fm.Require("ratio").Between(0.01, 32.0);
    f.index = ReadCurve(fm.Require("index"), false, [](const Value& i) { return i.Between(0.0, 50.0); });
    fm.CheckUnknown();
    layer.fm = f;
  }
  if (auto x = obj.Get("ring")) {
    Object ring(*x);
    Ring r;
    // One of freq and ratio must be given, although Ring has a default ratio. r.freq is left empty
    // when the ratio is used, so its presence tells the two cases apart.
    const bool hasRingFreq = ring.Has("freq");
    if (hasRingFreq && ring.Has("ratio")) ring.Get("ratio")->Fail("give either freq or ratio, not both");
    if (hasRingFreq)
      r.freq = ring.Get("freq")->Between(0.1, kMaxHz);
    else if (auto ratio = ring.Get("ratio"))
      r.ratio = ratio->Between(0.01, 32.0);
    else
      ring.Fail("freq", "is required (or ratio)");
    if (auto mix = ring.Get("mix")) r.mix = mix->Between(0.0, 1.0);
    ring.CheckUnknown();
    layer.ring = r;
  }
  if (auto x = obj.Get("vibrato")) {
    Object vib(*x);
    Vibrato vb;
    vb.rate = vib.Require("rate").Between(0.01, 50.0);
    vb.depth = vib.Require("depth").Between(0.0, 12.0);
    if (auto d = vib.Get("delay")) vb.delay = d->Between(0.0, kLongestSeconds);
    vib.CheckUnknown();
    layer.vibrato = vb;
  }
  if (auto x = obj.Get("filter")) layer.filters = ReadFilters(*x);
  if (auto x = obj.Get("drive")) layer.drive = x->Between(0.0, 50.0);
  // Instrument layers refuse sends with a message that points to the right place, instead of a
  // general complaint about an unknown key.
  if (place == LayerPlace::Sound) {
    if (auto x = obj.Get("sends")) layer.sends = ReadSends(*x);
  } else if (obj.Has("sends")) {
    obj.Get("sends")->Fail("sends of an instrument are set on the instrument, not on its layers");
  }
  // Without the key the seed stays empty, so a given 0 is a real seed and not the same as none.
  if (auto x = obj.Get("seed")) layer.seed = static_cast<std::uint32_t>(x->Whole(0, 2147483647));
  obj.CheckUnknown();
  return layer;
}

Effects ReadEffects(const Value& v) {
  Object obj(v);
  Effects fx;
  if (auto x = obj.Get("filter")) fx.filters = ReadFilters(*x);
  if (auto x = obj.Get("drive")) fx.drive = x->Between(0.0, 50.0);
  // The presence of the key switches the effect on: an empty object gives a delay with all
  // defaults except time, which must be given. The reverb below has no required key, so an empty
  // object is enough there.
  if (auto x = obj.Get("delay")) {
    Object d(*x);
    Delay delay;
    delay.time = d.Require("time").Between(0.001, 2.0);
    // The limit stays below 1 so that each echo is weaker than the last; a feedback loop with a
    // gain of 1 or more would never die away.
    if (auto y = d.Get("feedback")) delay.feedback = y->Between(0.0, 0.95);
    if (auto y = d.Get("mix")) delay.mix = y->Between(0.0, 1.0);
    if (auto y = d.Get("damp")) delay.damp = y->Between(kMinHz, kMaxHz);
    if (auto y = d.Get("pingpong")) delay.pingpong = y->Bool();
    if (auto y = d.Get("send")) delay.send = y->Between(0.0, 4.0);
    d.CheckUnknown();
    fx.delay = delay;
  }
  if (auto x = obj.Get("reverb")) {
    Object r(*x);
    Reverb reverb;
    if (auto y = r.Get("size")) reverb.size = y->Between(0.0, 1.0);
    // Here damp is an amount from 0 to 1, unlike the delay's damp, which is a cutoff in Hz.
    if (auto y = r.Get("damp")) reverb.damp = y->Between(0.0, 1.0);
    if (auto y = r.Get("mix")) reverb.mix = y->Between(0.0, 1.0);
    if (auto y = r.Get("width")) reverb.width = y->Between(0.0, 1.0);
    if (auto y = r.Get("send")) reverb.send = y->Between(0.0, 4.0);
    r.CheckUnknown();
    fx.reverb = reverb;
  }
  obj.CheckUnknown();
  return fx;
}

// A fixed gain excludes the other three keys, and the message lands on the one that conflicts.
// Peak and rms may be given together, since the peak is the ceiling for the rms target.
Level ReadLevel(const Value& v) {
  Object obj(v);
  Level level;
  if (auto x = obj.Get("gain")) {
    level.gain = x->Between(-60.0, 60.0);
    for (const char* other : {"peak", "rms", "window"})
      if (obj.Has(other)) obj.Get(other)->Fail("a fixed gain does not level; leave peak, rms and window out");
  }
  if (auto x = obj.Get("peak")) level.peak = x->Between(-60.0, 0.0);
  if (auto x = obj.Get("rms")) level.rms = x->Between(-60.0, 0.0);
  if (auto x = obj.Get("window")) level.window = x->Between(0.005, 60.0);
  obj.CheckUnknown();
  return level;
}

// Splits on white space.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::istringstream in(text);
  // Extraction skips runs of blanks, tabs and line breaks, so no token is empty and a pattern may
  // be laid out freely.
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// A pattern is one text of steps separated by spaces: "." rest, "-" hold the note before,
// "x" a hit at the instrument's note, a note ("C4") or a chord ("C4+E4+G4"), each optionally
// with a velocity ("C4@0.6"). "|" marks bars for the reader and is not a step.
Pattern ReadPattern(const Value& v) {
  Pattern pattern;
  const std::string text = v.String();
  // Serves as both the index of the next step and the count so far. For "C4 - | - ." it ends at 4,
  // with one event at step 0 that lasts 3 steps.
  int step = 0;
  for (const std::string& token : Tokens(text)) {
    // Bar marks are skipped before any counting, so they do not shift step numbers and a hold may
    // run across one. Their position is not checked.
    if (token == "|") continue;
    const std::string where = "step " + std::to_string(step + 1) + " (\"" + token + "\"): ";
    if (token == ".") {
      ++step;
      continue;
    }
    if (token == "-") {
      // The last event must end exactly where this step begins. In "C4 . -" the note ends at step
      // 1 but the hold is at step 2, so it is refused. The empty test comes first because back()
      // needs an element.
      if (pattern.events.empty() || pattern.events.back().step + pattern.events.back().steps != step)
        v.Fail(where + "holds no note (a \"-\" must follow a note or another \"-\")");
      ++pattern.events.back().steps;
      ++step;
      continue;
    }
    NoteEvent event;
    event.step = step;
    std::string body = token;
    if (const auto at = token.find('@'); at != std::string::npos) {
      body = token.substr(0, at);
      const std::string vel = token.substr(at + 1);
      char* end = nullptr;
      // The end pointer must reach the end of the text, so "0.6x" is refused. The range test is
      // written as a negation so that "nan", which strtod accepts, fails too.
      const double velocity = std::strtod(vel.c_str(), &end);
      if (vel.empty() || end != vel.c_str() + vel.size() || !(velocity > 0.0 && velocity <= 1.0))
        v.Fail(where + "velocity must be a number > 0 and <= 1");
      event.velocity = velocity;
    }
    // For "x" the frequency list stays empty, and that is the mark ReadMusic looks for when it
    // checks that the instrument has a note.
    if (body != "x") {
      std::size_t begin = 0;
      // The comparison includes the end so that an empty name is still looked at. After "C4+"
      // begin equals the size, the name is empty and NoteFrequency refuses it; with a plain
      // less-than the stray plus would pass unnoticed.
      while (begin <= body.size()) {
        const std::size_t plus = body.find('+', begin);
        const std::string name = body.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
        const auto f = NoteFrequency(name);
        if (!f)
          v.Fail(where + "unknown note \"" + name +
                 "\" (steps are \".\", \"-\", \"x\" or notes such as C4, F#3, Bb2, C4+E4)");
        event.freqs.push_back(*f);
        if (plus == std::string::npos) break;
        begin = plus + 1;
      }
    }
    pattern.events.push_back(event);
    ++step;
  }
  // Catches empty text and text with only bar marks. A pattern of rests alone is valid, and lets a
  // track stay silent for part of the loop.
  if (step == 0) v.Fail("must hold at least one step");
  pattern.steps = step;
  return pattern;
}

// Layers are read with LayerPlace::Instrument, so they may lack a pitch. Whether that is a problem
// depends on the patterns played, and ReadMusic decides it for each track.
Instrument ReadInstrument(const Value& v) {
  Object obj(v);
  Instrument inst;
  const Value layers = obj.Require("layers");
  for (const Value& layer : layers.Items(kMaxLayers)) inst.layers.push_back(ReadLayer(layer, LayerPlace::Instrument));
  if (inst.layers.empty()) layers.Fail("must hold at least one layer");
  if (auto x = obj.Get("gain")) inst.gain = x->Between(0.0, 16.0);
  if (auto x = obj.Get("pan")) inst.pan = x->Between(-1.0, 1.0);
  if (auto x = obj.Get("gate")) inst.gate = x->Between(0.01, 1.0);
  // The note stays empty when not given; it is needed only if a pattern with hits meets a pitched
  // layer that has no frequency.
  if (obj.Has("note")) inst.note = ReadFrequency(obj, "note");
  if (auto x = obj.Get("sends")) inst.sends = ReadSends(*x);
  obj.CheckUnknown();
  return inst;
}

Music ReadMusic(const Value& v) {
  Object obj(v);
  Music music;
  // Tempo, metre and bars come first because the loop's length follows from them and the tracks
  // are checked against it. Steps per beat cancel out in seconds: 4 bars of 4 beats at 120 last 8
  // s at any step size.
  music.tempo = obj.Require("tempo").Between(20.0, 300.0);
  if (auto x = obj.Get("beatsPerBar")) music.beatsPerBar = x->Whole(1, 16);
  if (auto x = obj.Get("stepsPerBeat")) music.stepsPerBeat = x->Whole(1, 16);
  music.bars = obj.Require("bars").Whole(1, 64);
  if (auto x = obj.Get("swing")) music.swing = x->Between(0.0, 0.5);
  // Long enough for an arrangement that does not tire on repeat, short enough to render at start.
  if (music.LoopSeconds() > 180.0) obj.Get("bars")->Fail("the loop must not last longer than 180 s");

  const Value instruments = obj.Require("instruments");
  Object instObj(instruments);
  for (const auto& [name, instrument] : instObj.Entries(kMaxNamed))
    music.instruments.emplace(name, ReadInstrument(instrument));
  if (music.instruments.empty()) instruments.Fail("must hold at least one instrument");

  const Value patterns = obj.Require("patterns");
  Object patObj(patterns);
  for (const auto& [name, pattern] : patObj.Entries(kMaxNamed)) music.patterns.emplace(name, ReadPattern(pattern));

  const Value tracks = obj.Require("tracks");
  // Each track is tied to its instrument and patterns here, so every name stored in a Track is
  // known to exist in the maps above.
  for (const Value& trackValue : tracks.Items(kMaxNamed)) {
    Object t(trackValue);
    Track track;
    const Value instValue = t.Require("instrument");
    track.instrument = instValue.String();
    const auto inst = music.instruments.find(track.instrument);
    if (inst == music.instruments.end()) instValue.Fail("no instrument named \"" + track.instrument + "\"");
    if (auto x = t.Get("gain")) track.gain = x->Between(0.0, 16.0);

    const Value list = t.Require("patterns");
    long steps = 0;
    // A pattern has at least one step, so a list with more entries than the loop has steps could
    // never fit.
    for (const Value& item : list.Items(static_cast<std::size_t>(music.LoopSteps()))) {
      std::string name = item.String();
      int repeat = 1;
      // For "intro*3" the count is "3" and the name becomes "intro". Without a star the whole text
      // is the name and it plays once.
      if (const auto star = name.find('*'); star != std::string::npos) {
        const std::string count = name.substr(star + 1);
        char* end = nullptr;
        // Digits must fill the rest of the text. A number too large for long is clamped by strtol
        // and then fails the limit of 64.
        const long n = std::strtol(count.c_str(), &end, 10);
        if (count.empty() || end != count.c_str() + count.size() || n < 1 || n > 64)
          item.Fail("repeat count after '*' must be a whole number from 1 to 64");
        repeat = static_cast<int>(n);
        name = name.substr(0, star);
      }
      const auto pattern = music.patterns.find(name);
      if (pattern == music.patterns.end()) item.Fail("no pattern named \"" + name + "\"");
      // A hit "x" needs a note when a layer takes its pitch from the note.
      const bool needsNote = std::any_of(inst->second.layers.begin(), inst->second.layers.end(),
                                         [](const Layer& l) { return !l.freq && l.wave != Wave::Noise; });
      // The check sits here because neither side is wrong alone: the same pattern may suit a drum
      // whose layers have fixed frequencies and not suit an instrument that waits for a note.
      const bool hasHit = std::any_of(pattern->second.events.begin(), pattern->second.events.end(),
                                      [](const NoteEvent& e) { return e.freqs.empty(); });
      if (hasHit && needsNote && !inst->second.note)
        item.Fail("pattern \"" + name + "\" has hits \"x\" but instrument \"" + track.instrument +
                  "\" has no note for them (give it a note, or freq on every pitched layer)");
      for (int i = 0; i < repeat; ++i) track.patterns.push_back(name);
      steps += static_cast<long>(repeat) * pattern->second.steps;
      if (steps > music.LoopSteps()) break;  // already too long; said below
    }
    // A track must fill the loop exactly, so that all tracks repeat together. With 4 bars of 4
    // beats and 4 steps the loop has 64 steps: a 16-step pattern four times fits, three times
    // gives 48 and fails.
    if (steps != music.LoopSteps())
      list.Fail("lasts " + std::to_string(steps) + " steps but the loop has " + std::to_string(music.LoopSteps()) +
                " (bars × beatsPerBar × stepsPerBeat)");
    t.CheckUnknown();
    music.tracks.push_back(std::move(track));
  }
  if (music.tracks.empty()) tracks.Fail("must hold at least one track");
  obj.CheckUnknown();
  return music;
}

Recipe ReadRecipe(const JsonDocument& doc) {
  Recipe recipe;
  recipe.file = doc.file();
  // The name is the file name without folder or extension: "assets/sounds/coin.json" gives "coin".
  recipe.name = std::filesystem::path(doc.file()).stem().string();
  const Value root = doc.Root();
  Object obj(root);
  if (auto x = obj.Get("seed")) recipe.seed = static_cast<std::uint32_t>(x->Whole(0, 2147483647));

  const bool hasLayers = obj.Has("layers");
  const bool hasMusic = obj.Has("music");
  // The two flags are equal when both keys are present or neither is, so one test covers both
  // mistakes. After it exactly one kind is present.
  if (hasLayers == hasMusic)
    root.Fail(hasLayers ? "give either layers (a sound) or music (a loop), not both"
                        : "needs layers (a sound) or music (a loop)");
  if (hasLayers) {
    const Value layers = *obj.Get("layers");
    for (const Value& layer : layers.Items(kMaxLayers)) recipe.layers.push_back(ReadLayer(layer, LayerPlace::Sound));
    if (recipe.layers.empty()) layers.Fail("must hold at least one layer");
    if (auto x = obj.Get("duration")) recipe.duration = x->Between(0.001, kLongestSeconds);
  } else {
    // Refused explicitly because the length of a loop already follows from its bars and tempo.
    if (obj.Has("duration")) obj.Get("duration")->Fail("a music loop lasts its bars; leave duration out");
    recipe.music = ReadMusic(*obj.Get("music"));
  }
  // Effects and level are read the same way for both kinds of recipe.
  if (auto x = obj.Get("effects")) recipe.effects = ReadEffects(*x);
  if (auto x = obj.Get("level")) recipe.level = ReadLevel(*x);
  obj.CheckUnknown();
  return recipe;
}

}  // namespace

// Needs at least one point and times in order. Before the first point the first value holds, and
// after the last point the last one does.
double Curve::At(double t) const {
  if (points.size() == 1 || t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // Finds the first point later than t. The two returns above ensure that there is one and that it
  // is not the first, so stepping back by one is valid. Among points that share a time, prev is
  // the last of them.
  const auto next = std::upper_bound(points.begin(), points.end(), t,
                                     [](double time, const auto& point) { return time < point.first; });
  const auto prev = next - 1;
  const double span = next->first - prev->first;
  const double x = span > 0.0 ? (t - prev->first) / span : 1.0;
  // Interpolates by ratio: halfway from 100 to 400 this gives 100 × 4^0.5 = 200, one octave from
  // each end, where a straight line would give 250.
  if (logarithmic) return prev->second * std::pow(next->second / prev->second, x);
  return prev->second + (next->second - prev->second) * x;
}

// Accepts a letter in either case, an optional # or b, an optional minus and one digit. The
// longest form, such as "C#-1", has four characters.
std::optional<double> NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 4) return std::nullopt;
  // Semitones above C, because octave numbers change at C and not at A.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  // The semitone may leave the range 0 to 11 and needs no wrapping: "Cb4" becomes -1 and lands on
  // B3, and "B#3" becomes 12 and lands on C4.
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // A name such as "C#" has no octave; this returns before name[i] is read past the end.
  if (i >= name.size()) return std::nullopt;
  int octave = 0;
  bool negative = false;
  if (name[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one character must remain, and it must be a digit. The length is tested first, so "C-"
  // is refused without reading past its end, and "C10" fails as well.
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
  octave = (name[i] - '0') * (negative ? -1 : 1);
  // Equal temperament on MIDI note numbers, where A4 is 69: octave 4 and semitone 9 give 12 × 5 +
  // 9 = 69, hence 440 Hz. C5 is 72, which gives about 523.25 Hz.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Parsing and checking both happen inside the try, so a syntax error and a broken rule reach the
// caller as the same type.
Recipe ParseRecipe(std::string_view jsonText, const std::string& fileLabel) {
  try {
    return ReadRecipe(JsonDocument::Parse(jsonText, fileLabel));
  } catch (const JsonError& e) {
    throw RecipeError(e);
  }
}

Recipe LoadRecipe(const std::filesystem::path& file) {
  try {
    // The size limit is passed to the loader, so it applies to the file itself and before any
    // recipe rule is checked.
    return ReadRecipe(JsonDocument::Load(file, kMaxRecipeBytes));
  } catch (const JsonError& e) {
    throw RecipeError(e);
  }
}

// Returns the text without parsing it, so success here does not mean that the recipe is valid.
std::string ReadRecipeText(const std::filesystem::path& file) {
  std::string text;
  // ReadRegularFile reports failure through the string it returns, with empty meaning success, so
  // the message is turned into an exception here.
  if (std::string error = ReadRegularFile(file, kMaxRecipeBytes, text); !error.empty())
    throw RecipeError(file.string(), "", error);
  return text;
}

}  // namespace engine::synth
