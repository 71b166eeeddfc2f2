#pragma once
// Stand-in sounds: short, distinct tones under the names the games play.
//
// Manifests (assets/sounds/*.txt), one sound per line (blank lines and '#'
// comments ignored):
//   <name> music|effect [hz=<base pitch>] [seconds=<length>]
// The name is a relative path ending in ".wav" or ".mp3" (no "..", no leading
// '/'). An effect is a quick two-note chirp, music a looping arpeggio; the
// notes come from the name unless hz= fixes the base pitch, so every sound is
// recognisably different. ".wav" names are written as 16-bit mono PCM WAV;
// ".mp3" names are encoded by the `lame` program when one is given.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/manifests/ManifestNames.h"

namespace sounds {

enum class Kind { Effect, Music };

struct SoundSpec {
    std::string name;
    Kind kind = Kind::Effect;
    double hz = 0;       // 0: chosen from the name
    double seconds = 0;  // 0: 0.35 for effects, 6 for music
    int line = 0;
};

struct Manifest {
    std::vector<SoundSpec> sounds;
    int skippedLines = 0;
};

// Malformed lines and names defined before (in `names`, which collects the
// names of every file read with it) are reported on stderr as
// "<source>:<line>: <reason>" and skipped.
Manifest parseManifest(const std::string& text, const std::string& sourceName, manifests::ManifestNames& names);
Manifest parseManifest(const std::string& text, const std::string& sourceName);

constexpr int kSampleRate = 22050;

// The tone's samples, mono, at kSampleRate.
std::vector<int16_t> synthesize(const SoundSpec& spec);
// A complete RIFF/WAVE file of the samples.
std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate = kSampleRate);
// True when `bytes` start like an MPEG audio file (an ID3 tag or a frame sync).
bool looksLikeMp3(const std::string& bytes);

}  // namespace sounds
