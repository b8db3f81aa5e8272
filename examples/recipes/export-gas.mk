# SPDX-License-Identifier: MIT
# A font source drawn for dotasm as GNU as source, out/ank_font.s (the
# label ank_font, a .byte line a glyph from the font's lowest code to its
# highest), and its object, out/ank_font.o, with any binutils' as:
#   make -f examples/recipes/export-gas.mk FONT=font.txt AS=h8300-hms-as
# with dotfont and the assembler on PATH. The drawing is checked first: a
# warning stops the build.
.DELETE_ON_ERROR:

FONT = font.txt
OUT = out
DOTFONT = dotfont
AS = as
SECTION = .rodata

$(OUT)/ank_font.o: $(OUT)/ank_font.s
	$(AS) -o $@ $<

$(OUT)/ank_font.s: $(FONT)
	mkdir -p $(@D)
	$(DOTFONT) check --werror $<
	$(DOTFONT) export -f gas --name ank_font --section $(SECTION) -o $@ $<
