// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
// libFuzzer target on the calculation. Beyond surviving every input, it checks
// what the window relies on:
//  - an answer is either absent or digits, ".", two digits, with an optional
//    leading "-": never "nan", "inf" or an exponent;
//  - a ratio of 0, a negative one or one that is not finite has no answer;
//  - a character that cannot continue a number, appended to a text, changes
//    nothing of its answer;
//  - the leading number is the very double that the C library's strtod reads
//    from the same characters (the fuzzer runs in the "C" locale).
#include "calc/cents.h"
#include "calc/getval.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
