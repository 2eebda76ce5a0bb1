#include "pn/translate/TranslateManager.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "pn/translate/Config.h"
#include "pn/translate/TextTableReader.h"

namespace PN::Translate {

namespace {

constexpr std::size_t cColumns = 6;  // id and five languages
constexpr int cEnglish = 2;          // value index of the English text

// Every carriage return becomes a line feed; a CR LF pair is one line break.
std::string lineFeeds(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out.push_back(s[i]);
    } else {
      out.push_back('\n');
      // Skips the line feed of a CR LF pair, so "a\r\nb" becomes "a\nb", while two carriage
      // returns in a row still give two breaks.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    }
  }
  return out;
}

}  // namespace

bool TranslateManager::Read(std::string_view path) {
  const engine::Resources::TextFile found = engine::Resources::ReadText(path, cMaxTableBytes);
  if (!found.text) {
    texts.clear();
    reportedMissing_.clear();
    refused_ = true;
    if (found.tooLarge) {
      engine::Log::Error("Text table: " + found.file.string() + " is larger than " +
                         std::to_string(cMaxTableBytes / (1024 * 1024)) +
                         " MB and is not read; texts show their ids");
    } else {
      engine::Log::Error("Text table: " + std::string(path) +
                         " could not be read; texts show their ids");
    }
    return false;
  }
  return ReadDocument(*found.text, path);
}

bool TranslateManager::ReadDocument(std::string_view xml, std::string_view source) {
  texts.clear();
  reportedMissing_.clear();
  refused_ = false;
  TextTableReader::Result table = TextTableReader::Parse(xml);
  if (!table.ok) {
    refused_ = true;
    engine::Log::Error("Text table: " + std::string(source) + " refused: " + table.error +
                       "; texts show their ids");
    return false;
  }
  texts.reserve(table.rows.size());
  for (TextTableReader::Row& row : table.rows) {
    std::vector<std::string>& v = row.values;
    if (v.empty() || v[0].empty()) continue;  // a blank row
    if (v.size() < 2) {
      engine::Log::Warning("Text table: row at line " + std::to_string(row.line) + " (id " + v[0] +
                           ") has no texts; left out");
      continue;
    }
    if (v.size() < cColumns) {
      // Languages missing at the end of the row show the English text (or the first there is).
      const std::string stand_in = v.size() > cEnglish ? v[cEnglish] : v[1];
      engine::Log::Warning("Text table: row at line " + std::to_string(row.line) + " (id " + v[0] +
                           ") has " + std::to_string(v.size()) + " of 6 values");
      v.resize(cColumns, stand_in);
    }
    texts.insert_or_assign(std::move(v[0]),
                           TranslateText(lineFeeds(std::move(v[1])), lineFeeds(std::move(v[2])),
                                         lineFeeds(std::move(v[3])), lineFeeds(std::move(v[4])),
                                         lineFeeds(std::move(v[5]))));
  }
  return true;
}

std::string TranslateManager::lookup_(std::string_view key, const ITagProcessor* processor) {
  auto it = texts.find(key);
  if (it == texts.end()) {
    if (!refused_ && reportedMissing_.insert(std::string(key)).second)
      engine::Log::Warning("Text table: no text with id '" + std::string(key) + "'");
    return "[" + std::string(key) + "]";
  }
  const TranslateText& row = it->second;
  const std::string language = PN::Scene::Config::Language();
  const std::string* text = &row.eng;
  if (language == "ja")
    text = &row.jp;
  else if (language == "ko")
    text = &row.kor;
  else if (language == "zh-Hans")
    text = &row.sim;
  else if (language == "zh-Hant")
    text = &row.tra;
  if (text->empty()) text = &row.eng;
  return processor ? processor->Process(*text) : *text;
}

std::string TranslateManager::GetText(std::string_view key) {
  return lookup_(key, tagProcessor.get());
}

void TranslateManager::interpret_(engine::Text& t, const ITagProcessor* processor) {
  if (!t.text.starts_with(cLabelMark)) return;
  // The id is copied out before the text is overwritten: "$$menu" looks up "menu".
  std::string id = t.text.substr(cLabelMark.size());
  t.text = lookup_(id, processor);
  remember_(t, std::move(id));
}

void TranslateManager::remember_(engine::Text& t, std::string id) {
  // Trees built from templates come and go: the labels that went are dropped
  // whenever the list has doubled since the last look.
  if (substituted_.size() >= 2 * liveAtLastPrune_ + 64) {
    // With nothing counted yet this first runs at 64 entries; if 40 survive, the next run comes at
    // 144. The growing gap keeps the average cost per label low.
    std::erase_if(substituted_, [](const Substituted& s) { return !s.label; });
    liveAtLastPrune_ = substituted_.size();
  }
  // The label must already hold its substituted text here, since RefreshTexts later compares
  // against this copy.
  substituted_.push_back({engine::Ref<engine::Text>(&t), std::move(id), t.text});
}

void TranslateManager::RefreshTexts() {
  std::erase_if(substituted_,
                [](const Substituted& s) { return !s.label || s.label->text != s.shown; });
  for (Substituted& s : substituted_) {
    s.shown = lookup_(s.id, tagProcessor.get());
    s.label->text = s.shown;
  }
  liveAtLastPrune_ = substituted_.size();
}

void TranslateManager::InterpretText(engine::Text& t) { interpret_(t, tagProcessor.get()); }

void TranslateManager::ApplyAllUIText() {
  engine::Scene* scene = engine::Scene::Current();
  if (!scene) return;
  for (engine::Text* t : scene->FindObjectsOfTypeAll<engine::Text>()) InterpretText(*t);
  // Trees built later from templates carry labels substituted as of now.
  std::shared_ptr<const ITagProcessor> processor = tagProcessor;
  // The hook holds its own share of the processor, which keeps it alive; a later SetTagProcessor
  // does not change what this hook uses.
  scene->SetInstantiateHook("TranslateManager", [this, processor](engine::GameObject* root) {
    std::vector<engine::Text*> labels;
    root->GetComponentsInChildren<engine::Text>(labels, true);
    for (engine::Text* t : labels) interpret_(*t, processor.get());
  });
}

void TranslateManager::SetTagProcessor(std::shared_ptr<const ITagProcessor> processor) {
  tagProcessor = std::move(processor);
}

}  // namespace PN::Translate
