#include <algorithm>

#include "platform/physics/bullet_world.h"

namespace qe::detail {

btScalar Solver::solveGroup(btCollisionObject** bodies, int num_bodies, btPersistentManifold** manifolds,
                            int num_manifolds, btTypedConstraint** constraints, int num_constraints,
                            const btContactSolverInfo& info, btIDebugDraw* draw, btDispatcher* dispatcher) {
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
