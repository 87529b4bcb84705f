// SPDX-License-Identifier: GPL-3.0-or-later
// The slowest inputs the input line can hold, evaluated and formatted as on a
// keystroke. The window evaluates on every change of the text, so each must
// stay far inside one frame: the budget is 1 ms per evaluation with its six
// texts, and each benchmark's label says whether it kept to it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/evaluator.h"
#include "numfmt/result_format.h"

namespace {

constexpr double BudgetSeconds = 1e-3;

std::string Repeat(std::string_view piece, int times, std::string_view joint) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        if (i > 0) out += joint;
        out += piece;
    }
    return out;
}

void Keystroke(benchmark::State& state, std::string text) {
    ResultTextArray texts;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const EvaluateResult r = Evaluate(text);
        if (!r.errorFlag) FormatResults(r.value, texts);
        benchmark::DoNotOptimize(texts);
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    double each = spent.count() / static_cast<double>(state.iterations());
    state.SetLabel(each <= BudgetSeconds ? "within the 1 ms budget" : "OVER the 1 ms budget");
}

// 'FACT 1754' (the longest loop of the function library) as often as the line
// holds, the power loop at its longest, exponentials at the edge of the range,
// denormal results, the longest decimal literal and the deepest nesting.
const struct {
    const char* name;
    std::string text;
} SlowInputs[] = {
    {"fact1754x12", Repeat("FACT 1754", 12, "/")},
    {"fact1754-alternating", "FACT 1754" + Repeat("/FACT 1754*FACT 1754", 12, "")},
    {"power-loop", Repeat("1.0000000001^2147483646", 10, "+")},
    {"exp-edge", Repeat("EXP 11356.5", 20, "/")},
    {"sinh-edge", Repeat("SH 11356", 25, "/")},
    {"denormals", Repeat("2^-16440*2^-5", 18, "+")},
    {"digits254", std::string(254, '9')},
    {"fraction254", "0." + std::string(251, '0') + "1"},
    {"nesting19", std::string(19, '(') + "1" + std::string(19, ')')},
    {"functions", Repeat("SIN COS TAN ATAN SQRT LN EXP ", 8, "") + "1"},
};

const bool Registered = [] {
    for (const auto& input : SlowInputs)
        benchmark::RegisterBenchmark((std::string("SlowInput/") + input.name).c_str(), Keystroke,
                                     input.text);
    return true;
}();

} // namespace
