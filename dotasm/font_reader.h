// SPDX-License-Identifier: MIT
// The reading loop: font source lines in, one glyph block per glyph out.
#pragma once

struct dos_input;
struct dos_output;

enum class font_result { end_of_input, read_error, write_error };

// The glyph-at-a-time paths are there for speed alone: a test that runs
// both ways compares them with the line-by-line loop.
enum class reading_paths { all, line_by_line };

// Reads the font source to its end, echoing every line to the console and
// writing a block to fp_o for every complete glyph. Stops early when the
// input cannot be read or fp_o cannot be written.
font_result read_font(dos_input &fp_i, dos_output &fp_o, dos_output &console,
                      reading_paths paths = reading_paths::all);
