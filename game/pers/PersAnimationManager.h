#pragma once
// The characters' animation sets and their pooled skeletons, shared by every
// character of every level. With the character test double no set is
// loaded yet.
#include "engine/util/Singleton.h"

class PersAnimationManager : public Orvik::Singleton<PersAnimationManager> {};
