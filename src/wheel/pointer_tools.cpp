/*
 * Polls the pointer every frame for three of its behaviours and waits for a 3D contact in the
 * fourth. DrawLine and Player turn the pointer into a world point, drop exact repeats and act only
 * on new ones; Paint casts a ray instead and writes pixels where it hits a collider. The
 * behaviours share no state with each other.
 */
#include "wheel/pointer_tools.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace {
const engine::Color kBlue{0, 0, 1, 1};

// The pointer at depth 0, or nothing (one log line) when the scene has no main camera.
bool PointerWorld(const engine::Behaviour& b, engine::Vec3& out) {
  engine::Camera* cam = b.MainCamera();
  if (cam == nullptr) {
    engine::Log::Warning("\"" + b.Owner().Name() + "\": no main camera to convert the pointer");
    return false;
  }
  out = cam->ScreenToWorldPoint(engine::Vec3(b.GetInput().PointerPosition(), 0));
  return true;
}

// max and min that keep a NaN, so every comparison with it is false.
float Max(float a, float b) { return std::isnan(a) || std::isnan(b) ? std::nanf("") : std::max(a, b); }
// With a NaN, std::min's answer depends on the argument order, so NaN is tested first.
float Min(float a, float b) { return std::isnan(a) || std::isnan(b) ? std::nanf("") : std::min(a, b); }

// Compares exactly against the whole list, so a point crossed again much later still counts as a
// repeat, and the cost grows with the list.
bool Contains(const std::vector<engine::Vec3>& list, engine::Vec3 p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}
}  // namespace

// ------------------------------------------------------------------ DrawLine

void DrawLine::Awake() {
  auto& lr = Owner().AddComponent<engine::LineRenderer>();
  lr.material = std::make_shared<engine::Material>();
  lr.material->shader = "Particles/Additive";
  lr.SetPositionCount(0);
  lr.startWidth = lr.endWidth = 0.2f;
  lr.startColor = lr.endColor = kBlue;
  lr.useWorldSpace = true;
  line = &lr;
  isMousePressed = false;
  pointsList.clear();
}

void DrawLine::Update() {
  engine::LineRenderer* lr = line.Get();
  const auto& in = GetInput();
  if (in.GetMouseButtonDown(0)) {
    isMousePressed = true;
    if (lr != nullptr) {
      lr->SetPositionCount(0);
      lr->startColor = lr->endColor = kBlue;
    }
    pointsList.clear();
  } else if (in.GetMouseButtonUp(0)) {
    isMousePressed = false;
    // Returning here keeps the release position out of the stroke.
    return;
  }
  if (!isMousePressed) return;
  engine::Vec3 w;
  if (!PointerWorld(*this, w)) return;
  // z is flattened before the comparison, so repeats are judged by x and y alone.
  mousePos = engine::Vec3(w.x, w.y, 0);
  if (Contains(pointsList, mousePos)) return;
  pointsList.push_back(mousePos);
  if (lr != nullptr) {
    // The count grows first so that the last index exists when its position is set.
    lr->SetPositionCount(static_cast<int>(pointsList.size()));
    lr->SetPosition(lr->PositionCount() - 1, pointsList.back());
  }
}

bool DrawLine::checkPoints(engine::Vec3 pointA, engine::Vec3 pointB) const {
  return pointA.x == pointB.x && pointA.y == pointB.y;
}

// Rejects as soon as the boxes are apart on one axis. Example: (0,0)-(4,4) and (3,0)-(4,1) give
// true, since x ranges 0..4 and 3..4 and y ranges 0..4 and 0..1 overlap, although these parallel
// pieces never meet.
bool DrawLine::isLinesIntersect(const myLine& L1, const myLine& L2) const {
  const engine::Vec3 s1 = L1.StartPoint, e1 = L1.EndPoint, s2 = L2.StartPoint, e2 = L2.EndPoint;
  if (checkPoints(s1, s2) || checkPoints(s1, e2) || checkPoints(e1, s2) || checkPoints(e1, e2)) return false;
  if (Max(s1.x, e1.x) < Min(s2.x, e2.x)) return false;
  if (Max(s2.x, e2.x) < Min(s1.x, e1.x)) return false;
  if (Max(s1.y, e1.y) < Min(s2.y, e2.y)) return false;
  // Written as >= rather than a negated <, so a NaN in y ends in false; a NaN in x merely fails to
  // reject.
  return Max(s2.y, e2.y) >= Min(s1.y, e1.y);
}

// ------------------------------------------------------------------ Player

engine::Ref<Player> Player::instance;

void Player::Awake() {
  instance = this;
  _sprite = &Owner();
  // Copied once: later changes to the public positions or mirrorZ do not reach the stretch.
  _initialPosition = startPosition;
  _finalPosition = endPosition;
  _mirrorZ = mirrorZ;
  pointsList.clear();
}

