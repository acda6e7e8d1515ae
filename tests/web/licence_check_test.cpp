// The operations of the translated texts whose rounding a whole picture
// follows bit for bit, evaluated on the processor under each licence GLSL ES
// gives a compiler, against the CPU model:
//   - a division done as a product with the reciprocal (rounded once more),
//   - a division within 2.5 units in the last place (taken here as 2 units
//     below or above the correctly rounded quotient),
//   - a product fused with the addition or subtraction that takes it (one
//     rounding instead of two),
// alone and together. Lower-precision intermediates play no part: the
// translated texts declare every float and int highp, gl_FragCoord is highp,
// and these operations read nothing else.
//
// The operations are the effect time divided by constants (a whole frame
// moves with their last bit), the checker's scrolled coordinate divided by
// its cell and read by floor and mod, the quantisation's quotient read by
// floor or a conversion to an integer (an exact whole quotient is common and
// must not drop to the integer below), and the reduction of sin's and cos's
// argument, whose error the texts multiply by hundreds. The check first
// finds each rewritten form in the translated texts, then evaluates that
// form here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "effects/model/colouring_stage.h"
#include "effects/model/program_parameters.h"
#include "effects/model/quantisation.h"
#include "tools/program_index/program_index.h"
#include "tools/web/exact_trigonometry.h"
#include "tools/web/glsl_es_translation.h"

