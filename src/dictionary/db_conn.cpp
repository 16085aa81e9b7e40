/*
 * Reads dic_words from start to end inside one Start() call, logging the first column of each row
 * and copying it to the label if one is set.
 */
#include "dictionary/db_conn.h"

#include "platform/database.h"
#include "platform/engine.h"
#include "platform/log.h"

void db_conn::Start() {
  engine::DbConnection connection("URI=file:" + GetEngine().Files().PersistentDataPath() + "/Vorlinq.db");
  // When the database does not open, the label keeps its text.
  if (!connection.Open()) return;
  engine::DbCommand command = connection.CreateCommand();
  command.CommandText = "SELECT *FROM dic_words";
  engine::DataReader reader = command.ExecuteReader();
  if (!from_dic) engine::Log::Warning("db_conn: from_dic is not set; the words are only logged");
  while (reader.Read()) {
    const std::string word = reader.GetString(0);  // "" for a null word
    engine::Log::Info("value= " + word);
    if (from_dic) from_dic->text = word;
  }
  reader.Close();
  command.Dispose();
  connection.Close();
}
