// The package's copyright file as the notices generator writes it, read back by the same reader
// that reads the installed packages' files.
#include "notices/NoticeWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notices/CopyrightFile.h"

namespace {

using notices::CopyrightFile;
using notices::Notice;
using notices::NoticeWriter;

NoticeWriter::Own own() {
  return {"Quolix", "Quolix developers <quolix@pelno.example>", "2027 Pelno", "proprietary",
          "All rights reserved.\n\nAsk the publisher."};
}

TEST(DebianCopyright, ReadsBackAsTheGamesOwnNameLicenceAndHolder) {
  const std::string text = NoticeWriter::DebianCopyright(own(), {});
  EXPECT_EQ(CopyrightFile::Read(text),
            (CopyrightFile::Summary{"Quolix", "proprietary", "Copyright 2027 Pelno"}));
  EXPECT_EQ(
      text.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
      0u);
  // The licence text as continuation lines, an empty line as " .".
  EXPECT_NE(text.find("License: proprietary\n All rights reserved.\n .\n Ask the publisher.\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Comment:"), std::string::npos) << "nothing compiled in, nothing named";
}

TEST(DebianCopyright, NamesEachCompiledInLibraryOnOneLineAndKeepsFieldsOnOneLine) {
  Notice json{"nlohmann-json", "nlohmann-json3-dev", "3.11.2-2", "Expat",
              "Copyright 2013-2022\nNiels Lohmann"};
  Notice cli{"CLI11", "libcli11-dev", "2.1.2+ds-1", "BSD-3-clause", ""};
  NoticeWriter::Own o = own();
  o.upstreamName = "Quo\nlix";  // a line break would start a field of its own
  const std::string text = NoticeWriter::DebianCopyright(o, {json, cli});
  EXPECT_NE(text.find("Upstream-Name: Quo lix\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n nlohmann-json 3.11.2-2 (Debian package nlohmann-json3-dev), Expat, "
                      "Copyright 2013-2022 Niels Lohmann\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n CLI11 2.1.2+ds-1 (Debian package libcli11-dev), BSD-3-clause\n"),
            std::string::npos)
      << text;
  // Still the game's own paragraph that a reader takes for the package.
  EXPECT_EQ(CopyrightFile::Read(text).license, "proprietary");
  // Every line is a field, a continuation, or the blank line between paragraphs.
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    EXPECT_TRUE(line.empty() || line[0] == ' ' || line.find(": ") != std::string::npos) << line;
    start = end + 1;
  }
}

}  // namespace
