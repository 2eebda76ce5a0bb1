// Reading Debian licence files, machine-readable and free-form, and finding
// the copyright line in licence texts.
#include "notices/CopyrightFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notices/CopyrightLine.h"

namespace {

using notices::CopyrightFile;
using notices::CopyrightLine;

// Every case compares the whole Summary through its defaulted equality, so an unexpected upstream
// name fails a case just as a wrong licence does.
TEST(CopyrightFile, MachineReadableFilesGiveTheMainFilesLicenceAndFirstHolder) {
  struct Case {
    const char* name;
    const char* text;
    CopyrightFile::Summary summary;
  };
  const std::vector<Case> cases = {
      {"holders on continuation lines, a debian/ paragraph first",
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: SDL\n"
       "Source: https://www.libsdl.org/\n"
       "\n"
       "Files: debian/*\n"
       "Copyright: 2020 A Packager\n"
       "License: GPL-2+\n"
       "\n"
       "Files: *\n"
       "Copyright:\n"
       " 1997-2023 Sam Lantinga <slouken@libsdl.org>\n"
       " 2012 Raspberry Pi Foundation\n"
       "License: zlib/libpng and zlib-libpng-like-permissive\n"
       " The long text of the licence.\n",
       {"SDL", "zlib/libpng and zlib-libpng-like-permissive",
        "Copyright 1997-2023 Sam Lantinga <slouken@libsdl.org> and others"}},
      {"one holder, years listed",
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: Noto\n\n"
       "Files: *\nCopyright:\n  2010,2012-2020, Google Inc.\nLicense: OFL-1.1\n",
       {"Noto", "OFL-1.1", "Copyright 2010, 2012-2020, Google Inc."}},
      {"no Files: * paragraph: the first one",
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
       "Files: src/*\nCopyright: Copyright (C) 2001 Someone\nLicense: MIT\n",
       {"", "MIT", "Copyright (C) 2001 Someone"}},
  };
  // The expectation does not stop the loop, so one run reports all failing cases by name.
  for (const Case& c : cases) EXPECT_EQ(CopyrightFile::Read(c.text), c.summary) << c.name;
}

// None of these texts has a format field in its first paragraph, so Read searches the whole text
// instead of going by field. The upstream name is not compared here.
TEST(CopyrightFile, FreeFormFilesAreSearchedForTheStatementAndTheLicenceIsToldFromTheText) {
  struct Case {
    const char* name;
    const char* text;
    const char* license;
    const char* copyright;
  };
  const std::vector<Case> cases = {
      {"C library",
       "This is the Debian prepackaged version of the GNU C Library.\n\n"
       "* Most of the GNU C library is under the following copyright:\n\n"
       "    Copyright (C) 1991-2015 Free Software Foundation, Inc.\n\n"
       "    The GNU C Library is free software; you can redistribute it and/or\n"
       "    modify it under the terms of the GNU Lesser General Public\n"
       "    License as published by the Free Software Foundation; either\n"
       "    version 2.1 of the License, or (at your option) any later version.\n",
       "LGPL-2.1+", "Copyright (C) 1991-2015 Free Software Foundation, Inc."},
      {"compiler runtime: years over lines, holder on the next",
       "COPYRIGHT STATEMENTS AND LICENSING TERMS\n\n"
       "GCC is Copyright (C) 1986, 1987, 1988,\n1989, 1990, 2019\nFree Software Foundation, "
       "Inc.\n\n"
       "GCC is free software under the GNU General Public License, version 3.\n"
       "GCC RUNTIME LIBRARY EXCEPTION\n",
       "GPL-3+ with GCC Runtime Library Exception",
       "Copyright (C) 1986-1990, 2019 Free Software Foundation, Inc."},
      {"permissive notice with the word first",
       "Upstream Author: Keith Packard\n\nCopyright:\n\nCopyright \xc2\xa9 2001,2003 Keith "
       "Packard\n\n"
       "Permission to use, copy, modify, distribute, and sell this software\n",
       "HPND-sell-variant", "Copyright \xc2\xa9 2001, 2003 Keith Packard"},
      {"nothing recognisable", "Some words.\n", "", ""},
  };
  for (const Case& c : cases) {
    const CopyrightFile::Summary s = CopyrightFile::Read(c.text);
    EXPECT_EQ(s.license, c.license) << c.name;
    EXPECT_EQ(s.copyright, c.copyright) << c.name;
  }
}

// An empty expected line means that no statement was found in the text.
TEST(CopyrightLine, TemplatesAndMentionsAreNotStatements) {
  struct Case {
    const char* name;
    const char* text;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"Apache appendix template",
       "the copyright owner that is granting the License.\n"
       "   Copyright [yyyy] [name of copyright owner]\n",
       ""},
      {"MIT template", "Copyright (c) <year> <copyright holders>\n", ""},
      {"BSD disclaimer", "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS\n",
       ""},
      {"NOTICE file", "Parse Server\n\nCopyright 2015-present Parse Platform\n\nThis product\n",
       "Copyright 2015-present Parse Platform"},
      {"spaces collapsed", "Copyright (c) 2016, Daniel Wirtz  All rights reserved.\n",
       "Copyright (c) 2016, Daniel Wirtz All rights reserved."},
      {"a sign alone", "\xc2\xa9 2009 Someone\n", "\xc2\xa9 2009 Someone"},
  };
  for (const Case& c : cases) EXPECT_EQ(CopyrightLine::FindIn(c.text), c.line) << c.name;
}

// The function is called directly here, with no search for a statement before it.
TEST(CopyrightLine, YearListsBecomeRanges) {
  struct Case {
    const char* in;
    const char* out;
  };
  // "12345" shows that four digits inside a longer number are no year, while the list after it
  // still shrinks. "2006, Jeremy White" shows that a comma before a name stays where it was, and
  // "1997-2023" that a range already written passes through unchanged.
  const std::vector<Case> cases = {
      {"Copyright 1998, 1999, 2000, 2003 X", "Copyright 1998-2000, 2003 X"},
      {"Copyright 2001,2003 X", "Copyright 2001, 2003 X"},
      {"Copyright 1997-2023 X", "Copyright 1997-2023 X"},
      {"Copyright 2006, Jeremy White", "Copyright 2006, Jeremy White"},
      {"Copyright 12345, 2000, 2001", "Copyright 12345, 2000-2001"},
  };
  for (const Case& c : cases) EXPECT_EQ(CopyrightLine::CompressYears(c.in), c.out) << c.in;
}

}  // namespace
