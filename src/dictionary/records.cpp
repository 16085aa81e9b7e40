/*
 * Ties column names to the setters that fill each row class; DataService hands these tables to its
 * queries along with the SQL. Each table is a function-local static, built on the first call and
 * shared by later ones, so the pointer a query receives outlives the service that made it.
 */
#include "dictionary/records.h"

const engine::RecordColumns<words>& words::Columns() {
  static const engine::RecordColumns<words> columns{{"Id", engine::IntColumn(&words::SetId)},
                                                    {"field1", engine::TextColumn(&words::Setfield1)}};
  return columns;
}

const engine::RecordColumns<entries>& entries::Columns() {
  static const engine::RecordColumns<entries> columns{{"Id", engine::IntColumn(&entries::SetId)},
                                                      {"word", engine::TextColumn(&entries::Setword)}};
  return columns;
}

const engine::RecordColumns<dic_words>& dic_words::Columns() {
  static const engine::RecordColumns<dic_words> columns{{"word", engine::TextColumn(&dic_words::Setword)}};
  return columns;
}

// GetAllWords() selects every column, but only these two have a setter to receive them.
const engine::RecordColumns<tbl_meaning>& tbl_meaning::Columns() {
  static const engine::RecordColumns<tbl_meaning> columns{{"Id", engine::IntColumn(&tbl_meaning::SetId)},
                                                          {"word", engine::TextColumn(&tbl_meaning::Setword)}};
  return columns;
}

// All three columns are text; the row has no Id.
const engine::RecordColumns<word_meanings>& word_meanings::Columns() {
  static const engine::RecordColumns<word_meanings> columns{{"word", engine::TextColumn(&word_meanings::Setword)},
                                                            {"pos", engine::TextColumn(&word_meanings::Setpos)},
                                                            {"meaning", engine::TextColumn(&word_meanings::Setmeaning)}};
  return columns;
}