namespace {

struct Licence {
    const char* name;
    bool reciprocal_division;
    bool fused_multiply_add;
    int division_units_off = 0;  // units in the last place a quotient is off
};

const Licence licences[] = {
    {"as written", false, false},
    {"reciprocal division", true, false},
    {"fused multiply-add", false, true},
    {"both", true, true},
    {"division 2 units low, fused", false, true, -2},
    {"division 2 units high, fused", false, true, 2},
};

// The arithmetic a compiler under a licence may produce. volatile keeps this
// compiler from fusing or folding on its own.
float quotient(float x, float y, const Licence& licence) {
    float q = x / y;
    if (licence.reciprocal_division) {
        volatile float reciprocal = 1.0f / y;
        q = x * reciprocal;
    }
    for (int unit = 0; unit < std::abs(licence.division_units_off); ++unit)
        q = std::nextafter(q, licence.division_units_off < 0 ? -INFINITY : INFINITY);
    return q;
}

// x*y+z, fused or rounded twice.
float multiply_add(float x, float y, float z, const Licence& licence) {
    if (licence.fused_multiply_add) return std::fma(x, y, z);
    volatile float product = x * y;
    return product + z;
}

// The language's mod(x,y) = x-y*floor(x/y), its division left to the
// compiler.
float mod(float x, float y, const Licence& licence) {
    return multiply_add(-y, std::floor(quotient(x, y, licence)), x, licence);
}

// plasma_mod(x,y,inverse) = x-y*floor(x*inverse), as the translation writes
// mod by a power of two.
float plasma_mod(float x, float y, float inverse, const Licence& licence) {
    volatile float scaled = x * inverse;
    return multiply_add(-y, std::floor(scaled), x, licence);
}

uint32_t bits(float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

float from_bits(uint32_t b) {
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// plasma_digit (tools/web/exact_division.h): the next 8-bit digit of the
// remainder r over d, estimated with floats under the licence and set right
// in integers.
uint32_t plasma_digit(uint32_t& r, uint32_t d, float inverse) {
    r = r << 8;
    uint32_t t = static_cast<uint32_t>(static_cast<float>(r) * inverse), p = t * d;
    if (p > r) {
        t = t - 1u;
        p = p - d;
    } else if (r - p >= d) {
        t = t + 1u;
        p = p + d;
    }
    r = r - p;
    return t;
}

// plasma_quotient step for step: unsigned integer arithmetic, which no
// licence touches, but for the digits' estimates and the operands it leaves
// to the ordinary division.
float plasma_quotient(float x, float y, const Licence& licence) {
    const uint32_t xb = bits(x), yb = bits(y);
    const uint32_t xe = (xb >> 23) & 255u, ye = (yb >> 23) & 255u;
    if (xe == 0u) return from_bits((xb ^ yb) & 2147483648u);
    if (xe == 255u || ye == 0u || ye == 255u) return quotient(x, y, licence);
    uint32_t mx = (xb & 8388607u) | 8388608u, my = (yb & 8388607u) | 8388608u;
    int e = static_cast<int>(xe) - static_cast<int>(ye) + 127;
    if (mx < my) {
        mx = mx << 1;
        e = e - 1;
    }
    const float inverse = quotient(1.0f, static_cast<float>(my), licence);
    uint32_t r = mx - my, q = 1u;
    for (int digit = 0; digit < 3; ++digit) q = (q << 8) | plasma_digit(r, my, inverse);
    uint32_t n = q >> 1;
    if ((q & 1u) == 1u && (r != 0u || (n & 1u) == 1u)) n = n + 1u;
    if (n == 16777216u) {
        n = 8388608u;
        e = e + 1;
    }
    if (e <= 0 || e >= 255) return quotient(x, y, licence);
    return from_bits(((xb ^ yb) & 2147483648u) | (static_cast<uint32_t>(e) << 23) |
                     (n & 8388607u));
}

// plasma_quotient(x,y,inverse,high,low) (tools/web/exact_division.h), the
// quotient by a constant, step for step: its arguments as the translation
// writes them (the reciprocal rounded once, y cut after 12 bits), its
// products and differences as the compiler under the licence may do them.
struct ConstantDivisor {
    float y, inverse, high, low;
};

ConstantDivisor constant_divisor(float y) {
    const float high = from_bits(bits(y) & 0xFFFFF000u);
    return {y, 1.0f / y, high, y - high};
}

float plasma_quotient(float x, const ConstantDivisor& divisor, const Licence& licence) {
    const float a = std::fabs(x);
    volatile float k = a * divisor.inverse;
    const float kh = from_bits(bits(k) & 4294963200u), kl = k - kh;
    float r = multiply_add(-kh, divisor.high, a, licence);
    r = multiply_add(-kh, divisor.low, r, licence);
    r = multiply_add(-kl, divisor.high, r, licence);
    r = multiply_add(-kl, divisor.low, r, licence);
    // plasma_rounded: k's neighbour towards the remainder, if the remainder
    // is more than half the step's worth of y.
    const float next = from_bits(bits(k) + (r > 0.0f ? 1u : 4294967295u));
    volatile float half_step = 0.5f * std::fabs(next - k);
    const float q = std::fabs(r) > half_step * divisor.y ? next : k;
    return x < 0.0f ? -q : q;
}

// The constants the texts divide by where the picture follows the rounding.
const float constant_divisors[] = {1.5f, 1.8f, 5.5f, 5.75f};

glsl_es::Translation translation(const char* program) {
    return glsl_es::translate(find_program(program)->record->source_text);
}

std::string translated(const char* program) { return translation(program).text; }

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

constexpr double year = 365 * 86400.0;

// Effect times where a picture has few fractional bits left: the stills'
// running times at both speeds, ten frames at 60 frames a second after each,
// and times spread up to a year of running.
std::vector<float> effect_times() {
    std::vector<float> times;
    for (const double speed : {30.0, 25.0})
        for (const double seconds : {0.0, 1.2, 3.2, 96.0, 1000.0, 3600.0, 10080.0, 36000.0,
                                     86400.0, 7 * 86400.0, 30 * 86400.0, year})
            for (int frame = 0; frame < 10; ++frame)
                times.push_back(static_cast<float>((seconds + frame / 60.0) * speed));
    std::mt19937 random(27);
    std::uniform_real_distribution<double> running(0.0, year);
    for (int n = 0; n < 200; ++n) times.push_back(static_cast<float>(running(random) * 30.0));
    return times;
}

// The quotient by a constant as a text writes it, "plasma_quotient(" +
// dividend + "," + y + "," followed by the inverse, high and low halves: the
// constants read back, or all zero where the text has no such quotient.
ConstantDivisor written_divisor(const std::string& text, const std::string& dividend,
                                const std::string& y) {
    const std::string start = "plasma_quotient(" + dividend + "," + y + ",";
    const size_t at = text.find(start);
    if (at == std::string::npos) return {0.0f, 0.0f, 0.0f, 0.0f};
    float inverse = 0.0f, high = 0.0f, low = 0.0f;
    std::sscanf(text.c_str() + at + start.size(), "%g,%g,%g)", &inverse, &high, &low);
    return {std::strtof(y.c_str(), nullptr), inverse, high, low};
}

// The written constants are the ones the check evaluates the quotient with.
void expect_written_divisor(const std::string& text, const std::string& dividend,
                            const std::string& y, const char* program) {
    const ConstantDivisor written = written_divisor(text, dividend, y);
    const ConstantDivisor wanted = constant_divisor(std::strtof(y.c_str(), nullptr));
    EXPECT_EQ(bits(written.inverse), bits(wanted.inverse)) << program << " " << dividend << "/" << y;
    EXPECT_EQ(bits(written.high), bits(wanted.high)) << program << " " << dividend << "/" << y;
    EXPECT_EQ(bits(written.low), bits(wanted.low)) << program << " " << dividend << "/" << y;
    EXPECT_NE(written.y, 0.0f) << program << " has no quotient " << dividend << "/" << y;
}

TEST(LicenceCheck, TheTextsCarryTheRewrittenOperations) {
    for (const char* program : {"ripple", "ripple2", "swirl", "swirl2"}) {
        const std::string text = translated(program);
        EXPECT_TRUE(contains(text, "plasma_mod(plasma_quotient((gl_FragCoord.x+a*8.),1.5,"))
            << program;
        expect_written_divisor(text, "(gl_FragCoord.x+a*8.)", "1.5", program);
        EXPECT_TRUE(contains(text, "uint(plasma_mod(float(m),256.,0.00390625))")) << program;
        EXPECT_FALSE(contains(text, "a/")) << program;
        EXPECT_TRUE(contains(text, "a*0.5")) << program;
    }
    for (const char* program : {"ripple", "ripple2"})
        expect_written_divisor(translated(program), "(gl_FragCoord.y+a*4.)", "1.8", program);
    for (const char* program : {"swirl", "swirl2"}) {
        const std::string text = translated(program);
        expect_written_divisor(text, "(gl_FragCoord.y+(a*8.0-a))", "1.8", program);
        // The effect time's quotients are computed once a frame by the page.
        const glsl_es::Translation swirl = translation(program);
        ASSERT_EQ(swirl.frame_values.size(), 2u) << program;
        EXPECT_EQ(swirl.frame_values[0].script, "Math.fround(u.a/Math.fround(200))");
        EXPECT_EQ(swirl.frame_values[1].script, "Math.fround(u.a/Math.fround(60))");
        EXPECT_TRUE(contains(text, "cos(q*p/47.0+plasma_frame0)")) << program;
        EXPECT_TRUE(contains(text, "sin(q+plasma_frame1)")) << program;
    }
    EXPECT_TRUE(contains(translated("ripple"), "uint(plasma_quotient(float(m),5.5,"));
    EXPECT_TRUE(contains(translated("swirl"), "uint(plasma_quotient(float(m),5.75,"));
    EXPECT_TRUE(contains(translated("ripple2"), "uint(floor(plasma_quotient(i,5.5,"));
    EXPECT_TRUE(contains(translated("swirl2"), "uint(floor(plasma_quotient(i,5.75,"));
    expect_written_divisor(translated("ripple"), "float(m)", "5.5", "ripple");
    expect_written_divisor(translated("swirl"), "float(m)", "5.75", "swirl");
    expect_written_divisor(translated("ripple2"), "i", "5.5", "ripple2");
    expect_written_divisor(translated("swirl2"), "i", "5.75", "swirl2");
    const std::string arcs = translated("arcs");
    EXPECT_TRUE(contains(arcs, "plasma_mod((gl_FragCoord.x+a*8.)*0.5,2.,0.5)"));
    EXPECT_TRUE(contains(arcs, "plasma_mod((gl_FragCoord.y+a*4.)*0.5,2.,0.5)"));
}

TEST(LicenceCheck, TheQuotientIsTheCorrectlyRoundedOne) {
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> any_bits;
    long compared = 0;
    for (int n = 0; n < 2000000; ++n) {
        const float x = from_bits(any_bits(random)), y = from_bits(any_bits(random));
        const float want = x / y;
        if (!std::isnormal(x) || !std::isnormal(y) || !std::isnormal(want)) continue;
        ++compared;
        for (const Licence& licence : licences)
            ASSERT_EQ(bits(plasma_quotient(x, y, licence)), bits(want))
                << x << "/" << y << " " << licence.name;
    }
    EXPECT_GT(compared, 500000);
    // Ties to even and whole quotients, where a reciprocal most often errs.
    for (const float y : {1.5f, 1.8f, 5.5f, 5.75f, 3.0f, 60.0f, 200.0f})
        for (uint32_t m = 1; m < 100000; ++m) {
            const float x = static_cast<float>(m) * y;
            for (const float near : {std::nextafter(x, 0.0f), x, std::nextafter(x, 1e30f)})
                ASSERT_EQ(bits(plasma_quotient(near, y, licences[3])), bits(near / y)) << near;
        }
}

// The quotient by a constant rounds as the quotient's significand says,
// whatever the dividend's exponent: every dividend of the two binades
// [1, 4), under the licences that touch it (fused multiply-add; it
// divides nothing), is all there is to it, for each constant the texts
// divide by; then dividends of any sign and magnitude between 1e-30 and
// 1e30 (beyond, it leaves the division to the compiler).
TEST(LicenceCheck, TheQuotientByAConstantIsTheCorrectlyRoundedOne) {
    for (const float y : constant_divisors) {
        const ConstantDivisor divisor = constant_divisor(y);
        for (const Licence& licence : {licences[0], licences[2]})
            for (uint32_t b = bits(1.0f); b < bits(4.0f); ++b) {
                const float x = from_bits(b);
                ASSERT_EQ(bits(plasma_quotient(x, divisor, licence)), bits(x / y))
                    << x << "/" << y << " " << licence.name;
            }
        std::mt19937 random(11);
        std::uniform_int_distribution<uint32_t> any_bits;
        for (int n = 0; n < 200000; ++n) {
            const float x = from_bits(any_bits(random));
            if (!(std::fabs(x) >= 1e-30f && std::fabs(x) <= 1e30f)) continue;
            for (const Licence& licence : licences)
                ASSERT_EQ(bits(plasma_quotient(x, divisor, licence)), bits(x / y))
                    << x << "/" << y << " " << licence.name;
        }
    }
    // A quotient estimated by the reciprocal alone, with no step, errs.
    int differs = 0;
    for (uint32_t b = bits(1.0f); b < bits(2.0f); b += 7) {
        volatile float estimate = from_bits(b) * (1.0f / 1.8f);
        differs += bits(estimate) != bits(from_bits(b) / 1.8f);
    }
    EXPECT_GT(differs, 0);
}

// The effect time divided by a constant, as swirl turns its polar map, and
// halved, as every field moves: at each effect time, the model's quotient.
// The page's script divides in double precision and rounds once
// (Math.fround), which no licence of the shading language touches.
TEST(LicenceCheck, TheEffectTimesQuotientsAreTheModels) {
    const std::vector<float> times = effect_times();
    for (const float a : times) {
        for (const float divisor : {60.0f, 200.0f}) {
            const volatile double script_quotient = static_cast<double>(a) / divisor;
            ASSERT_EQ(bits(static_cast<float>(script_quotient)), bits(a / divisor)) << a;
        }
        volatile float half = a * 0.5f;
        ASSERT_EQ(bits(half), bits(a / 2.0f));
    }
    // Written as a/60, the reciprocal moves them at long running times.
    int moved = 0;
    for (const float a : times) moved += bits(quotient(a, 60.0f, licences[1])) != bits(a / 60.0f);
    EXPECT_GT(moved, 0);
}

struct CheckerForm {
    const char* program;
    float speed;  // rows or columns per unit of effect time
    float cell;
};

// The checker bit as the translated text computes it:
// floor(plasma_mod(plasma_quotient(coordinate+a*speed,cell,...),2.,0.5)), with
// a*7 written as a*8-a, or (arcs) a product with the exact reciprocal of its
// cell of 2.
int translated_checker_bit(float coordinate, float a, const CheckerForm& form,
                           const Licence& licence) {
    float scrolled;
    if (form.speed == 7.0f) {
        volatile float eight = a * 8.0f;
        const float seven = licence.fused_multiply_add ? std::fma(a, 8.0f, -a) : eight - a;
        scrolled = coordinate + seven;
    } else {
        scrolled = multiply_add(a, form.speed, coordinate, licence);
    }
    const float cells = form.cell == 2.0f
                            ? scrolled * 0.5f
                            : plasma_quotient(scrolled, constant_divisor(form.cell), licence);
    return static_cast<int>(std::floor(plasma_mod(cells, 2.0f, 0.5f, licence)));
}

// As written before the rewrite: (coordinate+a*speed)/cell.
int written_checker_bit(float coordinate, float a, const CheckerForm& form,
                        const Licence& licence) {
    const float scrolled = multiply_add(a, form.speed, coordinate, licence);
    return static_cast<int>(std::floor(mod(quotient(scrolled, form.cell, licence), 2.0f, licence)));
}

const CheckerForm checker_forms[] = {
    {"ripple, swirl (columns)", 8.0f, 1.5f}, {"ripple (rows)", 4.0f, 1.8f},
    {"swirl (rows)", 7.0f, 1.8f},            {"arcs (columns)", 8.0f, 2.0f},
    {"arcs (rows)", 4.0f, 2.0f},
};

TEST(LicenceCheck, TheCheckerBitsAreTheModels) {
    const std::vector<float> times = effect_times();
    for (const CheckerForm& form : checker_forms) {
        long written_differs = 0;
        for (const Licence& licence : licences)
            for (const float a : times)
                for (int pixel = 0; pixel < 2560; ++pixel) {
                    const float centre = pixel + 0.5f;
                    const int model = effect_model::checker_bit(centre, a, form.speed, form.cell);
                    ASSERT_EQ(translated_checker_bit(centre, a, form, licence), model)
                        << form.program << " pixel " << pixel << " a " << a << " "
                        << licence.name;
                    written_differs += written_checker_bit(centre, a, form, licence) != model;
                }
        // The forms the rewrite replaced do differ under some licence (a
        // cell of 2 under the division of 2.5 units only).
        EXPECT_GT(written_differs, 0) << form.program;
    }
}

// The quantisation as the translated texts write it, floor-first
// uint(plasma_quotient(float(m),k,...)) and divide-first
// uint(floor(plasma_quotient(i,k,...))), each wrapped by
// uint(plasma_mod(float(m),256.,0.00390625)), against the model's index.
TEST(LicenceCheck, TheQuantisationIsTheModels) {
    for (const float divisor : {5.5f, 5.75f}) {
        const effect_model::Quantisation floor_first{effect_model::QuantisationOrder::floor_first,
                                                     divisor};
        const effect_model::Quantisation divide_first{
            effect_model::QuantisationOrder::divide_first, divisor};
        std::vector<float> raw_values;
        for (uint32_t whole = 0; whole < (1u << 18); ++whole) raw_values.push_back(whole + 0.5f);
        for (uint32_t n = 0; n < 200000; ++n) {
            const float exact = static_cast<float>(n) * divisor;
            raw_values.push_back(std::nextafter(exact, 0.0f));
            raw_values.push_back(exact);
            raw_values.push_back(std::nextafter(exact, 1e30f));
        }
        for (const Licence& licence : licences)
            for (const float i : raw_values) {
                const auto wrap = [&licence](uint32_t m) {
                    return static_cast<uint32_t>(
                        plasma_mod(static_cast<float>(m), 256.0f, 0.00390625f, licence));
                };
                const uint32_t m = static_cast<uint32_t>(std::floor(i));
                ASSERT_EQ(wrap(static_cast<uint32_t>(
                              plasma_quotient(static_cast<float>(m), constant_divisor(divisor),
                                              licence))),
                          effect_model::quantise(i, floor_first))
                    << i << " " << licence.name;
                ASSERT_EQ(wrap(static_cast<uint32_t>(std::floor(
                              plasma_quotient(i, constant_divisor(divisor), licence)))),
                          effect_model::quantise(i, divide_first))
                    << i << " " << licence.name;
            }
    }
}

// plasma_turns and plasma_wave (tools/web/exact_trigonometry.h) step for
// step, their products and sums as a compiler under the licence may do
// them; reduced only by k quarter turns when whole_turns is false, as the
// functions did before they took n.
struct SinCos {
    float sin, cos;
};

SinCos plasma_sin_cos(float x, const Licence& licence, bool whole_turns = true) {
    const float n = whole_turns
        ? std::floor(multiply_add(x, 0.00015542474284302443f, 0.5f, licence)) * 4096.0f
        : 0.0f;
    volatile float y = x - n * 1.5703125f;
    y = y - n * 0.00048351287841796875f;
    const volatile float t = n * 3.13855707645416259765625e-7f;
    const float k = std::floor(multiply_add(y - t, 0.63661974668502808f, 0.5f, licence));
    volatile float w = y - k * 1.5703125f;
    w = w - t;
    w = w - k * 0.0004837512969970703125f;
    volatile float tail_k = k * 7.5497901264043321e-8f;
    const float r = w - multiply_add(n, 6.0771006282767104e-11f, tail_k, licence);
    const int quadrant = static_cast<int>(k) & 3;
    // plasma_wave: t+t*z*p(z), its coefficients picked by the quadrant.
    const auto wave = [&](int quarter) {
        const bool odd = (quarter & 1) == 1;
        const float z = r * r, t = odd ? 1.0f : r;
        const float p = multiply_add(
            z,
            multiply_add(z,
                         multiply_add(z, odd ? 2.443315711809948e-5f : 0.0f,
                                      odd ? -1.388731625493765e-3f : -1.9515295891e-4f, licence),
                         odd ? 4.166664568298827e-2f : 8.3321608736e-3f, licence),
            odd ? -0.5f : -1.6666654611e-1f, licence);
        volatile float tz = t * z;
        const float v = multiply_add(tz, p, t, licence);
        return quarter >= 2 ? -v : v;
    };
    return {wave(quadrant), wave((quadrant + 1) & 3)};
}

// The error allowed against sin and cos in double precision: two units in
// the last place of the result, and 2^-29 (2e-9) near zero, where the texts'
// products by a few hundred leave it far below a palette step.
bool near(float value, double want) {
    int exponent = 0;
    std::frexp(want, &exponent);
    return std::fabs(value - want) <= std::ldexp(2.0, exponent - 24) + std::ldexp(1.0, -29);
}

// The largest argument the texts give sin and cos after a year of running
// is arcs' e*g*5, about 0.123 times the effect time (at speed 25, 9.7e7).
// Every 199th single-precision number up to 2.1e8, of either sign, under
// each licence: sin and cos within two units in the last place.
TEST(LicenceCheck, TheTrigonometryHoldsForAYearsArguments) {
    const std::string text = glsl_es::exact_trigonometry;
    for (const char* statement :
         {"float n=floor(x*0.00015542474284302443+0.5)*4096.0;",
          "float y=(x-n*1.5703125)-n*0.00048351287841796875;",
          "float t=n*3.13855707645416259765625e-7;",
          "float k=floor((y-t)*0.63661974668502808+0.5);",
          "float w=((y-k*1.5703125)-t)-k*0.0004837512969970703125;",
          "quadrant=int(k)&3;",
          "return w-(n*6.0771006282767104e-11+k*7.5497901264043321e-8);",
          "float p=(odd?-0.5:-1.6666654611e-1)+z*((odd?4.166664568298827e-2:8.3321608736e-3)+"
          "z*((odd?-1.388731625493765e-3:-1.9515295891e-4)+z*(odd?2.443315711809948e-5:0.0)));",
          "float v=t+t*z*p;", "return quadrant>=2?-v:v;",
          "float plasma_sin(float x){int q;float r=plasma_turns(x,q);return plasma_wave(r,q);}",
          "float plasma_cos(float x){int q;float r=plasma_turns(x,q);return plasma_wave(r,(q+1)&3);}"})
        EXPECT_TRUE(contains(text, statement)) << statement;
    const float largest = 2.1e8f;
    EXPECT_GT(largest, 0.123 * year * 25.0);
    for (const Licence& licence : licences) {
        if (licence.reciprocal_division || licence.division_units_off != 0) continue;
        for (uint32_t b = 0; from_bits(b) < largest; b += 199)
            for (const float x : {from_bits(b), -from_bits(b)}) {
                const SinCos value = plasma_sin_cos(x, licence);
                ASSERT_TRUE(near(value.sin, std::sin(static_cast<double>(x))))
                    << "sin " << x << " " << value.sin << " " << licence.name;
                ASSERT_TRUE(near(value.cos, std::cos(static_cast<double>(x))))
                    << "cos " << x << " " << value.cos << " " << licence.name;
            }
    }
    // Reduced by k alone, as before, arguments above 1e5 fail.
    int failed = 0;
    for (float x = 1e5f; x < largest; x *= 1.001f)
        failed += !near(plasma_sin_cos(x, licences[0], false).sin, std::sin(static_cast<double>(x)));
    EXPECT_GT(failed, 1000);
}

// plasma_divided (tools/web/exact_division.h) step for step: the unsigned
// quotient by a constant from floats and products. No licence touches it
// (its products meet no sum, and it divides nothing); it must be exact.
uint32_t plasma_divided(uint32_t m, uint32_t d, float inverse) {
    volatile float estimate = static_cast<float>(m) * inverse;
    uint32_t q = static_cast<uint32_t>(estimate);
    volatile float correction =
        static_cast<float>(static_cast<int32_t>(m - q * d)) * inverse;
    q = static_cast<uint32_t>(static_cast<int32_t>(q) +
                              static_cast<int32_t>(std::floor(correction)));
    const int32_t r = static_cast<int32_t>(m - q * d);
    return r < 0 ? q - 1u : r >= static_cast<int32_t>(d) ? q + 1u : q;
}

// arcs divides its index by 5u: every index below 2^24, then spread ones
// and the neighbours of whole multiples up to 2^32, for it and other
// divisors.
TEST(LicenceCheck, TheUnsignedQuotientIsExact) {
    EXPECT_TRUE(contains(translated("arcs"), "m=plasma_divided(m,5u,0.20000000298023224);"));
    for (const uint32_t d : {5u, 2u, 3u, 7u, 11u, 255u, 1000u}) {
        const float inverse = static_cast<float>(1.0 / d);
        for (uint32_t m = 0; m < (1u << 24); m += d == 5u ? 1u : 13u)
            ASSERT_EQ(plasma_divided(m, d, inverse), m / d) << m << "/" << d;
        std::mt19937 random(d);
        std::uniform_int_distribution<uint32_t> any;
        for (int n = 0; n < 1000000; ++n) {
            const uint32_t m = any(random);
            ASSERT_EQ(plasma_divided(m, d, inverse), m / d) << m << "/" << d;
            const uint32_t whole = m / d * d;
            for (const uint32_t near : {whole - 1u, whole, whole + 1u})
                ASSERT_EQ(plasma_divided(near, d, inverse), near / d) << near << "/" << d;
        }
        for (const uint32_t m : {4294967295u, 4294967294u, 4294967295u / d * d})
            ASSERT_EQ(plasma_divided(m, d, inverse), m / d) << m << "/" << d;
    }
}

}  // namespace
