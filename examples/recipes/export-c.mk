# SPDX-License-Identifier: MIT
# A font source drawn for dotasm as a C header for a firmware build,
# out/ank_font.h (const unsigned char ank_font[], indexed by code from
# ANK_FONT_FIRST), and an object holding it, out/ank_font.o:
#   make -f examples/recipes/export-c.mk FONT=font.txt
# with dotfont and a C compiler on PATH (or named: DOTFONT=... CC=...).
# The drawing is checked first: a warning stops the build.
.DELETE_ON_ERROR:

FONT = font.txt
OUT = out
DOTFONT = dotfont
CC = cc

$(OUT)/ank_font.o: $(OUT)/ank_font.h
	echo '#include "ank_font.h"' | $(CC) -Wall -Wextra -pedantic -c -x c -I$(OUT) -o $@ -

$(OUT)/ank_font.h: $(FONT)
	mkdir -p $(@D)
	$(DOTFONT) check --werror $<
	$(DOTFONT) export -f c --name ank_font -o $@ $<
