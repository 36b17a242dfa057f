// Synthesises every sound of the game: the effects (44.1 kHz mono) and the music pieces
// (44.1 kHz stereo, each a seamless loop of at least 60 s), as 16-bit PCM WAV files.
//
//   tools/make_sounds.sh            (builds this program and writes content/hd/sounds/)
//
// Everything is computed from fixed seeds, so a run writes the same bytes every time.
// Music notes whose tails run past the end of a piece are wrapped round to its start, and the
// echo runs twice round the loop, so the last sample flows into the first without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------
// Small building blocks

struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1u) {}
    double next() {  // -1 .. 1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xffffff) / double(0x800000) - 1.0;
    }
};

struct OnePole {  // low-pass; high-pass as input minus low-pass
    double z = 0;
    double lp(double x, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        z += a * (x - z);
        return z;
    }
};

double saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }
double square(double phase) { return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0; }
double tri(double phase) { return 1.0 - 4.0 * std::fabs(phase - std::floor(phase + 0.5)); }
double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Attack / decay envelope with an exponential tail.
double env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

using Mono = std::vector<double>;

Mono render(double seconds, const std::function<double(double t, int i)>& f) {
    Mono out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = f(double(i) / kRate, int(i));
    return out;
}

// Scales to a peak and fades the last 4 ms so that no effect ends on a step.
void finish(Mono& m, double peak) {
    double p = 1e-9;
    for (double v : m) p = std::max(p, std::fabs(v));
    const size_t fade = std::min<size_t>(m.size(), kRate / 250);
    for (size_t i = 0; i < m.size(); ++i) {
        double g = peak / p;
        const size_t left = m.size() - i;
        if (left <= fade) g *= double(left - 1) / fade;
        if (i < 44) g *= double(i) / 44.0;  // 1 ms in: no click at the start either
        m[i] *= g;
    }
}

void putLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int channels) {
    std::vector<uint8_t> b;
    const uint32_t data = uint32_t(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    putLe(b, 36 + data, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(b, 16, 4);
    putLe(b, 1, 2);
    putLe(b, uint32_t(channels), 2);
    putLe(b, kRate, 4);
    putLe(b, uint32_t(kRate * channels * 2), 4);
    putLe(b, uint32_t(channels * 2), 2);
    putLe(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    putLe(b, data, 4);
    for (int16_t s : samples) putLe(b, uint16_t(s), 2);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

int16_t toPcm(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return int16_t(std::lround(v * 32767.0));
}

bool writeMono(const std::string& dir, const char* name, Mono m, double peak = 0.7) {
    finish(m, peak);
    std::vector<int16_t> s(m.size());
    for (size_t i = 0; i < m.size(); ++i) s[i] = toPcm(m[i]);
    const bool ok = writeWav(dir + "/" + name + ".wav", s, 1);
    std::printf("%-14s %6.2f s mono\n", name, double(m.size()) / kRate);
    return ok;
}

// A frequency sweep (exponential) with its own running phase.
struct Sweep {
    double phase = 0;
    double step(double hz) {
        phase += hz / kRate;
        return phase;
    }
};

// ---------------------------------------------------------------------------------------
// Effects: each meaning has its own shape, pitch and colour.

bool makeEffects(const std::string& dir) {
    bool ok = true;
    auto add = [&](const char* name, Mono m, double peak = 0.7) { ok = writeMono(dir, name, std::move(m), peak) && ok; };

    {  // button click: a short wooden tick, then silence (0.2 s in all)
        Sweep s;
        add("click", render(0.2, [&](double t, int) { return std::sin(2 * kPi * s.step(1800 - 6000 * t)) * env(t, 0.001, 0.012); }), 0.6);
    }
    {  // jump: a quick rising "boing"
        Sweep s;
        add("egg_jump", render(0.2, [&](double t, int) {
                const double hz = 260 * std::pow(3.0, t / 0.2);
                return (0.7 * tri(s.step(hz)) + 0.3 * square(s.phase)) * env(t, 0.005, 0.08);
            }));
    }
    {  // landing: a soft low thump
        Sweep s;
        Noise n(7);
        OnePole f;
        add("egg_fall", render(0.14, [&](double t, int) {
                return std::sin(2 * kPi * s.step(140 * std::exp(-t * 18) + 45)) * env(t, 0.002, 0.04) +
                       0.4 * f.lp(n.next(), 900) * env(t, 0.001, 0.015);
            }));
    }
    {  // bone throw: a whoosh of band-limited noise that rises
        Noise n(11);
        OnePole a, b;
        add("egg_fire", render(0.22, [&](double t, int) {
                const double x = n.next();
                const double cut = 500 + 5000 * t / 0.22;
                return (a.lp(x, cut) - b.lp(x, cut * 0.4)) * std::sin(kPi * t / 0.22);
            }));
    }
    {  // death: a falling wobbly square
        Sweep s;
        OnePole f;
        add("egg_dead", render(0.8, [&](double t, int) {
                const double hz = 620 * std::exp(-t * 2.6) * (1 + 0.05 * std::sin(2 * kPi * 9 * t));
                return f.lp(square(s.step(hz)), 2500) * env(t, 0.005, 0.35);
            }));
    }
    {  // flying machine: a propeller buzz
        Sweep s;
        OnePole f;
        add("egg_fly", render(0.45, [&](double t, int) {
                const double am = 0.55 + 0.45 * std::sin(2 * kPi * 28 * t);
                return f.lp(saw(s.step(95 + 40 * t)), 1400) * am * std::sin(kPi * t / 0.45);
            }));
    }
    {  // ghost: a hollow glissando with vibrato
        Sweep s, v;
        add("egg_ghost", render(0.9, [&](double t, int) {
                const double hz = 400 + 300 * std::sin(kPi * t / 0.9) + 12 * std::sin(2 * kPi * 6 * t);
                const double p = s.step(hz);
                return (std::sin(2 * kPi * p) + 0.3 * std::sin(2 * kPi * v.step(hz * 1.5))) * std::sin(kPi * t / 0.9);
            }));
    }
    {  // hurt / crash of the egg: a crunch over a thud
        Noise n(23);
        OnePole f;
        Sweep s;
        add("egg_crash", render(0.35, [&](double t, int i) {
                const double crackle = (i / 300) % 3 == 0 ? 1.0 : 0.35;
                return 0.7 * f.lp(n.next(), 3000) * crackle * env(t, 0.001, 0.09) +
                       0.6 * std::sin(2 * kPi * s.step(110 - 150 * t)) * env(t, 0.002, 0.08);
            }));
    }
    {  // call for help: two falling notes, "uh-oh"
        Sweep s;
        add("egg_help", render(0.4, [&](double t, int) {
                const double hz = t < 0.18 ? noteHz(76) : noteHz(71);
                const double e = t < 0.18 ? env(t, 0.01, 0.08) : env(t - 0.18, 0.01, 0.09);
                return (tri(s.step(hz)) + 0.2 * std::sin(4 * kPi * s.phase)) * e;
            }));
    }
    {  // boss / enemy hit: a metallic clang of inharmonic partials
        add("enemy_hit", render(0.45, [&](double t, int) {
                static const double ratio[] = {1.0, 2.76, 5.40, 8.93};
                double v = 0;
                for (int k = 0; k < 4; ++k) v += std::sin(2 * kPi * 330 * ratio[k] * t) * env(t, 0.001, 0.16 / (k + 1)) / (k + 1);
                return v;
            }));
    }
    {  // explosion
        Noise n(31);
        OnePole f, g;
        add("enemy_boom", render(0.8, [&](double t, int) {
                const double x = n.next();
                return (f.lp(x, 600 * std::exp(-t * 3) + 80) * 2.0 + 0.3 * g.lp(x, 4000) * env(t, 0.001, 0.03)) * env(t, 0.004, 0.25);
            }));
    }
    {  // enemy fails / is defeated: a descending pair
        Sweep s;
        add("enemy_fail", render(0.3, [&](double t, int) {
                const double hz = t < 0.12 ? noteHz(67) : noteHz(60) * (1 - 0.3 * (t - 0.12));
                return square(s.step(hz)) * 0.5 * env(std::fmod(t, 0.12 + 1e-9), 0.003, 0.06);
            }));
    }
    {  // enemy fires: a crackling fireball
        Noise n(37);
        OnePole f;
        Sweep s;
        add("enemy_fire", render(0.45, [&](double t, int) {
                return f.lp(n.next(), 1800) * env(t, 0.02, 0.15) + 0.4 * saw(s.step(180 - 200 * t)) * env(t, 0.005, 0.1);
            }));
    }
    {  // enemy gives something: a bright upward arpeggio
        Sweep s;
        add("enemy_give", render(0.4, [&](double t, int) {
                const int k = std::min(3, int(t / 0.08));
                static const int notes[] = {72, 76, 79, 84};
                return std::sin(2 * kPi * s.step(noteHz(notes[k]))) * env(t - 0.08 * k, 0.003, 0.1);
            }));
    }
    {  // enemy picks up / notices: a tiny blip
        Sweep s;
        add("enemy_pick", render(0.12, [&](double t, int) { return square(s.step(noteHz(88))) * 0.5 * env(t, 0.002, 0.03); }));
    }
    {  // last life lost: a slow, sad descending tune
        Sweep s;
        OnePole f;
        static const int notes[] = {67, 66, 65, 64, 63, 62};
        add("life_lost", render(2.0, [&](double t, int) {
                const int k = std::min(5, int(t / 0.22));
                const double lt = t - 0.22 * k;
                const double vib = 1 + (k == 5 ? 0.01 * std::sin(2 * kPi * 5 * t) : 0.0);
                return f.lp(0.6 * saw(s.step(noteHz(notes[k]) * vib)) + 0.4 * tri(s.phase), 2200) *
                       (k == 5 ? env(lt, 0.01, 0.5) : env(lt, 0.01, 0.15));
            }));
    }
    {  // level won: a fanfare, up the major chord and a held top note
        Sweep s1, s2;
        static const int notes[] = {60, 64, 67, 72};
        add("win_jingle", render(1.6, [&](double t, int) {
                const int k = std::min(3, int(t / 0.12));
                const double lt = t - 0.12 * k;
                const double hz = noteHz(notes[k]);
                const double e = k == 3 ? env(lt, 0.01, 0.45) : env(lt, 0.005, 0.1);
                return (0.6 * square(s1.step(hz)) * 0.5 + 0.5 * tri(s2.step(hz * 2))) * e;
            }));
    }
    {  // coin: the classic two-step chime
        Sweep s;
        add("loot_money", render(0.35, [&](double t, int) {
                const double hz = t < 0.06 ? noteHz(83) : noteHz(88);
                return (0.5 * square(s.step(hz)) + 0.5 * std::sin(2 * kPi * s.phase)) * (t < 0.06 ? 1.0 : env(t - 0.06, 0.001, 0.09));
            }), 0.55);
    }
    {  // a breakable breaks: splintering wood, several cracks
        Noise n(41);
        OnePole f, g;
        add("loot_break", render(0.45, [&](double t, int) {
                double e = 0;
                for (int k = 0; k < 4; ++k) e += env(t - 0.07 * k - 0.013 * (k % 2), 0.001, 0.03) / (1 + k);
                const double x = n.next();
                return (f.lp(x, 2500) - g.lp(x, 300)) * e;
            }));
    }
    {  // a breakable cracks (first hit): one dry crack
        Noise n(43);
        OnePole f, g;
        add("loot_crack", render(0.2, [&](double t, int) {
                const double x = n.next();
                return (f.lp(x, 3500) - g.lp(x, 600)) * env(t, 0.001, 0.025);
            }));
    }
    {  // spring: a twangy boing that wobbles
        Sweep s;
        add("loot_jump", render(0.45, [&](double t, int) {
                const double hz = 180 + 220 * t / 0.45 + 40 * std::sin(2 * kPi * 14 * t);
                return (tri(s.step(hz)) + 0.25 * square(s.phase * 2)) * env(t, 0.003, 0.16);
            }));
    }
    {  // swinging axe: a low swoosh passing by
        Noise n(47);
        OnePole a, b;
        add("loot_swing", render(0.4, [&](double t, int) {
                const double x = n.next();
                const double cut = 300 + 1400 * std::sin(kPi * t / 0.4);
                return (a.lp(x, cut) - b.lp(x, cut * 0.5)) * std::pow(std::sin(kPi * t / 0.4), 2);
            }));
    }
    {  // lever: a mechanical click-clack
        Noise n(53);
        OnePole f;
        add("trap_lever", render(0.16, [&](double t, int) {
                const double e = env(t, 0.0005, 0.006) + 0.8 * env(t - 0.07, 0.0005, 0.008);
                return (f.lp(n.next(), 5000) * 0.6 + std::sin(2 * kPi * 1200 * t) * 0.6) * e;
            }));
    }
    {  // door opens: a rumble and a rising creak
        Noise n(59);
        OnePole f;
        Sweep s;
        add("trap_op", render(0.7, [&](double t, int) {
                const double creak = saw(s.step(220 + 260 * t)) * (0.5 + 0.5 * std::sin(2 * kPi * 31 * t));
                return (0.8 * f.lp(n.next(), 200) + 0.35 * creak) * std::sin(kPi * t / 0.7);
            }));
    }
    {  // door closes: a falling creak and a heavy thud
        Noise n(61);
        OnePole f;
        Sweep s, k;
        add("trap_cl", render(0.7, [&](double t, int) {
                const double creak = saw(s.step(400 - 300 * t)) * (0.5 + 0.5 * std::sin(2 * kPi * 27 * t)) * (t < 0.45 ? std::sin(kPi * t / 0.9) : 0.0);
                const double thud = std::sin(2 * kPi * k.step(90 * std::exp(-(t - 0.45) * 10) + 40)) * env(t - 0.45, 0.002, 0.08);
                return 0.3 * creak + thud + 0.3 * f.lp(n.next(), 300) * env(t - 0.45, 0.001, 0.05);
            }));
    }
    {  // a block is thrown / cast: a chunky launch
        Sweep s;
        Noise n(67);
        OnePole f;
        add("trap_cast", render(0.3, [&](double t, int) {
                return std::sin(2 * kPi * s.step(160 + 300 * t)) * env(t, 0.003, 0.1) + 0.3 * f.lp(n.next(), 1200) * env(t, 0.001, 0.05);
            }));
    }
    {  // something heavy crashes down
        Noise n(71);
        OnePole f;
        Sweep s;
        add("trap_crash", render(0.5, [&](double t, int) {
                return f.lp(n.next(), 1500) * env(t, 0.001, 0.12) + std::sin(2 * kPi * s.step(70 - 40 * t)) * env(t, 0.002, 0.15);
            }));
    }
    {  // a falling block lets go: a short rattle
        Noise n(73);
        OnePole f;
        add("trap_fall", render(0.2, [&](double t, int i) {
                return f.lp(n.next(), 2200) * ((i / 500) % 2 ? 1.0 : 0.3) * env(t, 0.002, 0.07);
            }));
    }
    {  // a pit opens: a hollow drop in pitch
        Sweep s;
        add("trap_pit", render(0.5, [&](double t, int) { return tri(s.step(500 * std::exp(-t * 5) + 60)) * env(t, 0.01, 0.2); }));
    }
    {  // pressure plate: a low click
        Sweep s;
        add("trap_plate", render(0.08, [&](double t, int) { return std::sin(2 * kPi * s.step(600 - 3000 * t)) * env(t, 0.001, 0.015); }));
    }
    {  // a block is about to fall: a warning wobble
        Sweep s;
        add("trap_prefall", render(0.3, [&](double t, int) {
                return square(s.step(noteHz(57) * (1 + 0.04 * std::sin(2 * kPi * 18 * t)))) * 0.5 * env(t, 0.005, 0.12);
            }));
    }
    {  // press slams: a hydraulic hiss and a bang
        Noise n(79);
        OnePole f, g;
        Sweep s;
        add("trap_press", render(0.45, [&](double t, int) {
                const double hiss = (f.lp(n.next(), 7000) - g.lp(n.next(), 2000)) * 0.25 * (t < 0.2 ? t / 0.2 : 0.0);
                return hiss + std::sin(2 * kPi * s.step(120 * std::exp(-(t - 0.2) * 6) + 40)) * env(t - 0.2, 0.001, 0.08);
            }));
    }
    {  // saw: a whining, grinding buzz
        Sweep s;
        OnePole f;
        add("trap_saw", render(0.7, [&](double t, int) {
                return f.lp(saw(s.step(480 + 30 * std::sin(2 * kPi * 7 * t))), 3500) * std::sin(kPi * t / 0.7);
            }));
    }
    {  // teleport: a shimmering upward sweep
        Sweep s, m;
        add("trap_tel", render(0.6, [&](double t, int) {
                const double hz = 300 * std::pow(6.0, t / 0.6);
                return std::sin(2 * kPi * s.step(hz) + 2.0 * std::sin(2 * kPi * m.step(hz * 2.01))) * std::sin(kPi * t / 0.6);
            }));
    }
    {  // touch of a trap: a light tap
        Sweep s;
        add("trap_touch", render(0.1, [&](double t, int) { return tri(s.step(noteHz(84))) * env(t, 0.001, 0.02); }), 0.5);
    }
    return ok;
}

// ---------------------------------------------------------------------------------------
// Music

struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(size_t n) : l(n), r(n) {}
    size_t size() const { return l.size(); }
    // Adds a sample at index i, wrapped round the loop.
    void add(size_t i, double v, double pan) {
        const size_t k = i % l.size();
        l[k] += v * std::sqrt(0.5 * (1 - pan));
        r[k] += v * std::sqrt(0.5 * (1 + pan));
    }
};

enum class Voice { Pad, Bass, Lead, Bell, Pluck };

// Renders one note (start and length in seconds) into the loop.
void note(Stereo& out, Voice voice, double start, double len, int midi, double gain, double pan) {
    const double hz = noteHz(midi);
    const double release = voice == Voice::Pad ? 0.8 : voice == Voice::Bell ? 1.2 : 0.25;
    const size_t n = size_t((len + release) * kRate);
    const size_t first = size_t(start * kRate);
    OnePole f1, f2;
    double p1 = 0, p2 = 0, p3 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double e;
        if (voice == Voice::Pad) {
            e = std::min(1.0, t / 0.3);
        } else if (voice == Voice::Bell || voice == Voice::Pluck) {
            e = env(t, 0.003, voice == Voice::Bell ? 0.5 : 0.18);
        } else {
            e = std::min(1.0, t / 0.01) * (0.6 + 0.4 * std::exp(-t * 6));
        }
        if (t > len) e *= std::exp(-(t - len) / (release / 5));
        const double vib = voice == Voice::Lead ? 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3) : 1.0;
        p1 += hz * vib / kRate;
        p2 += hz * vib * 1.005 / kRate;
        p3 += hz * 0.997 / kRate;
        double v;
        switch (voice) {
        case Voice::Pad: v = f1.lp(saw(p1) + saw(p2) + 0.6 * saw(p3), 900 + 400 * std::sin(2 * kPi * 0.25 * (start + t))); break;
        case Voice::Bass: v = f1.lp(0.7 * square(p1) + 0.5 * saw(p3), 500 * (0.5 + std::exp(-t * 12))); break;
        case Voice::Lead: v = f1.lp(0.7 * tri(p1) + 0.25 * square(p2), 3200); break;
        case Voice::Bell: v = std::sin(2 * kPi * p1 + 1.2 * std::exp(-t * 4) * std::sin(2 * kPi * p1 * 3.5)); break;
        case Voice::Pluck: v = f1.lp(saw(p1) + 0.5 * square(p3), 2500 * std::exp(-t * 8) + 300); break;
        }
        (void)f2;
        out.add(first + i, v * e * gain, pan);
    }
}

enum class Drum { Kick, Snare, Hat };

void drum(Stereo& out, Drum d, double start, double gain, uint32_t seed) {
    Noise n(seed);
    OnePole f, g;
    const size_t first = size_t(start * kRate);
    const double len = d == Drum::Kick ? 0.35 : d == Drum::Snare ? 0.25 : 0.06;
    double phase = 0;
    for (size_t i = 0; i < size_t(len * kRate); ++i) {
        const double t = double(i) / kRate;
        double v;
        if (d == Drum::Kick) {
            phase += (45 + 110 * std::exp(-t * 30)) / kRate;
            v = std::sin(2 * kPi * phase) * env(t, 0.001, 0.12);
        } else if (d == Drum::Snare) {
            phase += 190.0 / kRate;
            const double x = n.next();
            v = (0.6 * (x - f.lp(x, 1500)) + 0.5 * std::sin(2 * kPi * phase) * env(t, 0, 0.03)) * env(t, 0.001, 0.07);
        } else {
            const double x = n.next();
            v = (x - g.lp(x, 7000)) * env(t, 0.0005, 0.015);
        }
        out.add(first + i, v * gain, d == Drum::Hat ? 0.3 : 0.0);
    }
}

// Ping-pong echo, run twice round the loop so its tail wraps into the start.
void echo(Stereo& s, double seconds, double feedback, double mix) {
    const size_t d = size_t(seconds * kRate);
    std::vector<double> bl(d), br(d);
    Stereo wet(s.size());
    size_t k = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < s.size(); ++i) {
            const double ol = bl[k], orr = br[k];
            bl[k] = s.r[i] + orr * feedback;  // cross-fed: left echoes come from the right
            br[k] = s.l[i] + ol * feedback;
            if (pass == 1) {
                wet.l[i] = ol;
                wet.r[i] = orr;
            }
            k = (k + 1) % d;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] += mix * wet.l[i];
        s.r[i] += mix * wet.r[i];
    }
}

