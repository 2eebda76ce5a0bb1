/*
 * Turns an in-memory XML spreadsheet into rows of cell strings with libxml2. Parse checks the
 * input, builds the document with a hook that stops at a document type, then selects the rows by
 * XPath and, from each row, its cells. The first check that fails sets the error and returns; the
 * unique_ptr owners free the libxml2 objects on every path.
 */
#include "pn/translate/TextTableReader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <memory>

namespace PN::Translate {

namespace {

const xmlChar* xml(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

struct DocFree {
  void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct ContextFree {
  void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
};
struct XPathContextFree {
  void operator()(xmlXPathContextPtr c) const { xmlXPathFreeContext(c); }
};
struct XPathCompFree {
  void operator()(xmlXPathCompExprPtr c) const { xmlXPathFreeCompExpr(c); }
};
struct XPathObjectFree {
  void operator()(xmlXPathObjectPtr o) const { xmlXPathFreeObject(o); }
};
using XPathObject = std::unique_ptr<xmlXPathObject, XPathObjectFree>;

// Set when the document declares a document type: parsing stops there, so no
// entity it declares is ever defined, let alone expanded.
struct Refusal {
  bool doctype = false;
};

// libxml2 passes the parser context as the handler's user data, and its _private field leads back
// to the Refusal of the running Parse.
void refuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  static_cast<Refusal*>(ctxt->_private)->doctype = true;
  xmlStopParser(ctxt);
}

// The library returns a newly allocated copy holding the text of the node and its descendants, so
// it has to be released with xmlFree, and markup inside a cell is flattened to plain text.
std::string contentOf(xmlNodePtr node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (!content) return {};
  std::string s(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return s;
}

}  // namespace

TextTableReader::Result TextTableReader::Parse(std::string_view text) {
  Result result;
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    result.error = "the document is empty";
    return result;
  }
  // The parser takes the length as an int, so a larger size would not survive the cast below.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    result.error = "the document is too large";
    return result;
  }
  xmlInitParser();
  std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(
      xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())));
  if (!ctxt) {
    result.error = "the parser could not start";
    return result;
  }
  // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_DTDATTR: entities stay
  // unexpanded and no DTD is fetched; NONET forbids the network besides.
  xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Refusal refusal;
  ctxt->_private = &refusal;
  // The handler table belongs to this context, so other parses keep their own handling.
  ctxt->sax->internalSubset = refuseDoctype;
  xmlParseDocument(ctxt.get());
  // Freeing a parser context doesn't free its document, so doc takes it over, even a partial one
  // after a failed parse.
  std::unique_ptr<xmlDoc, DocFree> doc(ctxt->myDoc);
  ctxt->myDoc = nullptr;
  const bool wellFormed = ctxt->wellFormed != 0;
  int errorLine = 0;
  std::string message;
  if (const xmlError* e = xmlCtxtGetLastError(ctxt.get()); e && e->message) {
    // Copied because the error belongs to the context; the trailing newline is trimmed so the text
    // fits into a one-line error.
    message = e->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    errorLine = e->line;
  }
  // Tested before well-formedness so that a deliberate stop is reported as such and not as a
  // syntax error.
  if (refusal.doctype) {
    result.error = "the document declares a document type (entities and DTDs are not read)";
    return result;
  }
  if (!wellFormed || !doc) {
    result.error = "not well-formed XML";
    if (errorLine > 0) result.error += " at line " + std::to_string(errorLine);
    if (!message.empty()) result.error += ": " + message;
    return result;
  }

  std::unique_ptr<xmlXPathContext, XPathContextFree> xpath(xmlXPathNewContext(doc.get()));
  // XPath 1.0 ignores a document's default namespace, so the cell path needs a registered prefix
  // to match elements in it.
  if (!xpath ||
      xmlXPathRegisterNs(xpath.get(), xml("ss"), xml(cSpreadsheetNamespace.data())) != 0) {
    result.error = "the path selection could not start";
    return result;
  }
  // Rows by their exact qualified name, as the format writes them under its default namespace.
  std::unique_ptr<xmlXPathCompExpr, XPathCompFree> rowsPath(
      xmlXPathCompile(xml("//*[name()='Row']")));
  std::unique_ptr<xmlXPathCompExpr, XPathCompFree> cellsPath(
      xmlXPathCompile(xml("ss:Cell/ss:Data")));
  if (!rowsPath || !cellsPath) {
    result.error = "the path selection could not start";
    return result;
  }
  XPathObject rows(xmlXPathCompiledEval(rowsPath.get(), xpath.get()));
  if (rows && rows->nodesetval) {
    const xmlNodeSetPtr set = rows->nodesetval;
    result.rows.reserve(static_cast<std::size_t>(set->nodeNr));
    for (int i = 0; i < set->nodeNr; ++i) {
      xmlNodePtr rowNode = set->nodeTab[i];
      // The cell path is relative and starts at this node, so it must be set for each row before
      // evaluation.
      xpath->node = rowNode;
      XPathObject cells(xmlXPathCompiledEval(cellsPath.get(), xpath.get()));
      Row row;
      row.line = static_cast<int>(xmlGetLineNo(rowNode));
      if (cells && cells->nodesetval) {
        row.values.reserve(static_cast<std::size_t>(cells->nodesetval->nodeNr));
        // Only Data elements are selected, so a cell without one adds no value: three cells with
        // the middle one lacking Data give two values.
        for (int j = 0; j < cells->nodesetval->nodeNr; ++j)
          row.values.push_back(contentOf(cells->nodesetval->nodeTab[j]));
      }
      // A row without values is still kept, with its line number.
      result.rows.push_back(std::move(row));
    }
  }
  result.ok = true;
  return result;
}

}  // namespace PN::Translate
