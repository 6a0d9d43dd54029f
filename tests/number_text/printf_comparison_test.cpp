// Every number text against the C library's printf, which is exact, over a few million values of
// every kind that matters: all magnitudes, subnormals, widened floats, integers, coordinates and
// values at or next to the halfway point of the last digit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "export/number_text/number_text.h"
#include "tests/number_text/printf_reference.h"
#include "tests/number_text/value_samples.h"
#include "tests/support/number_texts.h"

namespace tallowmere {
namespace {

using support::AppendZmapValueText;

#ifdef TALLOWMERE_FEWER_NUMBER_SAMPLES
constexpr std::size_t kSamplesPerKind = 100000;
#else
constexpr std::size_t kSamplesPerKind = 400000;
#endif

struct SampleKind {
    const char* name;
    std::function<std::vector<double>()> values;
};

std::vector<SampleKind> AllKinds() {
    namespace samples = testing_samples;
    auto counted = [](std::vector<double> (*generate)(std::size_t)) {
        return [generate] { return generate(kSamplesPerKind); };
    };
    return {
        {"AnyFiniteBits", counted(samples::AnyFiniteBits)},
        {"Subnormals", counted(samples::Subnormals)},
        {"WidenedFloats", counted(samples::WidenedFloats)},
        {"CellValues", counted(samples::CellValues)},
        {"Integers", counted(samples::Integers)},
        {"Coordinates", counted(samples::Coordinates)},
        {"HalfwayLooking", counted(samples::HalfwayLooking)},
        {"ExactTies", counted(samples::ExactTies)},
        {"DenseFloats", counted(samples::DenseFloats)},
        {"FloatTies", counted(samples::FloatTies)},
        {"PowersOfTenAndLimits", samples::PowersOfTenAndLimits},
    };
}

struct TextForm {
    const char* name;
    void (*append)(std::string&, double, std::string_view);
    std::string (*reference)(double, std::string_view);
};

constexpr TextForm kForms[] = {
    {"double text", AppendDoubleText, testing_reference::PrintfDoubleText},
    {"ZMAP value text", AppendZmapValueText, testing_reference::PrintfZmapValueText},
};

// The separators take turns, so that every kind meets a point, a comma and a two-byte one.
constexpr std::string_view kSeparators[] = {".", ",", "\xd9\xab"};

void PrintTo(const SampleKind& kind, std::ostream* os) { *os << kind.name; }

class PrintfComparison : public testing::TestWithParam<SampleKind> {};

// The mismatches of values[begin, end), at most ten of them described.
std::vector<std::string> MismatchesIn(const std::vector<double>& values, std::size_t begin, std::size_t end) {
    std::vector<std::string> mismatches;
    std::string text;
    for (std::size_t i = begin; i < end && mismatches.size() < 10; ++i) {
        const double value = values[i];
        const std::string_view separator = kSeparators[i % std::size(kSeparators)];
        for (const TextForm& form : kForms) {
            text.clear();
            form.append(text, value, separator);
            const std::string expected = form.reference(value, separator);
            if (text != expected) {
                char exact[40];
                std::snprintf(exact, sizeof exact, "%a", value);
                mismatches.push_back(std::string(form.name) + " of " + exact + " (separator \"" +
                                     std::string(separator) + "\"): \"" + text + "\", printf gives \"" + expected +
                                     "\"");
            }
        }
    }
    return mismatches;
}

// printf takes over a microsecond per text, so the values are shared out among threads.
TEST_P(PrintfComparison, EveryTextHasPrintfsDigits) {
    const std::vector<double> values = GetParam().values();
    const std::size_t thread_count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t share = (values.size() + thread_count - 1) / thread_count;
    std::vector<std::vector<std::string>> mismatches(thread_count);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            mismatches[t] =
                MismatchesIn(values, std::min(values.size(), t * share), std::min(values.size(), (t + 1) * share));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::vector<std::string>& found : mismatches) {
        for (const std::string& mismatch : found) ADD_FAILURE() << mismatch;
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PrintfComparison, testing::ValuesIn(AllKinds()),
                         [](const testing::TestParamInfo<SampleKind>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace tallowmere