struct Piece {
    const char* name;
    double bpm;
    int root;                     // midi note of the key
    std::vector<int> scale;       // semitones over the root
    std::vector<int> chords;      // scale degree of each bar's chord (a cycle)
    std::vector<int> motif;       // melody: scale steps over the chord (-99 rest), eighths
    uint32_t seed;
    bool drums;
    double swing;                 // fraction of an eighth the off-beats are late
    Voice lead;
};

int degree(const Piece& p, int step) {  // scale step (any integer) to semitones over the root
    const int n = int(p.scale.size());
    const int oct = step >= 0 ? step / n : -((-step + n - 1) / n);
    return p.scale[size_t(step - oct * n)] + 12 * oct;
}

bool makePiece(const std::string& dir, const Piece& p) {
    const double beat = 60.0 / p.bpm;
    const double bar = 4 * beat;
    const int bars = int(std::ceil(60.0 / bar - 1e-9) + 0.0);
    // An even number of bars made of whole chord cycles, so the loop closes on the cycle.
    int total = bars;
    while (total % int(p.chords.size()) != 0) ++total;
    const double seconds = total * bar;
    Stereo s(size_t(std::llround(seconds * kRate)));
    Noise rnd(p.seed);
    const int sections = total / int(p.chords.size());
    for (int b = 0; b < total; ++b) {
        const int section = b / int(p.chords.size());
        const int chord = p.chords[size_t(b % p.chords.size())];
        const double t0 = b * bar;
        const bool intro = section == 0;
        const bool bridge = sections > 2 && section == sections / 2;
        // pad: the chord's three notes for the whole bar
        for (int k = 0; k < 3; ++k)
            note(s, Voice::Pad, t0, bar * 0.98, p.root + degree(p, chord + 2 * k), 0.05, k == 0 ? -0.5 : k == 1 ? 0.5 : 0.0);
        // bass: root on the beats, fifth on the third beat
        for (int q = 0; q < 4; ++q) {
            const int st = q == 2 ? chord + 4 : chord;
            note(s, Voice::Bass, t0 + q * beat, beat * 0.7, p.root - 24 + degree(p, st), 0.22, 0.0);
        }
        // arpeggio of bells / plucks on eighths, brighter in the bridge
        for (int e = 0; e < 8; ++e) {
            if (!bridge && e % 2 == 1 && rnd.next() < 0.0) continue;
            const double tt = t0 + e * beat / 2 + (e % 2 ? p.swing * beat / 2 : 0.0);
            const int st = chord + (e % 4 == 0 ? 0 : e % 4 == 1 ? 2 : e % 4 == 2 ? 4 : 7);
            note(s, bridge ? Voice::Bell : Voice::Pluck, tt, beat * 0.4, p.root + 12 + degree(p, st), bridge ? 0.06 : 0.05,
                 e % 2 ? 0.4 : -0.4);
        }
        // melody from the second section on: the motif over the chord, varied by the seed
        if (!intro) {
            for (size_t e = 0; e < p.motif.size() && e < 8; ++e) {
                int m = p.motif[(e + size_t(b % 2) * 8) % p.motif.size()];
                if (m == -99) continue;
                if (section % 2 == 0 && rnd.next() > 0.5) m += 2;  // a variation every other section
                const double tt = t0 + e * beat / 2 + (e % 2 ? p.swing * beat / 2 : 0.0);
                note(s, p.lead, tt, beat * 0.45, p.root + 12 + degree(p, chord + m), 0.13, 0.1);
            }
        }
        if (p.drums) {
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0 || (bridge && q == 3)) drum(s, Drum::Kick, t0 + q * beat, 0.5, 1);
                if (q % 2 == 1 && !intro) drum(s, Drum::Snare, t0 + q * beat, 0.28, uint32_t(b * 8 + q + 1));
                for (int h = 0; h < 2; ++h)
                    drum(s, Drum::Hat, t0 + q * beat + h * beat / 2 + (h ? p.swing * beat / 2 : 0.0), h ? 0.08 : 0.12,
                         uint32_t(b * 16 + q * 2 + h + 7));
            }
        }
    }
    echo(s, beat * 0.75, 0.35, 0.3);
    // Loudness: RMS of about -18 dBFS, peaks kept under -3 dBFS.
    double sum = 0, peak = 1e-9;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s.l[i] * s.l[i] + s.r[i] * s.r[i];
        peak = std::max({peak, std::fabs(s.l[i]), std::fabs(s.r[i])});
    }
    const double rms = std::sqrt(sum / (2.0 * s.size()));
    const double gain = std::min(0.126 / rms, 0.707 / peak);
    std::vector<int16_t> pcm(2 * s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        pcm[2 * i] = toPcm(s.l[i] * gain);
        pcm[2 * i + 1] = toPcm(s.r[i] * gain);
    }
    std::printf("%-14s %6.2f s stereo, %d bars at %.0f bpm, rms %.1f dBFS, peak %.1f dBFS\n", p.name, seconds, total, p.bpm,
                20 * std::log10(rms * gain), 20 * std::log10(peak * gain));
    return writeWav(dir + "/" + p.name + ".wav", pcm, 2);
}

