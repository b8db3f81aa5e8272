// The fast line-end scan agrees with the portable one and with a plain
// search, wherever the CR or LF falls in a word.
#include "line_scan.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

std::size_t plain_search(const std::string &bytes, std::size_t from)
{
    std::size_t at = bytes.find_first_of("\r\n", from);
    return at == std::string::npos ? bytes.size() - from : at - from;
}

TEST(LineScan, AgreesWithAPlainSearchOnRandomBytes)
{
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; round++) {
        std::string bytes(next() % 80, '\0');
        for (char &c : bytes) {
            std::uint32_t r = next() >> 24;
            c = r < 8 ? '\r' : r < 16 ? '\n' : static_cast<char>(r);
        }
        for (std::size_t from = 0; from <= bytes.size(); from++) {
            std::size_t expected = plain_search(bytes, from);
            const char *p = bytes.data() + from;
            std::size_t n = bytes.size() - from;
            ASSERT_EQ(line_scan::find_cr_or_lf(p, n), expected) << round << " " << from;
            ASSERT_EQ(line_scan::find_cr_or_lf_portable(p, n), expected) << round << " " << from;
        }
    }
}

} // namespace
