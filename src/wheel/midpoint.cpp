/*
 * Both flags latch at the first touch by the "baller" object; nothing here clears them.
 */
#include "wheel/midpoint.h"

engine::Ref<midpoint> midpoint::instance;

void midpoint::Start() { instance = this; }

void midpoint::OnTriggerEnter2D(const engine::Contact2D& contact) {
  if (contact.other == nullptr || !contact.OtherObject().CompareTag("baller") || once) return;
  once = true;
  mid = true;
}
