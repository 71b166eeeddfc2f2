/*
 * Turns manifest text into sound specs, and a spec into 16-bit samples and then WAV bytes.
 * parseManifest() goes line by line and keeps a spec only when the line parses and its name is
 * new. synthesize() takes its pitches from a hash of the name, so a given spec yields the same
 * tune on every run, and encodeWav() puts a header before the samples. The calls share no state
 * except the name table that a caller may hand to parseManifest().
 */
#include "tools/make_sounds/SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <sstream>

namespace sounds {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks the name part by part: "a//b.wav" fails on its empty part, "a/../b.wav" on "..". main()
// joins the name to the output folder, so a part that climbs out of it is refused.
bool safeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return endsWith(name, ".wav") || endsWith(name, ".mp3");
}

bool parseNumber(const std::string& text, double lo, double hi, double& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod() accepts "nan", and NaN would slip past both range comparisons, so isfinite() has to
    // reject it. On failure out keeps its old value.
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseLine(const std::string& line, SoundSpec& out, std::string& error) {
    std::istringstream in(line);
    std::string kind;
    in >> out.name >> kind;
    if (!safeName(out.name)) {
        error = "bad sound name \"" + out.name + "\"";
        return false;
    }
    if (kind == "effect") {
        out.kind = Kind::Effect;
    } else if (kind == "music") {
        out.kind = Kind::Music;
    } else {
        error = "kind must be music or effect, not \"" + kind + "\"";
        return false;
    }
    std::string option;
    while (in >> option) {
        // Without '=' the key is the whole word and the value is empty, which parseNumber()
        // refuses. A repeated option overwrites the earlier one.
        auto eq = option.find('=');
        std::string key = option.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : option.substr(eq + 1);
        if (key == "hz" && parseNumber(value, 20, 8000, out.hz)) continue;
        if (key == "seconds" && parseNumber(value, 0.05, 60, out.seconds)) continue;
        error = "bad option \"" + option + "\"";
        return false;
    }
    return true;
}

// The product wraps at 32 bits. Bytes are read as unsigned char so that non-ASCII names hash alike
// whether or not char is signed; changing the hash changes the notes of the sounds.
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Major pentatonic steps in semitones: any two of them sound pleasant together.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};

// Twelve steps double the pitch: from 330 Hz, 12 gives 660 and -12 gives 165.
double semitones(double base, int steps) { return base * std::pow(2.0, steps / 12.0); }

}  // namespace

Manifest parseManifest(const std::string& text, const std::string& sourceName) {
    // With a fresh table, duplicates are found only within this one text.
    manifests::ManifestNames names;
    return parseManifest(text, sourceName, names);
}

Manifest parseManifest(const std::string& text, const std::string& sourceName, manifests::ManifestNames& names) {
    Manifest m;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        SoundSpec spec;
        spec.line = number;
        std::string error;
        // add() runs only after a successful parse, so a malformed line does not claim its name.
        if (parseLine(line, spec, error) && names.add("sound", spec.name, sourceName, number, error)) {
            m.sounds.push_back(spec);
            continue;
        }
        std::fprintf(stderr, "%s:%d: %s\n", sourceName.c_str(), number, error.c_str());
        ++m.skippedLines;
    }
    return m;
}

std::vector<int16_t> synthesize(const SoundSpec& spec) {
    const uint32_t h = fnv1a(spec.name);
    // Effects sit higher (330-880 Hz) than music (165-440 Hz).
    const double low = spec.kind == Kind::Effect ? 330.0 : 165.0;
    // The remainder is 0 to 16 semitones above low; for an effect, 12 gives 660 Hz.
    const double base = spec.hz > 0 ? spec.hz : semitones(low, static_cast<int>(h % 17));
    const double seconds = spec.seconds > 0 ? spec.seconds : (spec.kind == Kind::Effect ? 0.35 : 6.0);
    const auto total = static_cast<size_t>(seconds * kSampleRate);

    // The notes: an effect has two, music a bar of eight repeated to the end.
    std::vector<double> notes;
    double noteSeconds;
    if (spec.kind == Kind::Effect) {
        bool rising = (h >> 8) & 1u;
        // Indices 2 to 5 of the scale: the second note lies 4, 7, 9 or 12 semitones away.
        int interval = kScale[2 + (h >> 9) % 4];
        notes = {base, semitones(base, rising ? interval : -interval)};
        noteSeconds = seconds / 2;
    } else {
        // Each note reads three bits of its own, from shift 4 up to shift 25, and so one of the
        // eight scale steps.
        for (int i = 0; i < 8; ++i) notes.push_back(semitones(base, kScale[(h >> (4 + 3 * i)) % 8]));
        noteSeconds = 0.25;
    }
    const auto noteSamples = std::max<size_t>(1, static_cast<size_t>(noteSeconds * kSampleRate));
    const double level = spec.kind == Kind::Effect ? 0.45 : 0.25;

    std::vector<int16_t> out(total);
    double phase = 0;
    for (size_t i = 0; i < total; ++i) {
        // The modulo repeats the music bar and also catches rounding: a 0.35 s effect has 7717
        // samples but two notes of 3858, so sample 7716 falls back to note 0, where the envelope
        // is zero.
        size_t note = (i / noteSamples) % notes.size();
        size_t inNote = i % noteSamples;
        // A short attack and an exponential fall per note avoid clicks.
        double t = static_cast<double>(inNote) / kSampleRate;
        double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / noteSeconds);
        // The whole sound also fades in and out over 5 ms.
        double edge = std::min({1.0, static_cast<double>(i) / (0.005 * kSampleRate),
                                static_cast<double>(total - i) / (0.005 * kSampleRate)});
        // Summing the phase instead of computing it from i keeps the wave continuous when the
        // pitch changes.
        phase += 2.0 * M_PI * notes[note] / kSampleRate;
        // A little second harmonic makes it less like a test tone.
        double v = std::sin(phase) + 0.3 * std::sin(2 * phase);
        // The two sines add up to at most 1.3, so the division bounds v to 1; at level 0.45 the
        // peak stays below 14746, well within int16_t.
        out[i] = static_cast<int16_t>(std::lround(v / 1.3 * level * env * edge * 32767));
    }
    return out;
}

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    std::string out;
    // Bytes go out lowest first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xffu));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    u32(36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(sampleRate));
    u32(static_cast<uint32_t>(sampleRate) * 2);
    u16(2);   // bytes per frame
    u16(16);  // bits per sample
    out += "data";
    u32(dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

bool looksLikeMp3(const std::string& bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "ID3") == 0) return true;
    // A frame sync is eleven set bits: 0xff, then a byte whose top three bits are set, such as
    // 0xfb. The casts matter where char is signed.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xff &&
           (static_cast<unsigned char>(bytes[1]) & 0xe0) == 0xe0;
}

}  // namespace sounds
