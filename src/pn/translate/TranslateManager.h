// The text table: every text a player reads, by id, in five languages, read
// once from a spreadsheet asset in the XML form office suites write. Answers
// lookups in the configured language, substitutes the scene's labels whose
// text is "$$" and an id, and passes answers through an optional placeholder
// processor.
//
// The reader takes every element named exactly "Row" (in document order,
// over all worksheets); a row's values are its "ss:Cell/ss:Data" elements,
// each the concatenated text of everything inside it. The first six values
// are the id and the Japanese, English, Korean, simplified and traditional
// Chinese texts. A document with a document type declaration is refused
// (no entities, no DTD loading, no network).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "pn/translate/ITagProcessor.h"
#include "pn/translate/TranslateText.h"
#include "pn/utils/Singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace PN::Translate {

class TranslateManager : public PN::Utils::Singleton<TranslateManager> {
 public:
  // The table asset's resource name.
  static constexpr std::string_view cTablePath = "Text/texts";
  // Labels whose text starts with this are ids to substitute.
  static constexpr std::string_view cLabelMark = "$$";
  // Largest table read, in bytes; the game's own is under 100 KB.
  static constexpr std::uintmax_t cMaxTableBytes = 4u * 1024u * 1024u;

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Table = std::unordered_map<std::string, TranslateText, StringHash, std::equal_to<>>;

  // Replaces the table with the text resource `path`. A missing, empty or
  // refused document (one larger than cMaxTableBytes among them) leaves the
  // table empty, with one log line in all: the ids the game then asks for are
  // not reported one by one. Returns whether a table was read.
  bool Read(std::string_view path);
  // The same from a document in memory; `source` names it in log lines.
  bool ReadDocument(std::string_view xml, std::string_view source = "text table");

  // The text of `key` in the configured language, through the tag processor
  // when one is installed. An empty cell falls back to the English text; an
  // id missing from the table gives "[key]" and logs one line (once per id).
  std::string GetText(std::string_view key);
  // A label reading "$$" + id takes that id's text; any other is left alone.
  void InterpretText(engine::Text& t);
  // InterpretText on every label of the scene, inactive ones too, and on the
  // labels of every tree a template builds from now on (with the placeholder
  // state of this moment: none, when called before SetTagProcessor).
  void ApplyAllUIText();
  // After a change of language: every label substituted so far whose text is
  // still the one it was given takes its id's text again, in the language of
  // now. A label the game has since written itself is left alone.
  void RefreshTexts();
  void SetTagProcessor(std::shared_ptr<const ITagProcessor> processor);

  const Table& Texts() const { return texts; }
  bool Has(std::string_view key) const { return texts.find(key) != texts.end(); }

 private:
  friend class PN::Utils::Singleton<TranslateManager>;
  TranslateManager() = default;

  std::string lookup_(std::string_view key, const ITagProcessor* processor);
  void interpret_(engine::Text& t, const ITagProcessor* processor);

  // A label substituted from an id, and the text it was given.
  struct Substituted {
    engine::Ref<engine::Text> label;
    std::string id;
    std::string shown;
  };
  void remember_(engine::Text& t, std::string id);

  Table texts;
  std::shared_ptr<const ITagProcessor> tagProcessor;
  std::vector<Substituted> substituted_;
  std::size_t liveAtLastPrune_ = 0;
  std::set<std::string, std::less<>> reportedMissing_;
  bool refused_ = false;  // no table could be read: the one line about it says it all
};

}  // namespace PN::Translate
