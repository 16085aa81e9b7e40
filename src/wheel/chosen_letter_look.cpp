/*
 * Repaints the disc on every Update, so clearing the trigger's flag restores plain unaided.
 */
#include "wheel/chosen_letter_look.h"

#include "wheel/letter_trigger.h"

void ChosenLetterLook::Update() {
  engine::SpriteRenderer* f = face.Get();
  const trigger* t = Owner().GetComponent<trigger>();
  if (f == nullptr || t == nullptr) return;
  f->color = t->once ? chosen : plain;
}
