// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// libFuzzer target on the calculation. Beyond surviving every input, it checks
// what the window relies on:
//  - an answer is either absent or digits, ".", two digits, with an optional
//    leading "-": never "nan", "inf" or an exponent;
//  - a ratio of 0, a negative one or one that is not finite has no answer;
//  - a character that cannot continue a number, appended to a text, changes
//    nothing of its answer;
//  - the leading number is the very double that the C library's strtod reads
//    from the same characters (the fuzzer runs in the "C" locale);
//  - describeEntry gives the same answer as centsAnswer; its exact ratio, in
//    lowest terms, agrees with the answer's value to the rounding of the
//    32-bit steps that made it; its near ratios lie within the window, in
//    the rule's order; its step offsets are at most half a step.
#include "calc/cents.h"
#include "calc/description.h"
#include "calc/getval.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>

namespace {

bool wellFormed(const std::string &answer)
{
    std::size_t i = answer.starts_with('-') ? 1 : 0;
    const std::size_t digits = i;
    while (i < answer.size() && answer[i] >= '0' && answer[i] <= '9')
        ++i;
    if (i == digits || answer.size() != i + 3 || answer[i] != '.')
        return false;
    const char a = answer[i + 1], b = answer[i + 2];
    return a >= '0' && a <= '9' && b >= '0' && b <= '9';
}

void check(bool ok, const char *what, std::string_view text)
{
    if (ok)
        return;
    std::fprintf(stderr, "property broken: %s, for a text of %zu characters\n", what, text.size());
    std::abort();
}

std::uint64_t oddPart(std::uint64_t x)
{
    while (x % 2 == 0)
        x /= 2;
    return x;
}

void checkDescription(const std::string &text, const std::optional<calc::Answer> &answer)
{
    const calc::Description description = calc::describeEntry(text);
    check(description.answer == answer, "describeEntry's answer is not centsAnswer's", text);
    check(answer.has_value() == (description.whyNoAnswer == calc::NoAnswer::None),
          "no answer without a reason, or a reason with an answer", text);
    if (!answer) {
        check(!description.exact && description.near.empty() && description.steps.empty(),
              "words on an interval without an answer", text);
        return;
    }

    if (const auto &exact = description.exact) {
        check(exact->denominator > 0 && std::gcd(exact->numerator, exact->denominator) == 1,
              "the exact ratio is not in lowest terms", text);
        // Every number and every step of the chain rounds to a float once:
        // at most 2^-24 relatively each, and there are at most as many of
        // them as characters, twice.
        const double exactValue =
            static_cast<double>(exact->numerator) / static_cast<double>(exact->denominator);
        const double roundings = 2.0 * static_cast<double>(text.size() + 1);
        check(std::fabs(static_cast<double>(answer->ratio) / exactValue - 1.0) <=
                  roundings * 0x1p-24,
              "the exact ratio is not the answer's value to 32-bit rounding", text);
    }

    const auto &near = description.near;
    for (std::size_t i = 0; i < near.size(); ++i) {
        check(std::fabs(near[i].offset) <= calc::NearRule::kWindowCents,
              "a near ratio outside the window", text);
        if (i == 0)
            continue;
        const std::uint64_t previous =
            oddPart(near[i - 1].numerator) * oddPart(near[i - 1].denominator);
        const std::uint64_t current = oddPart(near[i].numerator) * oddPart(near[i].denominator);
        check(previous < current || (previous == current &&
                                     std::fabs(near[i - 1].offset) <= std::fabs(near[i].offset)),
              "near ratios out of order", text);
    }

    for (const calc::EqualStep &step : description.steps) {
        check(std::fabs(step.offset) <= 600.0 / step.divisions * (1.0 + 1e-9),
              "a step offset beyond half a step", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const float ratio = calc::getval(text);
    const auto answer = calc::centsAnswer(text);

    if (answer) {
        check(wellFormed(answer->text), "answer is not digits with two decimals", text);
        check(answer->ratio == ratio, "the answer's ratio is not getval's", text);
        check(answer->text == calc::formatCents(answer->cents),
              "the answer's text is not its cents rounded", text);
    }
    if (ratio == 0.0f || ratio < 0.0f || !std::isfinite(ratio))
        check(!answer, "an answer for a ratio of 0, below 0 or not finite", text);

    for (const char ender : {'x', ',', ' ', '\n'}) {
        check(calc::centsAnswer(text + ender) == answer,
              "an appended character that ends a number changed the answer", text);
    }

    checkDescription(text, answer);

    std::size_t length = 0;
    const double number = calc::leadingNumber(text, &length);
    check(length <= text.size(), "the leading number is longer than the text", text);
    if (length > 0) {
        const std::string prefix = text.substr(0, length);
        check(number == std::strtod(prefix.c_str(), nullptr),
              "the leading number differs from strtod's reading", text);
    }
    return 0;
}
