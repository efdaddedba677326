#pragma once

// Shortcut keys of ParticlePool; the game declares none.
enum class ParticleType : int {};
