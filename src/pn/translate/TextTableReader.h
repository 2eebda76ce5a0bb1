// Reads the rows of a spreadsheet saved in the XML form of office suites
// ("XML Spreadsheet 2003"): each element named exactly "Row", in document
// order over all worksheets, with the texts of its "ss:Cell/ss:Data" values
// (a cell without data is not counted). libxml2 parses with entity
// expansion, DTD loading and network access off; a document that declares a
// document type is refused before any of it is expanded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PN::Translate {

class TextTableReader {
 public:
  static constexpr std::string_view cSpreadsheetNamespace =
      "urn:schemas-microsoft-com:office:spreadsheet";

  struct Row {
    int line = 0;  // line of the row in the document
    std::vector<std::string> values;
  };
  struct Result {
    bool ok = false;
    std::string error;  // why nothing was read, when !ok
    std::vector<Row> rows;
  };

  static Result Parse(std::string_view xml);
};

}  // namespace PN::Translate
