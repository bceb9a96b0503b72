#pragma once
// Running copies of effects, held by their owner and advanced, drawn and
// emptied through the particle manager, which deletes finished copies.
#include <list>
#include <memory>

namespace Orvik {

class ParticleSystem;

using ParticleQueue = std::list<std::unique_ptr<ParticleSystem>>;

}  // namespace Orvik
