// SPDX-License-Identifier: MIT
// The fast line-end scans agree with the portable ones and with a plain
// search, wherever a CR or LF falls in a word or a block.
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

// The bits a plain loop gives for a block.
line_scan::block_bits plain_block(const std::string &bytes)
{
    line_scan::block_bits bits;
    for (std::size_t i = 0; i < line_scan::block_size; i++) {
        bits.crs |= std::uint64_t{bytes[i] == '\r'} << i;
        bits.lfs |= std::uint64_t{bytes[i] == '\n'} << i;
    }
    return bits;
}

void expect_block_bits(const std::string &bytes, const std::string &what)
{
    line_scan::block_bits expected = plain_block(bytes);
    for (line_scan::block_bits got : {line_scan::scan_block(bytes.data()), line_scan::scan_block_portable(bytes.data())}) {
        ASSERT_EQ(got.crs, expected.crs) << what;
        ASSERT_EQ(got.lfs, expected.lfs) << what;
    }
}

// Every position of a CR, an LF or both, among bytes that differ from them
// in one bit or have the high bit set, which a careless word trick confuses.
TEST(LineScan, BlockBitsHoldEveryCrAndLfWhereverItStands)
{
    for (char filler : {'a', '\0', '\x0B', '\x0C', '\x0E', '\x8A', '\x8D', '\xFF'}) {
        for (std::size_t at = 0; at < line_scan::block_size; at++) {
            for (const char *marks : {"\n", "\r", "\r\n", "\n\r"}) {
                std::string bytes(line_scan::block_size, filler);
                for (std::size_t i = 0; marks[i] && at + i < bytes.size(); i++)
                    bytes[at + i] = marks[i];
                expect_block_bits(bytes, "at " + std::to_string(at) + " filler " + std::to_string(filler));
            }
        }
    }
}

TEST(LineScan, BlockBitsAgreeWithAPlainLoopOnRandomBytes)
{
    std::uint32_t state = 987;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 5000; round++) {
        std::string bytes(line_scan::block_size, '\0');
        for (char &c : bytes) {
            std::uint32_t r = next() >> 24;
            c = r < 24 ? '\r' : r < 48 ? '\n' : static_cast<char>(r);
        }
        expect_block_bits(bytes, "round " + std::to_string(round));
    }
}

} // namespace
