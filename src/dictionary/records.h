#pragma once
// The dictionary database's rows: one plain class per table, one property per column.
#include <cstdint>
#include <string>

#include "platform/database.h"

// Table words: the dictionary, one word per row in any letter case.
class words {
 public:
  std::int32_t Id() const { return id_; }
  void SetId(std::int32_t value) { id_ = value; }
  const std::string& field1() const { return field1_; }
  void Setfield1(std::string value) { field1_ = std::move(value); }
  // The word itself.
  std::string ToString() const { return field1_; }
  static const engine::RecordColumns<words>& Columns();

 private:
  std::int32_t id_ = 0;
  std::string field1_;
};

class entries {
 public:
  std::int32_t Id() const { return id_; }
  void SetId(std::int32_t value) { id_ = value; }
  const std::string& word() const { return word_; }
  void Setword(std::string value) { word_ = std::move(value); }
  std::string ToString() const { return word_; }
  static const engine::RecordColumns<entries>& Columns();

 private:
  std::int32_t id_ = 0;
  std::string word_;
};

class dic_words {
 public:
  const std::string& word() const { return word_; }
  void Setword(std::string value) { word_ = std::move(value); }
  std::string ToString() const { return "[dic_words: word = " + word_ + "]"; }
  static const engine::RecordColumns<dic_words>& Columns();

 private:
  std::string word_;
};

class tbl_meaning {
 public:
  std::int32_t Id() const { return id_; }
  void SetId(std::int32_t value) { id_ = value; }
  const std::string& word() const { return word_; }
  void Setword(std::string value) { word_ = std::move(value); }
  std::string ToString() const { return word_; }
  static const engine::RecordColumns<tbl_meaning>& Columns();

 private:
  std::int32_t id_ = 0;
  std::string word_;
};

// Table word_meanings: the word card's part of speech and one-line meaning, keyed by the word
// in lower case.
class word_meanings {
 public:
  const std::string& word() const { return word_; }
  void Setword(std::string value) { word_ = std::move(value); }
  const std::string& pos() const { return pos_; }
  void Setpos(std::string value) { pos_ = std::move(value); }
  const std::string& meaning() const { return meaning_; }
  void Setmeaning(std::string value) { meaning_ = std::move(value); }
  std::string ToString() const { return word_ + " (" + pos_ + "): " + meaning_; }
  static const engine::RecordColumns<word_meanings>& Columns();

 private:
  std::string word_;
  std::string pos_;
  std::string meaning_;
};
