#pragma once
// A diagnostic behaviour: on start, lists the words of the data folder's Vorlinq.db into a label.
#include "platform/behaviour.h"
#include "platform/ui.h"

class db_conn : public engine::BehaviourOf<db_conn> {
 public:
  // The label that receives the listed words; it ends up showing the last one.
  engine::Ref<engine::Text> from_dic;

  void Start() override;
};
