// Quantisation and fold near the palette's band limits, in both orders.
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/model/colouring_stage.h"
#include "effects/model/quantisation.h"

namespace effect_model {
namespace {

struct Outcome {
    uint32_t index;
    float folded;
    PaletteBand band;
};

struct BandRow {
    float raw;
    Outcome floor_first;
    Outcome divide_first;
};

struct BandTable {
    std::string name;
    float divisor;
    QuantisationOrder floor_order;
    std::vector<BandRow> rows;
};

constexpr PaletteBand dark = PaletteBand::dark;
constexpr PaletteBand ramp = PaletteBand::ramp;
constexpr PaletteBand white = PaletteBand::white;

const std::vector<BandRow> ripple_rows = {
    {0.0f, {0, 0, dark}, {0, 0, dark}},
    {5.7f, {0, 0, dark}, {1, 1, dark}},
    {21.9f, {3, 3, dark}, {3, 3, dark}},
    {23.0f, {4, 4, ramp}, {4, 4, ramp}},
    {27.7f, {4, 4, ramp}, {5, 5, ramp}},
    {549.9f, {99, 99, ramp}, {99, 99, ramp}},
    {551.0f, {100, 100, white}, {100, 100, white}},
    {704.0f, {128, 128, white}, {128, 128, white}},
    {858.0f, {156, 100, white}, {156, 100, white}},
    {863.7f, {156, 100, white}, {157, 99, ramp}},
    {864.5f, {157, 99, ramp}, {157, 99, ramp}},
    {870.0f, {158, 98, ramp}, {158, 98, ramp}},
};

const std::vector<BandRow> swirl_rows = {
    {0.0f, {0, 0, dark}, {0, 0, dark}},
    {5.8f, {0, 0, dark}, {1, 1, dark}},
    {22.9f, {3, 3, dark}, {3, 3, dark}},
    {23.0f, {4, 4, ramp}, {4, 4, ramp}},
    {28.8f, {4, 4, ramp}, {5, 5, ramp}},
    {574.9f, {99, 99, ramp}, {99, 99, ramp}},
    {575.0f, {100, 100, white}, {100, 100, white}},
    {736.0f, {128, 128, white}, {128, 128, white}},
    {897.0f, {156, 100, white}, {156, 100, white}},
    {902.8f, {156, 100, white}, {157, 99, ramp}},
    {903.0f, {157, 99, ramp}, {157, 99, ramp}},
};

// With a whole divisor the two orders never differ.
const std::vector<BandRow> arcs_rows = {
    {0.0f, {0, 0, dark}, {0, 0, dark}},
    {9.99f, {1, 1, dark}, {1, 1, dark}},
    {19.9f, {3, 3, dark}, {3, 3, dark}},
    {20.0f, {4, 4, ramp}, {4, 4, ramp}},
    {499.9f, {99, 99, ramp}, {99, 99, ramp}},
    {500.0f, {100, 100, white}, {100, 100, white}},
    {640.0f, {128, 128, white}, {128, 128, white}},
    {784.9f, {156, 100, white}, {156, 100, white}},
    {785.0f, {157, 99, ramp}, {157, 99, ramp}},
    {1264.9f, {252, 4, ramp}, {252, 4, ramp}},
    {1265.0f, {253, 3, dark}, {253, 3, dark}},
    {1280.0f, {0, 0, dark}, {0, 0, dark}},
};

void PrintTo(const BandTable& t, std::ostream* os) { *os << t.name; }

class BandLimits : public ::testing::TestWithParam<BandTable> {};

void expect_outcome(float raw, Quantisation quantisation, const Outcome& expected) {
    SCOPED_TRACE(::testing::Message() << "raw value " << raw);
    const uint32_t index = quantise(raw, quantisation);
    EXPECT_EQ(index, expected.index);
    const float folded = fold(index);
    EXPECT_EQ(folded, expected.folded);
    EXPECT_EQ(band_of(folded), expected.band);
}

TEST_P(BandLimits, FloorFirst) {
    const BandTable& table = GetParam();
    for (const BandRow& row : table.rows)
        expect_outcome(row.raw, {table.floor_order, table.divisor}, row.floor_first);
}

TEST_P(BandLimits, DivideFirst) {
    const BandTable& table = GetParam();
    for (const BandRow& row : table.rows)
        expect_outcome(row.raw, {QuantisationOrder::divide_first, table.divisor}, row.divide_first);
}

INSTANTIATE_TEST_SUITE_P(
    Divisors, BandLimits,
    ::testing::Values(
        BandTable{"ripple", 5.5f, QuantisationOrder::floor_first, ripple_rows},
        BandTable{"swirl", 5.75f, QuantisationOrder::floor_first, swirl_rows},
        BandTable{"arcs_integer_division", 5.0f, QuantisationOrder::floor_first_integer, arcs_rows},
        BandTable{"arcs_float_division", 5.0f, QuantisationOrder::floor_first, arcs_rows}),
    [](const ::testing::TestParamInfo<BandTable>& info) { return info.param.name; });

TEST(Fold, MirrorsAt128) {
    const struct {
        uint32_t index;
        float folded;
        PaletteBand band;
    } cases[] = {{128, 128, white}, {129, 127, white}, {157, 99, ramp}, {253, 3, dark}, {255, 1, dark}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(fold(c.index), c.folded);
        EXPECT_EQ(band_of(fold(c.index)), c.band);
    }
}

// A quantised value of 300 wraps to 44 whichever way it was reached.
TEST(Quantise, WrapsModulo256) {
    EXPECT_EQ(quantise(1650.0f, {QuantisationOrder::floor_first, 5.5f}), 44u);
    EXPECT_EQ(quantise(1650.0f, {QuantisationOrder::divide_first, 5.5f}), 44u);
    EXPECT_EQ(quantise(1725.0f, {QuantisationOrder::floor_first, 5.75f}), 44u);
    EXPECT_EQ(quantise(1500.0f, {QuantisationOrder::floor_first_integer, 5.0f}), 44u);
}

// Negative and not-a-number raw values clamp to index 0 in every order; the
// small negatives are where a wrapping conversion would differ most.
TEST(Quantise, NegativeAndNotANumberGiveIndexZero) {
    const float raws[] = {-0.001f, -1.0f, -16.12f, -135.14f, -138.43f, -168.44f, -400.0f, -958.0f,
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    const Quantisation quantisations[] = {{QuantisationOrder::floor_first, 5.5f},
                                          {QuantisationOrder::divide_first, 5.5f},
                                          {QuantisationOrder::floor_first, 5.75f},
                                          {QuantisationOrder::divide_first, 5.75f},
                                          {QuantisationOrder::floor_first_integer, 5.0f}};
    for (const Quantisation& quantisation : quantisations) {
        for (float raw : raws) {
            SCOPED_TRACE(::testing::Message() << "raw " << raw << " divisor " << quantisation.divisor);
            EXPECT_EQ(quantise(raw, quantisation), 0u);
        }
    }
}

TEST(ToUnsigned, DropsFractionAndClampsBelowZero) {
    EXPECT_EQ(to_unsigned(7.99f), 7u);
    EXPECT_EQ(to_unsigned(0.5f), 0u);
    EXPECT_EQ(to_unsigned(-0.5f), 0u);
    EXPECT_EQ(to_unsigned(std::nanf("")), 0u);
    EXPECT_EQ(to_unsigned(1e20f), UINT32_MAX);
}

}  // namespace
}  // namespace effect_model
