/*
 * A press without a main camera leaves the previous target standing.
 */
#include "wheel/followsc.h"

#include "platform/input.h"
#include "wheel/finger.h"

void followsc::Update() {
  if (!GetInput().GetMouseButtonDown(0)) return;
  if (auto w = wheel::Finger(*this, 0)) target = *w;
}
