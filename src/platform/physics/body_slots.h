#pragma once
// Internal: memory for Bullet bodies taken ahead (Rigidbody::prepare_ahead), in blocks of many side by side.
// The frame that brings a burst's pieces in then builds their bodies one after the other in memory, and the
// loose pieces' loop reads them in that order every step; bodies asked for one by one at that frame lie
// scattered between everything else made since.
namespace qe::detail {

// A slot for one btRigidBody (16-byte aligned), written once so that its pages are there.
void* take_body_slot();
// Back for the next: unused, or after the body built in it was destroyed in place.
void give_body_slot(void* slot);

}  // namespace qe::detail
