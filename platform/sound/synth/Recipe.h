#pragma once
// Sound recipes: what the synthesiser renders, read from one JSON file per sound in
// assets/sounds/ (the file name without ".json" is the sound's name). A recipe is either a
// sound effect (layers of oscillators, each with its envelope, pitch, filters and modulation)
// or a music loop (a small step sequencer playing instruments made of the same layers).
// Both go through the same master effects (filters, drive, delay, reverb) and a loudness
// level. The records hold their defaults (a default Layer is a valid sine); the loader fills
// them from JSON and checks every rule, naming the file, the field and the rule it breaks.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/CheckedJson.h"

namespace engine::synth {

// A recipe that cannot be used: "assets/sounds/coin.json: layers[1].envelope.attack: must be between 0 and 30".
class RecipeError : public JsonError {
 public:
  using JsonError::JsonError;
  explicit RecipeError(const JsonError& e) : JsonError(e) {}
};

// A value over time, from the start of the layer (or note) that owns it: one constant, or
// [time, value] points joined by straight lines (in the log domain for frequencies, so a glide
// moves by equal musical steps) and held flat after the last point.
struct Curve {
  std::vector<std::pair<double, double>> points{{0.0, 0.0}};
  bool logarithmic = false;

  static Curve Constant(double value, bool logarithmic = false) { return Curve{{{0.0, value}}, logarithmic}; }
  bool IsConstant() const { return points.size() == 1; }
  double At(double t) const;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterType { Lowpass, Highpass, Bandpass };

// Attack rises linearly; decay and release fall on a fast-then-slow curve. The gate (the
// layer's length) holds the sustain; release starts from wherever the level is when it ends.
// Attacks shorter than 0.5 ms and releases shorter than 2 ms are lengthened to those, so no
// layer starts or stops with a step.
struct Envelope {
  double attack = 0.002;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.02;
};

// A biquad: lowpass, highpass or bandpass at a cutoff (Hz, may glide) with resonance q.
struct Filter {
  FilterType type = FilterType::Lowpass;
  Curve cutoff = Curve::Constant(1000.0, true);
  double q = 0.7071;
};

// Phase modulation by a sine at ratio × the layer's frequency; index (radians) may change.
struct Fm {
  double ratio = 1.0;
  Curve index = Curve::Constant(1.0);
};

// Ring modulation by a sine at a fixed frequency or at ratio × the layer's frequency.
struct Ring {
  std::optional<double> freq;
  double ratio = 1.0;
  double mix = 1.0;
};

struct Vibrato {
  double rate = 5.0;   // Hz
  double depth = 0.0;  // semitones either side
  double delay = 0.0;  // seconds before it starts
};

// How much of a layer (or instrument) goes to the delay and the reverb; empty means the
// effect's own default send.
struct Sends {
  std::optional<double> delay;
  std::optional<double> reverb;
};

struct Layer {
  Wave wave = Wave::Sine;
  double start = 0.0;                  // seconds after the sound (or note) starts
  std::optional<double> length;        // gate in seconds; in an instrument, empty means the note's
  std::optional<Curve> freq;           // Hz; empty in an instrument means the played note
  Curve pitch = Curve::Constant(0.0);  // semitones added on top, may glide
  double detune = 0.0;                 // cents
  double duty = 0.5;                   // pulse width of a square
  Envelope envelope;
  double gain = 1.0;
  double pan = 0.0;  // -1 left .. 1 right
  std::optional<Fm> fm;
  std::optional<Ring> ring;
  std::optional<Vibrato> vibrato;
  std::vector<Filter> filters;
  double drive = 0.0;  // tanh saturation amount, 0 = clean
  Sends sends;
  std::optional<std::uint32_t> seed;  // noise seed; derived from the recipe's seed otherwise
};

struct Delay {
  double time = 0.25;  // seconds
  double feedback = 0.3;
  double mix = 0.3;      // level of the echoes
  double damp = 6000.0;  // Hz, lowpass inside the feedback loop
  bool pingpong = false;
  double send = 1.0;  // default send of every layer or instrument
};

struct Reverb {
  double size = 0.5;   // 0..1, room size (decay)
  double damp = 0.5;   // 0..1, high-frequency loss
  double mix = 0.2;    // level of the reverberation
  double width = 1.0;  // stereo width 0..1
  double send = 1.0;
};

struct Effects {
  std::vector<Filter> filters;
  double drive = 0.0;
  std::optional<Delay> delay;
  std::optional<Reverb> reverb;
};

// Loudness: the sound is scaled so its loudest window has the given RMS (dBFS, measured above
// 150 Hz, where loudness is heard), but never so far that the peak passes the ceiling (dBFS).
// Without an RMS target the peak sits at the ceiling. A fixed gain (dB) replaces the levelling.
struct Level {
  std::optional<double> gain;
  double peak = -1.0;
  std::optional<double> rms;
  double window = 0.1;  // seconds
};

// One note or hit of a pattern. An empty freqs list is a hit at the instrument's own note.
struct NoteEvent {
  int step = 0;
  int steps = 1;  // how many steps it lasts, holds included
  std::vector<double> freqs;
  double velocity = 1.0;
};

struct Pattern {
  int steps = 0;
  std::vector<NoteEvent> events;
};

struct Instrument {
  std::vector<Layer> layers;
  double gain = 1.0;
  double pan = 0.0;
  double gate = 1.0;           // part of a note's steps the gate stays open
  std::optional<double> note;  // Hz of a hit "x"
  Sends sends;
};

struct Track {
  std::string instrument;
  std::vector<std::string> patterns;  // one after the other, "name*3" already expanded
  double gain = 1.0;
};

struct Music {
  double tempo = 120.0;  // beats per minute
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  int bars = 4;
  double swing = 0.0;  // delay of every second step, as a part of a step
  std::map<std::string, Instrument> instruments;
  std::map<std::string, Pattern> patterns;
  std::vector<Track> tracks;

  int LoopSteps() const { return bars * beatsPerBar * stepsPerBeat; }
  double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
  double LoopSeconds() const { return LoopSteps() * StepSeconds(); }
};

struct Recipe {
  std::string name;
  std::string file;  // as given to the loader, for messages
  std::uint32_t seed = 1;
  std::vector<Layer> layers;       // a sound effect
  std::optional<double> duration;  // exact length of an effect; otherwise it ends with its last layer and tail
  std::optional<Music> music;      // a music loop instead of layers
  Effects effects;
  Level level;
};

// Parses a recipe; fileLabel names it in messages and its stem becomes the recipe's name.
// Throws RecipeError.
Recipe ParseRecipe(std::string_view jsonText, const std::string& fileLabel);
// Reads and parses a recipe file. Throws RecipeError (a missing file, a folder, a pipe or a
// device included: only a regular file of at most a megabyte is read).
Recipe LoadRecipe(const std::filesystem::path& file);
// The text of a recipe file, read under the same rules. Throws RecipeError.
std::string ReadRecipeText(const std::filesystem::path& file);

// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3"; empty for anything else.
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace engine::synth
