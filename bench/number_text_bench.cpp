// The number texts on the values exports meet: one text per iteration, so the time per
// iteration is the time per text. printf and std::to_chars run on the same values for scale.

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/number_text/number_text.h"
#include "tests/support/number_texts.h"

namespace {

constexpr std::size_t kValueCount = 1 << 14;  // a power of two, cycled through

// Float cells of an elevation raster, widened to double as the writers receive them.
const std::vector<double>& FloatCells() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<float> elevation(-500.0F, 4500.0F);
        std::vector<double> v;
        for (std::size_t i = 0; i < kValueCount; ++i) v.push_back(elevation(random));
        return v;
    }();
    return values;
}

// Float cells of small fractions (porosities, reflectances), widened.
const std::vector<double>& FloatFractions() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(12);
        std::uniform_real_distribution<float> fraction(0.0F, 1.0F);
        std::vector<double> v;
        for (std::size_t i = 0; i < kValueCount; ++i) v.push_back(fraction(random));
        return v;
    }();
    return values;
}

// Cell-centre eastings and northings of a 25 m grid: six and seven digits with halves.
const std::vector<double>& Coordinates() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            const double cell = static_cast<double>(i % 4096);
            v.push_back(i % 2 == 0 ? 500000.0 + cell * 25.0 + 12.5 : 4000000.0 - cell * 25.0 - 12.5);
        }
        return v;
    }();
    return values;
}

// Doubles of every magnitude: uniform over the bit patterns.
const std::vector<double>& EveryMagnitude() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(13);
        std::vector<double> v;
        while (v.size() < kValueCount) {
            const auto value = std::bit_cast<double>(random());
            if (std::isfinite(value)) v.push_back(value);
        }
        return v;
    }();
    return values;
}

using Values = const std::vector<double>& (*)();

// Each text is appended to a line: ours written at a pointer into a TextLine's room, as the exports
// write theirs into a batch's memory; the C and C++ libraries' texts to a string.
template <class Line>
void RunText(benchmark::State& state, void (*append)(Line&, double, std::string_view), Values values_of) {
    const std::vector<double>& values = values_of();
    Line line;
    std::size_t i = 0;
    for (auto _ : state) {
        line.Clear();
        append(line, values[i], ".");
        i = (i + 1) & (kValueCount - 1);
        benchmark::DoNotOptimize(line.View().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

// A string with the TextLine's names for what RunText does with a line.
struct StringLine {
    StringLine() { text.reserve(64); }
    std::string text;
    void Clear() { text.clear(); }
    std::string_view View() const { return text; }
};

void DoubleText(benchmark::State& state, Values values) {
    RunText<support::TextLine>(state, support::AppendDoubleText, values);
}
void ZmapValueText(benchmark::State& state, Values values) {
    RunText<support::TextLine>(state, support::AppendZmapValueText, values);
}

// A batch of cell texts per iteration, as the ZMAP grid (five ZMAP value texts, a blank before
// each) and GXF (eight double texts, a blank after each) write their lines; the time per item is
// the time per text.
template <std::size_t kBatch>
void RunCellTexts(benchmark::State& state, tallowmere::CellTextForm form, Values values_of) {
    const std::vector<double>& values = values_of();
    const tallowmere::NullTest null(-9999.0);
    support::TextLine line;
    std::size_t i = 0;
    for (auto _ : state) {
        line.Clear();
        support::AppendCellTexts(line, std::span(values.data() + i, kBatch), form, null);
        i += kBatch;
        if (i + kBatch > kValueCount) i = 0;
        benchmark::DoNotOptimize(line.View().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBatch));
}

constexpr tallowmere::CellTextForm kZmapNodes{tallowmere::CellTextForm::Number::ZmapValue, "0.10000000E+31",
                                              tallowmere::CellTextForm::Blank::Before};
constexpr tallowmere::CellTextForm kGxfPoints{tallowmere::CellTextForm::Number::Double, "-1e32",
                                              tallowmere::CellTextForm::Blank::After};

void ZmapNodeTexts(benchmark::State& state, Values values) { RunCellTexts<5>(state, kZmapNodes, values); }
void GxfPointTexts(benchmark::State& state, Values values) { RunCellTexts<8>(state, kGxfPoints, values); }

void PrintfG15(StringLine& out, double value, std::string_view) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.15G", value);
    if (length > 0) out.text.append(text, static_cast<std::size_t>(length));
}

void PrintfE8(StringLine& out, double value, std::string_view) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.8E", value);
    if (length > 0) out.text.append(text, static_cast<std::size_t>(length));
}

void ToCharsE8(StringLine& out, double value, std::string_view) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 8);
    if (result.ec == std::errc{}) out.text.append(text, static_cast<std::size_t>(result.ptr - text));
}

void PrintfDoubleText(benchmark::State& state, Values values) { RunText<StringLine>(state, PrintfG15, values); }
void PrintfZmapValueText(benchmark::State& state, Values values) { RunText<StringLine>(state, PrintfE8, values); }
void ToCharsZmapValueText(benchmark::State& state, Values values) { RunText<StringLine>(state, ToCharsE8, values); }

#define TEXT_BENCHMARKS(form)                                 \
    BENCHMARK_CAPTURE(form, float_cells, FloatCells);         \
    BENCHMARK_CAPTURE(form, float_fractions, FloatFractions); \
    BENCHMARK_CAPTURE(form, coordinates, Coordinates);        \
    BENCHMARK_CAPTURE(form, every_magnitude, EveryMagnitude)

TEXT_BENCHMARKS(DoubleText);
TEXT_BENCHMARKS(ZmapValueText);
TEXT_BENCHMARKS(ZmapNodeTexts);
TEXT_BENCHMARKS(GxfPointTexts);
TEXT_BENCHMARKS(PrintfDoubleText);
TEXT_BENCHMARKS(PrintfZmapValueText);
TEXT_BENCHMARKS(ToCharsZmapValueText);

void WholeNumberText(benchmark::State& state) {
    std::string line;
    line.reserve(64);
    std::int32_t value = 0;
    for (auto _ : state) {
        line.clear();
        tallowmere::AppendWholeNumberText(line, value);
        value = (value + 7919) % 10000000;
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WholeNumberText);

void SignPositionText(benchmark::State& state) {
    std::string line;
    line.reserve(64);
    std::int32_t value = -5000;
    for (auto _ : state) {
        line.clear();
        tallowmere::AppendSignPositionText(line, value);
        value = value > 5000 ? -5000 : value + 37;
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SignPositionText);

void DateAndTimeText(benchmark::State& state) {
    const platform::UserLocale english;
    std::string line;
    line.reserve(64);
    for (auto _ : state) {
        line.clear();
        tallowmere::AppendDateText(line, {2005, 2, 22}, english);
        tallowmere::AppendTimeText(line, {9, 5});
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DateAndTimeText);

}  // namespace