// A short stereo sound of exactly `seconds` (used where the game plays a brief loop).
bool makeShortLoop(const std::string& dir, const char* name, double seconds, int midi) {
    Stereo s(size_t(std::llround(seconds * kRate)));
    const double step = seconds / 4;
    for (int k = 0; k < 4; ++k) note(s, Voice::Bell, k * step, step * 0.5, midi + (k % 2) * 7, 0.2, k % 2 ? 0.4 : -0.4);
    std::vector<int16_t> pcm(2 * s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        pcm[2 * i] = toPcm(s.l[i] * 0.8);
        pcm[2 * i + 1] = toPcm(s.r[i] * 0.8);
    }
    std::printf("%-14s %6.2f s stereo\n", name, seconds);
    return writeWav(dir + "/" + name + ".wav", pcm, 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = makeEffects(dir);
    const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10};
    // The menus: calm and warm, no drums.
    ok = makePiece(dir, {"menu", 84, 57, major, {0, 5, 3, 4}, {4, -99, 2, 0, 4, -99, 5, 4, 2, -99, 0, 2, 1, -99, -99, -99}, 3, false, 0.0,
                         Voice::Bell}) && ok;
    // World 1 (meadow, crypt and graveyard): a bouncy swung tune.
    ok = makePiece(dir, {"world1", 124, 60, major, {0, 3, 4, 0, 5, 3, 1, 4}, {0, 2, 4, 2, 5, 4, 2, -99, 4, 5, 7, 5, 4, 2, 0, -99}, 5, true, 0.33,
                         Voice::Lead}) && ok;
    // World 2 (winter): minor, sparkling bells.
    ok = makePiece(dir, {"world2", 108, 62, minor, {0, 5, 2, 6}, {0, -99, 2, 4, 7, -99, 4, 2, 0, 2, 4, 2, 1, -99, 0, -99}, 9, true, 0.0,
                         Voice::Bell}) && ok;
    // Boss fights: fast and driving.
    ok = makePiece(dir, {"boss", 152, 52, minor, {0, 0, 5, 6, 0, 0, 3, 4}, {0, 0, 7, 0, 6, 0, 4, 3, 0, 0, 7, 0, 8, 7, 6, 4}, 13, true, 0.0,
                         Voice::Lead}) && ok;
    // Short loops kept for the audio tests' timing (2 s and 1 s).
    ok = makeShortLoop(dir, "music_loop", 2.0, 64) && ok;
    ok = makeShortLoop(dir, "music_alt", 1.0, 69) && ok;
    return ok ? 0 : 1;
}
