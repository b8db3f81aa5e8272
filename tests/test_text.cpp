// SPDX-License-Identifier: MIT
// The helpers of the tests that need no process of their own: texts and
// whole files. They are built on every platform.
#include "test_support.h"

#include <fstream>
#include <iterator>

// Builds byte-exact expected texts and reads and writes whole files in binary mode, so line ends
// are not translated on the way. The Shift-JIS pairs from cells go into zero_lines, which
// zero_source and zero_block join and pass through dos. These constants are initialised in order
// of definition, so zero_lines has to stay ahead of the other two.
std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty file does.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path &path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string echo(const std::vector<std::string> &lines)
{
    std::string out;
    // The colour reset follows the line's own newline, whereas message puts its newline after the
    // reset.
    for (const std::string &line : lines)
        out += "\033[34m" + line + "\033[m";
    return out;
}

std::string cells(std::string_view pattern)
{
    std::string out;
    for (char c : pattern)
        out += c == '#' ? "\x81\x97" : "\x81\x40";
    return out;
}

std::string block(const std::vector<std::string> &rows, std::string_view bytes, std::string_view header)
{
    std::string out = "\n";
    // Rows and header must bring their own newlines, as none is added here.
    for (const std::string &row : rows)
        out += "\t\t; " + row;
    return out + "\t.DATA.B\t" + std::string(bytes) + "\t; " + std::string(header);
}

std::string message(std::string_view text)
{
    return "\033[31m" + std::string(text) + "\033[m\n";
}

const std::vector<std::string> zero_lines = {
    ":30\n",
    cells("..###...") + "; 0\n",
    cells(".#...#..") + "; 1\n",
    cells(".#..##..") + "; 2\n",
    cells(".#.#.#..") + "; 3\n",
    cells(".##..#..") + "; 4\n",
    cells(".#...#..") + "; 5\n",
    cells("..###...") + "; 6\n",
    cells("........") + "; 7\n",
};
const std::string zero_source = dos(zero_lines[0] + zero_lines[1] + zero_lines[2] + zero_lines[3] +
                                    zero_lines[4] + zero_lines[5] + zero_lines[6] + zero_lines[7] +
                                    zero_lines[8]);
// The leftmost cell is bit 0 of its byte: "..###..." sets bits 2, 3 and 4, so 4 + 8 + 16 = 28,
// H'01C.
const std::string zero_block = dos(
    "\n"
    "\t\t; " + zero_lines[1] + "\t\t; " + zero_lines[2] + "\t\t; " + zero_lines[3] +
    "\t\t; " + zero_lines[4] + "\t\t; " + zero_lines[5] + "\t\t; " + zero_lines[6] +
    "\t\t; " + zero_lines[7] + "\t\t; " + zero_lines[8] +
    "\t.DATA.B\tH'01C,H'022,H'032,H'02A,H'026,H'022,H'01C,H'000\t; :30\n");

