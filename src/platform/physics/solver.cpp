#include <algorithm>

#include "platform/physics/bullet_world.h"

namespace qe::detail {

btScalar Solver::solveGroup(btCollisionObject** bodies, int num_bodies, btPersistentManifold** manifolds,
                            int num_manifolds, btTypedConstraint** constraints, int num_constraints,
                            const btContactSolverInfo& info, btIDebugDraw* draw, btDispatcher* dispatcher) {
  // The contacts are solved in the order of the colliders' creation, not in the order the broadphase
  // happened to find the pairs (which depends on the shape of its trees, so on when each collider went in).
  auto key = [](const btPersistentManifold* m) {
    const Proxy* a = proxy_of(m->getBody0());
    const Proxy* b = proxy_of(m->getBody1());
    const uint64_t sa = a ? a->serial : 0, sb = b ? b->serial : 0;
    return std::pair(std::min(sa, sb), std::max(sa, sb));
  };
  std::stable_sort(
      manifolds, manifolds + num_manifolds,
      [&key](const btPersistentManifold* x, const btPersistentManifold* y) { return key(x) < key(y); });
  int iterations = 0;
  for (int i = 0; i < num_bodies; ++i) {
    const Proxy* p = proxy_of(bodies[i]);
    if (p && p->is_body) iterations = std::max(iterations, static_cast<const BodyProxy*>(p)->iterations);
  }
  if (iterations == 0 || iterations == info.m_numIterations)
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, num_bodies, manifolds, num_manifolds, constraints, num_constraints, info, draw, dispatcher);
  btContactSolverInfo own = info;
  own.m_numIterations = iterations;
  return btSequentialImpulseConstraintSolver::solveGroup(bodies, num_bodies, manifolds, num_manifolds,
                                                         constraints, num_constraints, own, draw, dispatcher);
}

}  // namespace qe::detail