void Player::Update() {
  const auto& in = GetInput();
  if (in.GetMouseButtonDown(0)) {
    isMousePressed = true;
  } else if (in.GetMouseButtonUp(0)) {
    isMousePressed = false;
  }
  if (!isMousePressed) return;
  if (!PointerWorld(*this, mousePos)) return;
  // The list is kept between presses, so a point seen in an earlier press triggers no new stretch.
  if (Contains(pointsList, mousePos)) return;
  pointsList.push_back(mousePos);
  if (auto* s = _sprite.Get()) Strech(*s, _initialPosition, _finalPosition, _mirrorZ);
}

// Sets position, rotation and scale outright, so repeated calls do not accumulate. Example: a =
// (0,0,0) and b = (2,1,0) give centre (1, 0.5, 0) and x scale of about 2.24.
void Player::Strech(engine::GameObject& s, engine::Vec3 a, engine::Vec3 b, bool m) {
  auto& tr = s.GetTransform();
  tr.SetPosition((a + b) / 2.0f);
  const engine::Vec3 d = b - a;
  tr.SetRotation(engine::ShortestArc(engine::Vec3(1, 0, 0), d));
  if (m) {
    // Read after the first rotation, so the half turn starts from the direction a to b.
    const engine::Vec3 right = tr.Right();
    tr.SetRotation(engine::ShortestArc(right, -right) * tr.Rotation());
  }
  tr.SetLocalScale(engine::Vec3(glm::length(d), 1, 1));
}

// ------------------------------------------------------------------ Paint

void Paint::Start() {
  // Created before the search for the plane, so painting into the texture works even when nothing
  // shows it.
  tex = std::make_shared<engine::Texture>("paint", kSize, kSize);
  engine::GameObject* plane = Find("Plane");
  auto* mr = plane != nullptr ? plane->GetComponent<engine::MeshRenderer>() : nullptr;
  if (mr == nullptr) {
    engine::Log::Warning("Paint: no object \"Plane\" with a mesh renderer to show the paint");
    return;
  }
  if (!mr->SharedMaterial()) mr->SetSharedMaterial(std::make_shared<engine::Material>());
  // Set on the shared material, so other objects using that material show the paint too.
  mr->SharedMaterial()->mainTexture = tex;
}

void Paint::Update() {
  if (!tex) return;
  engine::Camera* cam = MainCamera();
  if (cam == nullptr) return;
  const auto& in = GetInput();
  const engine::Ray ray = cam->ScreenPointToRay(in.PointerPosition());
  if (in.GetButton("Fire1")) {
    if (auto hit = GetEngine().GetPhysics().Raycast(ray); hit && hit->collider != nullptr) {
      const auto box = hit->collider->WorldBounds();
      const engine::Vec3 size = box.Size();
      const float u = (hit->point.x - box.min.x) / size.x;
      const float v = (hit->point.y - box.min.y) / size.y;
      // Example: on the 128-wide texture, u = 0.25 gives x = -32 and v = 0.5 gives y = 64; the
      // negative x goes to SetPixel as it is.
      const float fx = -u * static_cast<float>(tex->Width());
      const float fy = v * static_cast<float>(tex->Height());
      // A box with zero width or height makes the division infinite or NaN, and casting that to
      // int is undefined, so it is tested first.
      if (std::isfinite(fx) && std::isfinite(fy)) {
        const int x = static_cast<int>(fx), y = static_cast<int>(fy);
        const engine::Color red{1, 0, 0, 1};
        const int spots[9][2] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
        for (const auto& d : spots) tex->SetPixel(x + d[0], y + d[1], red);
        tex->Apply();
      } else {
        engine::Log::Warning("Paint: the hit collider has no area to paint on");
      }
    }
  }
  // Runs after the painting, so clearing wins when both buttons are held.
  if (in.GetButton("Fire2")) {
    for (int i = 0; i < tex->Width(); ++i)
      for (int j = 0; j < tex->Height(); ++j) tex->SetPixel(i, j, engine::Color::White());
    tex->Apply();
  }
}

// ------------------------------------------------------------------ ClosestCheck

engine::Ref<ClosestCheck> ClosestCheck::instance;

void ClosestCheck::Start() {
  ishit = false;
  closest = 0;
}

// closest is set to 1, not counted up; further hits only log it again.
void ClosestCheck::OnTriggerEnter(const engine::Contact3D& contact) {
  if (contact.other == nullptr || !contact.OtherObject().CompareTag("Bullet")) return;
  closest = 1;
  engine::Log::Info(std::to_string(closest));
  ishit = true;
}
